// The pack screen and the level screen.
#include "localization/TranstatedText.h"
#include "menus/MenuPrefabs.h"
#include "menus/UICenterToItem.h"
#include "menus/UILevelButton.h"
#include "menus/UILevelButtonManager.h"
#include "menus/UILevelPack.h"
#include "menus/UILevelPackManager.h"
#include "menus/UISetGridHeight.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/SceneContext.h"
#include "scenes/Theme.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"

namespace scenes {

using namespace engine;

namespace {

constexpr int kPackButtons = 6;  // more than the game ships; the surplus stays hidden

// The title bar of a menu screen: a back button on the left, a title in the
// middle (translated from `titleKey`; with none, a label the screen fills in).
Text& titleBar(GameObject& root, ViewsControl& views, const std::string& titleKey, GameView back) {
    GameObject& bar = node(&root, "TitleBar", {0.5f, 1}, {0.5f, 1}, {0, -40}, {1080, 160});
    Button& b = iconButton(&bar, "Back", "left arrow", ButtonStyle::Secondary, {0, 0.5f}, {110, 0}, 120);
    b.onClick.addListener(
        views, std::function<void(ViewsControl&)>([back](ViewsControl& v) { v.SwitchView(static_cast<int>(back)); }));
    GameObject& title = node(&bar, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 140});
    if (titleKey.empty()) return label(title, "", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);
    translated(title, titleKey, Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);
    return *title.getComponent<Text>();
}

}  // namespace

void buildPackScreen(SceneContext& ctx) {
    GameObject& root = screenRoot("PackSelect", GameView::PackSelect, true);
    titleBar(root, *ctx.views, "packs_title", GameView::MainMenu);
    // The pack buttons are the only children of their container: a button's
    // place among them is the pack it opens.
    GameObject& list = node(&root, "Packs", {0.5f, 1}, {0.5f, 1}, {0, -240}, {900, 1600});
    GridLayoutGroup& grid = list.addComponent<GridLayoutGroup>();
    grid.cellSize = {900, 230};
    grid.spacing = {0, Theme::unit * 1.5f};
    grid.constraintCount = 1;
    grid.childAlignment = TextAnchor::UpperCenter;
    UILevelPackManager& manager = list.addComponent<UILevelPackManager>();
    manager.easyColor = Theme::easy();
    manager.mediumColor = Theme::medium();
    manager.hardColor = Theme::hard();
    for (int i = 0; i < kPackButtons; ++i) manager.levelPacksUI.emplace_back(&MakePackButton(list, {900, 230}));
    root.getComponent<Canvas>()->mainButton = manager.levelPacksUI.front()->gameObject().getComponent<Button>();
    ctx.views->uiLevelPackManager = &manager;
    ctx.views->packListStale.addListener(manager, &UILevelPackManager::UpdateLevelPacks);
    ctx.packs = &manager;
    root.setActive(false);
}

void buildLevelScreen(SceneContext& ctx) {
    GameObject& root = screenRoot("LevelSelect", GameView::LevelSelect, true);
    // The title names the pack shown.
    Text& title = titleBar(root, *ctx.views, "", GameView::PackSelect);

    // A scroll view over the grid: the viewport clips, the grid grows downward.
    GameObject& view = node(&root, "Scroll", {0.5f, 0}, {0.5f, 0}, {0, 80}, {1000, 1600});
    paint(view, {1, 1, 1, 0.04f}, Theme::radius);
    view.addComponent<Mask>();
    GameObject& grid = node(&view, "Grid", {0.5f, 1}, {0.5f, 1}, {0, 0}, {1000, 1600});
    GridLayoutGroup& layout = grid.addComponent<GridLayoutGroup>();
    layout.cellSize = {168, 168};
    layout.spacing = {24, 24};
    layout.padding = {28, 28, 36, 36};
    layout.constraintCount = 5;
    layout.childAlignment = TextAnchor::UpperCenter;
    grid.addComponent<UISetGridHeight>();
    ScrollRect& scroll = view.addComponent<ScrollRect>();
    scroll.content = &grid;
    scroll.viewport = &view;
    scroll.horizontal = false;
    UICenterToItem& centre = view.addComponent<UICenterToItem>();
    centre.MaskTransform = &view;
    centre._content = &grid;
    centre._scrollRect = &scroll;

    LevelButtonArt art = MakeLevelButtonArt(192);
    // The template lives outside the grid, so that it is never one of its buttons.
    UILevelButton& buttonTemplate = MakeLevelButtonTemplate(&root, art, layout.cellSize);
    GameObject& mark = node(&buttonTemplate.gameObject(), "Solved", {1, 1}, {0.5f, 0.5f}, {-30, -30}, {62, 62});
    atlasPicture(mark, "check mark").raycastTarget = false;
    mark.setActive(false);
    buttonTemplate.solvedMark = &mark;
    UILevelButtonManager& manager = grid.addComponent<UILevelButtonManager>();
    SetUpLevelButtons(manager, buttonTemplate.gameObject(), art);
    manager.scriptCenterToItem = &centre;
    manager.packTitle = &title;
    root.setActive(false);
}

}  // namespace scenes
