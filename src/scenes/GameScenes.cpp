// The game's scenes: what exists at start and how the pieces are wired.
#include "scenes/GameScenes.h"

#include <optional>
#include <vector>

#include "audio/GameSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "data/PlayerData.h"
#include "data/SaveData.h"
#include "scenes/AnimatedLoadingScript.h"
#include "devtools/AutoPlayer.h"
#include "devtools/DevConsole.h"
#include "scenes/LOADDELOAD.h"
#include "images/AsyncPreloaderHackfix.h"
#include "images/AtlasIndex.h"
#include "images/ImageManager.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "menus/UILevelButton.h"
#include "menus/UILevelPack.h"
#include "play/PlayControl.h"
#include "platform/core/Engine.h"
#include "platform/store/Files.h"
#include "platform/store/Storage.h"
#include "platform/system/PushService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"
#include "push/PushAnalyticsListener.h"
#include "push/PushAnalyticsWrapper.h"
#include "scenes/GameWiring.h"
#include "scenes/SceneContext.h"
#include "scenes/Theme.h"
#include "shell/CanvasViewId.h"
#include "shell/GameControl.h"
#include "shell/ViewsControl.h"
#include "social/GameLinks.h"
#include "social/UIReview.h"
#include "widgets/PhysicalDragThreshold.h"

namespace scenes {

using namespace engine;

namespace {

constexpr const char* kBaseAtlas = "Atlases/ImgBasePack";

// The sounds the game scene needs, read behind the loading screen's wait so
// that the frame that builds the game does not read them; taken by the first
// build, so that any later one reads them itself.
struct PreparedSounds {
    bool effects = false;
    std::optional<std::vector<Varnox::Utils::SoundPtr>> tracks;
};

PreparedSounds& preparedSounds() {
    static PreparedSounds prepared;
    return prepared;
}

// On the loading scene: reads a moment after the loading screen shows, so
// that it never holds back the first frame, and well inside the wait.
class PrepareGameScene : public ComponentOf<PrepareGameScene> {
public:
    static constexpr float kAfter = 0.05f;

