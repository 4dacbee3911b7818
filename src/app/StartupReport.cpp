/*
 * Works out how long ago the process started and records when each start-up step was first seen.
 * The clocks are sampled once during static initialisation; offset() turns that sample into
 * seconds since the process start, and now() adds the monotonic time passed since.
 * StartupReport::poll() looks at the game's objects and marks steps in StartupSteps, where the
 * first mark of a step wins, so polling again does no harm. The main menu step comes last in
 * poll() because it depends on marks made earlier in the same call.
 */
#include "app/StartupReport.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "scenes/LOADDELOAD.h"
#include "images/AsyncPreloaderHackfix.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "shell/GameControl.h"
#include "shell/ViewsControl.h"

namespace {

double clockSeconds(clockid_t id) {
    // Zeroed first, so a clock that cannot be read counts as 0 instead of an arbitrary value.
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Taken before main, so that everything the program does counts; reading
// /proc waits until a report is asked for.
struct InitStamp {
    double monotonic = clockSeconds(CLOCK_MONOTONIC);
    // The kernel counts a process's start time from boot with suspended time included, so it can
    // be compared only with this clock and not with the monotonic one.
    double boot = clockSeconds(CLOCK_BOOTTIME);
    double cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
};
// Filled during dynamic initialisation, so the static initialisers of other source files must not
// use the clock: their order against this one is not fixed.
const InitStamp g_init;

double startToInit() {
    // If the file cannot be opened the text stays empty, no start tick is found and the CPU time
    // alone is used.
    std::ifstream in("/proc/self/stat");
    std::stringstream text;
    text << in.rdbuf();
    return StartupClock::startToInit(g_init.cpu, g_init.boot, StartupClock::startTicksFromStat(text.str()),
                                     sysconf(_SC_CLK_TCK));
}

double offset() {
    // Worked out on the first call and then kept, so /proc is read once and all later times share
    // the same origin.
    static const double value = startToInit();
    return value;
}

}  // namespace

namespace StartupClock {

std::optional<long long> startTicksFromStat(std::string_view stat) {
    std::size_t close = stat.rfind(')');
    // With no '(' at all, find() gives npos, which is larger than `close`, so that text is refused
    // here too.
    if (close == std::string_view::npos || stat.find('(') > close) return std::nullopt;
    // After the name: field 3 (state) onwards; the start time is field 22.
    std::string_view rest = stat.substr(close + 1);
    // The pid and the name are already behind us; the first token found below raises this to 3.
    int field = 2;
    std::size_t at = 0;
    while (true) {
        while (at < rest.size() && rest[at] == ' ') ++at;
        if (at >= rest.size()) return std::nullopt;
        // A newline is not skipped as spaces are. On reaching one the loop sees empty tokens until
        // the count comes to 22, where the number check refuses them.
        std::size_t end = rest.find_first_of(" \n", at);
        if (end == std::string_view::npos) end = rest.size();
        if (++field == 22) {
            long long ticks = 0;
            auto [ptr, ec] = std::from_chars(rest.data() + at, rest.data() + end, ticks);
            // The whole token has to be a number that is not negative: "12x" is refused although
            // from_chars would read the 12.
            if (ec != std::errc() || ptr != rest.data() + end || ticks < 0) return std::nullopt;
            return ticks;
        }
        at = end;
    }
}

// With 100 ticks a second, 0.004 s of CPU time, 50.100 s since boot and a start tick of 5000,
// `waited` is 50.100 - 50.00 - 0.01 = 0.09, which wins over 0.004. With a start tick of 5009 it is
// about 0, and the CPU time stands.
double startToInit(double cpuAtInit, double bootAtInit, std::optional<long long> startTicks, long ticksPerSecond) {
    double offset = std::max(0.0, cpuAtInit);
    if (!startTicks || ticksPerSecond <= 0) return offset;
    double tick = 1.0 / double(ticksPerSecond);
    double waited = bootAtInit - double(*startTicks) * tick - tick;
    // A start more than a minute back is a clock misread, not a slow start.
    if (waited > offset && waited < 60) offset = waited;
    return offset;
}

double initialised() { return offset(); }

double now() { return initialised() + (clockSeconds(CLOCK_MONOTONIC) - g_init.monotonic); }

}  // namespace StartupClock

StartupSteps::StartupSteps(std::vector<std::string> names) {
    for (std::string& n : names) steps_.push_back({std::move(n), -1});
}

// A plain search in list order; if a name were given twice, only the first entry would ever be
// found.
const StartupSteps::Step* StartupSteps::find(std::string_view name) const {
    for (const Step& s : steps_)
        if (s.name == name) return &s;
    return nullptr;
}

StartupSteps::Step* StartupSteps::find(std::string_view name) {
    for (Step& s : steps_)
        if (s.name == name) return &s;
    return nullptr;
}

bool StartupSteps::mark(std::string_view name, double seconds) {
    Step* s = find(name);
    if (!s || s->seconds >= 0) return false;
    // Clamped, because a negative time would read as "not reached" and let the step be marked
    // again.
    s->seconds = std::max(0.0, seconds);
    return true;
}

bool StartupSteps::reached(std::string_view name) const {
    const Step* s = find(name);
    return s && s->seconds >= 0;
}

double StartupSteps::at(std::string_view name) const {
    const Step* s = find(name);
    return s ? s->seconds : -1;
}

bool StartupSteps::complete() const {
    // A list with no steps counts as complete.
    return std::all_of(steps_.begin(), steps_.end(), [](const Step& s) { return s.seconds >= 0; });
}

std::string StartupSteps::text() const {
    std::size_t width = 0;
    for (const Step& s : steps_) width = std::max(width, s.name.size());
    std::string out;
    for (const Step& s : steps_) {
        // Pads the names to a common column two spaces past the longest. With "first frame
        // presented" (21 characters) the longest, "main reached" (12) gets 11 spaces.
        out += "startup: " + s.name + std::string(width - s.name.size() + 2, ' ');
        if (s.seconds < 0) {
            out += "not reached\n";
            continue;
        }
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f ms\n", s.seconds * 1000);
        out += figure;
    }
    return out;
}

StartupReport::StartupReport()
    : steps_(
          {kMainReached, kFirstFrame, kLoadingWaitOver, kPacksLoaded, kProgressMerged, kAtlasLoaded, kMainMenuReady}) {
    // Uses the time of static initialisation, however much later the report object itself is made.
    steps_.mark(kMainReached, StartupClock::initialised());
}

namespace {

// The enum value serves as the index into Views. A missing controller, a short list or an empty
// entry all mean that there is no menu yet.
engine::GameObject* mainMenuRoot(const GameControl& game) {
    const ViewsControl* views = game.viewsControl.get();
    if (!views) return nullptr;
    const auto position = static_cast<std::size_t>(GameView::MainMenu);
    if (views->Views.size() <= position) return nullptr;
    CanvasViewId* id = views->Views[position].get();
    return id ? &id->gameObject() : nullptr;
}

bool loadingScreenUp() {
    AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get();
    engine::GameObject* screen = preloader ? preloader->Loadingscreen.get() : nullptr;
    return screen && screen->activeInHierarchy();
}

}  // namespace

void StartupReport::framePresented(double seconds) { steps_.mark(kFirstFrame, seconds); }

bool StartupReport::poll(engine::Engine& engine, long long presentedFrames, double seconds) {
    // Once the menu is ready nothing more is marked, so a loading wait that was not seen by then
    // stays "not reached".
    if (ready()) return true;
    if (presentedFrames > 0) steps_.mark(kFirstFrame, seconds);
    // The wait can be seen only while the loading object exists and its `op` is set.
    if (LOADDELOAD* loading = engine.findObjectOfType<LOADDELOAD>(); loading && loading->op)
        steps_.mark(kLoadingWaitOver, seconds);
    GameControl* game = GameControl::me.get();
    if (game && game->levelsLoaded) steps_.mark(kPacksLoaded, seconds);
    if (game && game->playerDataLoaded) steps_.mark(kProgressMerged, seconds);
    if (AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get(); preloader && preloader->atlas)
        steps_.mark(kAtlasLoaded, seconds);

    engine::GameObject* menu = game ? mainMenuRoot(*game) : nullptr;
    if (!menu || !menu->activeInHierarchy() || loadingScreenUp()) {
        // Forgets the frame, so a menu that was hidden or covered has to be up for another frame
        // before it counts.
        menuSeenFrame_ = -1;
        return false;
    }
    // The frame that builds the menu draws it, but its start() calls (the
    // event system's among them) run in the next one.
    if (menuSeenFrame_ < 0) menuSeenFrame_ = engine.frameCount();
    // A menu first seen in frame 40 can count as started from frame 41 on.
    bool started = engine.frameCount() > menuSeenFrame_;
    // The UI draws every frame whose picture changed, so once anything was
    // presented the screen shows the menu as it stands.
    if (started && presentedFrames > 0 && engine.findObjectOfType<engine::EventSystem>() &&
        steps_.reached(kPacksLoaded) && steps_.reached(kProgressMerged) && steps_.reached(kAtlasLoaded))
        steps_.mark(kMainMenuReady, seconds);
    return ready();
}

std::string StartupReport::text() const {
    std::string out = steps_.text();
    double wait = steps_.at(kLoadingWaitOver), menu = steps_.at(kMainMenuReady);
    // An unreached step holds -1, which would spoil the difference. A wait over at 2.5 s and a
    // menu ready at 2.85 s give 350.0 ms.
    if (wait >= 0 && menu >= 0) {
        char line[96];
        std::snprintf(line, sizeof line, "startup: main menu ready after the loading wait  %.1f ms\n",
                      (menu - wait) * 1000);
        out += line;
    }
    return out;
}
