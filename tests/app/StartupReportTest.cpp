// The start-up report: reading the process's start from /proc, the step
// table and its lines, and the report watching the game's own scenes start
// headless until the main menu takes input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/StartupReport.h"
#include "localization/LanguageManager.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/media/Media.h"
#include "platform/store/Storage.h"
#include "platform/system/PushService.h"
#include "scenes/GameScenes.h"
#include "store/TempDir.h"

namespace {

// A stat line whose fields after the name are 3, 4, 5, ...: field 22 reads 22.
std::string statLine(const std::string& name) {
    std::string line = "4242 (" + name + ")";
    for (int field = 3; field <= 52; ++field) line += " " + std::to_string(field);
    return line + "\n";
}

}  // namespace

TEST(StartupClockTest, StartTicksComeFromField22AfterTheName) {
    struct Case {
        std::string stat;
        std::optional<long long> ticks;
    };
    const Case cases[] = {
        {statLine("kindred"), 22},
        {statLine("a b) (c"), 22},  // a name may hold spaces and parentheses
        {statLine(""), 22},
        {"4242 (kindred) S 1 2 3\n", std::nullopt},  // cut short
        {"4242 (kindred) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 x 20\n", std::nullopt},
        {"4242 kindred S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StartupClock::startTicksFromStat(c.stat), c.ticks) << c.stat;

    std::ifstream in("/proc/self/stat");
    std::stringstream own;
    own << in.rdbuf();
    EXPECT_TRUE(StartupClock::startTicksFromStat(own.str())) << own.str();
}

TEST(StartupClockTest, StartToInitTakesTheCpuTimeUnlessTheKernelShowsALongerWait) {
    struct Case {
        double cpu, boot;
        std::optional<long long> ticks;
        double expected;
    };
    const Case cases[] = {
        {0.004, 100.0, std::nullopt, 0.004},  // no /proc: the CPU time alone
        {0.004, 100.0, 9999, 0.004},          // within a tick of the start: nothing more is known
        {0.004, 100.0, 9990, 0.09},           // started 100 ms back, of which at least 90 ms are sure
        {0.004, 100.0, 10005, 0.004},         // a start after initialisation is a misread clock
        {0.004, 100.0, 100, 0.004},           // as is one long before it
        {-1.0, 100.0, std::nullopt, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StartupClock::startToInit(c.cpu, c.boot, c.ticks, 100), c.expected, 1e-9)
            << c.cpu << " " << c.boot << " " << c.ticks.value_or(-1);
    EXPECT_DOUBLE_EQ(StartupClock::startToInit(0.004, 100.0, 9990, 0), 0.004) << "no tick length";
    EXPECT_GE(StartupClock::now(), StartupClock::initialised());
}

TEST(StartupStepsTest, EachStepKeepsItsFirstTimeAndPrintsInOrder) {
    StartupSteps steps({"first frame presented", "packs loaded", "main menu ready"});
    EXPECT_FALSE(steps.complete());
    EXPECT_TRUE(steps.mark("packs loaded", 0.25));
    EXPECT_FALSE(steps.mark("packs loaded", 0.5)) << "a later sighting is no new step";
    EXPECT_FALSE(steps.mark("no such step", 0.1));
    EXPECT_TRUE(steps.mark("first frame presented", 0.0384));
    EXPECT_DOUBLE_EQ(steps.at("packs loaded"), 0.25);
    EXPECT_EQ(steps.at("main menu ready"), -1);
    EXPECT_FALSE(steps.reached("main menu ready"));
    EXPECT_EQ(steps.text(),
              "startup: first frame presented  38.4 ms\n"
              "startup: packs loaded           250.0 ms\n"
              "startup: main menu ready        not reached\n");
    steps.mark("main menu ready", 0.3);
    EXPECT_TRUE(steps.complete());
}

namespace {

const std::string kAssets = std::string(KINDRED_BUILD_DIR) + "/assets";

class StartupReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "/Atlases/ImgBasePack.json"))
            GTEST_SKIP() << "the game's assets are not built";
        engine::Media::setAssetsRoot(kAssets);
        engine::Media::setRenderer(&renderer);
        engine::Media::setAudioDevice(&audio);
        LanguageManager::OverrideDeviceLanguage("English");
        storage = std::make_unique<engine::Storage>(engine::Paths{dir / "config", dir / "data", kAssets});
        scenes::registerGameScenes(engine, {});
        engine.loadScene("Loading");
    }
    void TearDown() override {
        engine::push::PushService::shutdown();
        engine::Media::setRenderer(nullptr);
        engine::Media::setAudioDevice(nullptr);
        LanguageManager::resetSources();
    }

    TempDir dir;
    engine::NullRenderer renderer;
    engine::NullAudioDevice audio;
    engine::Engine engine;
    std::unique_ptr<engine::Storage> storage;
};

}  // namespace

// The app knows when the first frame reached the screen; what the frame did
// after it (the window's icon) must not count, nor a later call move it.
TEST_F(StartupReportTest, TheFirstFrameIsTimedAtItsPresentation) {
    StartupReport report;
    engine.tick(1 / 60.f);
    report.framePresented(0.020);
    report.poll(engine, 1, 0.025);
    report.framePresented(0.030);
    EXPECT_DOUBLE_EQ(report.steps().at(StartupReport::kFirstFrame), 0.020);
}

TEST_F(StartupReportTest, FollowsTheGameFromTheLoadingSceneToTheMainMenu) {
    StartupReport report;
    int frame = 0;
    // The clock is the frame number, so the order of the steps shows in their times.
    auto step = [&] {
        engine.tick(1 / 60.f);
        ++frame;
        return report.poll(engine, renderer.framesDrawn(), frame / 1000.0);
    };
    while (frame < 600 && !step()) {}
    ASSERT_TRUE(report.ready()) << report.text();
    const StartupSteps& s = report.steps();
    EXPECT_TRUE(s.complete()) << report.text();
    EXPECT_DOUBLE_EQ(s.at(StartupReport::kFirstFrame), 0.001);
    // The wait is 0.2 s of 1/60 s frames; the game scene loads a frame after it.
    EXPECT_GE(s.at(StartupReport::kLoadingWaitOver), 0.012);
    EXPECT_GT(s.at(StartupReport::kPacksLoaded), s.at(StartupReport::kLoadingWaitOver));
    EXPECT_GE(s.at(StartupReport::kMainMenuReady), s.at(StartupReport::kPacksLoaded));
    EXPECT_GE(s.at(StartupReport::kMainMenuReady), s.at(StartupReport::kAtlasLoaded));
    EXPECT_GE(s.at(StartupReport::kMainMenuReady), s.at(StartupReport::kProgressMerged));
    EXPECT_NE(report.text().find("startup: main menu ready after the loading wait"), std::string::npos);
    EXPECT_TRUE(step()) << "a ready report stays ready";
}