    void start() override { startRoutine(Prepare()); }

private:
    Routine Prepare() {
        co_await WaitSeconds{kAfter};
        PreparedSounds& prepared = preparedSounds();
        prepared.tracks = Varnox::Utils::GameSounds::LoadTracks();
        Varnox::Utils::GameSounds::LoadEffects();
        prepared.effects = true;
    }
};

// The objects that are not screens: the controller with its helpers, and the
// single instances that live for the whole run.
void buildServices(SceneContext& ctx) {
    GameObject& services = GameObject::create("Services");
    EventSystem& events = services.addComponent<EventSystem>();
    PhysicalDragThreshold& threshold = services.addComponent<PhysicalDragThreshold>();
    threshold.eventSystem = &events;

    GameObject& language = GameObject::create("LanguageManager");
    LanguageManager& lm = language.addComponent<LanguageManager>();
    lm.useDeviceLanguage = true;

    GameObject& preloader = GameObject::create("AsyncPreloader");
    preloader.addComponent<AsyncPreloaderHackfix>().path = kBaseAtlas;

    GameObject& sound = GameObject::create("SoundManager");
    sound.addComponent<Varnox::Utils::SoundManager>().data = std::make_shared<Varnox::Utils::SaveData>();
    GameObject& music = GameObject::create("MusicPlayer");
    PreparedSounds& prepared = preparedSounds();
    music.addComponent<Varnox::Utils::MusicPlayer>().sounds =
        prepared.tracks ? std::move(*prepared.tracks) : Varnox::Utils::GameSounds::LoadTracks();
    if (!prepared.effects) Varnox::Utils::GameSounds::LoadEffects();
    prepared = {};

    // Messages arrive as files dropped into the inbox of the private data directory.
    if (Storage::exists()) {
        push::PushSettings settings = push::PushService::instance().settings();
        settings.inboxDir = Storage::current().dataDir() + "/push/inbox";
        files::createDirectory(settings.inboxDir);
        push::PushService::instance().configure(settings);
    }
    GameObject& push = GameObject::create("Push");
    push.addComponent<PushAnalyticsWrapper>();
    push.addComponent<PushAnalyticsListener>();

    GameParts parts = wireGame(GameObject::create("GameControl"), ctx.options.devLevels);
    RegisterAtlasSprites(*parts.images, kBaseAtlas);
    ctx.game = parts.game;
    ctx.views = parts.views;
    ctx.play = parts.play;
}

// Every button taps when pressed, by pointer or key; the pack and level
// buttons play the tap themselves.
void tapOnEveryButton() {
    for (GameObject* root : Engine::current().roots())
        root->walkMutable([](GameObject& o) {
            if (o.getComponent<UILevelPack>() || o.getComponent<UILevelButton>()) return;
            for (Button* b : o.getComponents<Button>())
                b->onClick.addListener([] { Varnox::Utils::GameSounds::Play(Varnox::Utils::GameSounds::Tap); });
        });
}

// Beyond the canvas (a window of another shape) the ground goes on, darker.
void paintBars() { UISystem::get().barColor = Color::rgb255(20, 26, 44); }

void buildFullGame(const SceneOptions& options) {
    paintBars();
    GameLinks::Load();
    SceneContext ctx;
    ctx.options = options;
    buildServices(ctx);
    // Screens in drawing order; overlays come last so they draw on top.
    buildNotice(ctx);
    buildRatePrompt(ctx);
    buildMainMenu(ctx);
    buildPackScreen(ctx);
    buildLevelScreen(ctx);
    buildBoardScreen(ctx);
    buildQuitQuestion(ctx);
    buildPauseScreen(ctx);
    buildLanguageScreen(ctx);
    buildLoadingScreen(ctx);
    // The rate prompt was built first so that the main menu could bind to it;
    // it draws over every screen, and the loading screen over everything.
    ctx.review->gameObject().setAsLastSibling();
    ctx.loadingScreen->setAsLastSibling();
    ctx.noticeScreen->setAsLastSibling();

    // The switcher finds each screen at the position of its view.
    collectViews(*ctx.views);

    if (AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get())
        preloader->Loadingscreen = ctx.loadingScreen;
    ctx.play->reviewMenu = ctx.review;

    if (options.autoplay > 0) {
        AutoPlayer& bot = GameObject::create("Bot").addComponent<AutoPlayer>();
        bot.levels = options.autoplay;
        bot.viewsControl = ctx.views;
        bot.playControl = ctx.play;
    }
    tapOnEveryButton();
    if (options.dev) DevConsole::Create(ctx.views, ctx.play);
}

// The first scene: a label that shows the game is loading while the game
// scene loads behind it, and reads the game scene's sounds meanwhile.
void buildLoading() {
    // The picture atlas takes longer to read than anything else the game
    // scene needs: it starts now, behind the loading screen's wait.
    AsyncPreloaderHackfix::Prefetch(kBaseAtlas);
    paintBars();
    GameObject& root = GameObject::create("Loading");
    root.addComponent<Canvas>();
    paint(root, Theme::background());
    GameObject& title = node(&root, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 160}, {960, 180});
    label(title, "Kindred", Theme::title, Theme::paper(), TextAnchor::MiddleCenter, true);
    GameObject& text = node(&root, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {90, -40}, {800, 120});
    Text& t = label(text, "LOADING", Theme::heading - 12, Theme::muted(), TextAnchor::MiddleLeft, true);
    text.addComponent<AnimatedLoadingScript>().loadingText = &t;
    root.addComponent<LOADDELOAD>();
    root.addComponent<PrepareGameScene>();
}

}  // namespace

void registerGameScenes(Engine& engine, const SceneOptions& options) {
    engine.registerScene("Loading", buildLoading);
    engine.registerScene("FullGameStd", [options] { buildFullGame(options); });
}

}  // namespace scenes
