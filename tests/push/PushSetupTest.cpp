// The push setup's step order and log lines, the channel rule by API level,
// and the inbox transport.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/system/SystemBridge.h"
#include "push/PushAnalyticsListener.h"
#include "push/PushAnalyticsWrapper.h"

using namespace engine;
using namespace engine::push;
namespace fs = std::filesystem;

namespace {

// Each test gets a new engine and log capture, but PushService, the system settings and the
// wrapper's Instance are shared by the whole process. SetUp and TearDown therefore reset them by
// hand, or one test's settings and channels would show up in the next.
class PushSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        bridge::SystemSettings::reset();
        // A service still running is stopped before the default settings replace its own.
        PushService::shutdown();
        PushService::instance().configure(PushSettings{});
        PushAnalyticsWrapper::Instance = nullptr;
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown, so the service stops while the
        // engine and the log capture still exist.
        PushService::shutdown();
        bridge::SystemSettings::reset();
    }

    // Frames until `done` holds; the service answers on its own threads.
    bool runUntil(const std::function<bool()>& done) {
        // At most 400 frames with 5 ms of sleep each: a condition that never holds costs at least
        // 2 s of real time. It is tested before each tick, so one that already holds costs no
        // frame.
        for (int i = 0; i < 400 && !done(); ++i) {
            engine.tick(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so that a condition met by the very last tick still counts; `done` has
        // to bear repeated calls.
        return done();
    }
    // Gives the first line equal to the whole text, or -1 when there is none.
    int indexOf(const std::string& text) {
        auto t = cap.texts();
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] == text) return static_cast<int>(i);
        return -1;
    }
    // For tests of the whole setup, which then tick the engine; tests of a single method build a
    // wrapper on the stack and call it directly.
    void startWrapper() { GameObject::create("push").addComponent<PushAnalyticsWrapper>(); }

    Engine engine;
    LogCapture cap;
};

}  // namespace

TEST_F(PushSetupTest, StepsRunInOrderAndTheChannelIsCreated) {
    startWrapper();
    // Waits for both lines, because nothing here fixes the order of the permission's outcome and
    // the channel.
    ASSERT_TRUE(runUntil(
        [&] { return cap.contains("RequestPermissionAsync completed") && cap.contains("the sdk is over 26"); }));
    int started = indexOf("Push messaging service started");
    int initialised = indexOf("Push messaging initialized");
    int subscribed = indexOf("SubscribeAsync completed");
    int channel = indexOf("the sdk is over 26");
    // A missing line has index -1, which would pass the "less than" check below.
    ASSERT_GE(started, 0);
    EXPECT_LT(started, initialised);
    EXPECT_LT(subscribed, channel) << "the channel comes after the subscription's outcome";
    auto channels = bridge::SystemSettings::channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "0");
    EXPECT_EQ(channels[0].name, "VarnoxChannel");
    EXPECT_EQ(channels[0].description, "This is the Varnox notifications channel");
    EXPECT_EQ(channels[0].importance, 0);
    EXPECT_EQ(bridge::JavaObject::liveCount(), 0) << "bridge objects are released after the step";
}

TEST_F(PushSetupTest, ChannelOnlyFromApiLevel26) {
    struct Case {
        int api;
        const char* line;
        std::size_t channels;
    };
    // 25 and 26 lie on either side of the limit and 33 well above it. At 25 the "under" line
    // appears once and no channel is made; from 26 on it is the "over" line and one channel.
    for (Case c :
         {Case{25, "the sdk is under 26", 0}, Case{26, "the sdk is over 26", 1}, Case{33, "the sdk is over 26", 1}}) {
        // The counts below are per case, so channels and log lines of the previous round have to
        // go first.
        bridge::SystemSettings::reset();
        bridge::SystemSettings::setApiLevel(c.api);
        cap.clear();
        PushAnalyticsWrapper w;
        w.CreateChannel("0", "VarnoxChannel", "d", 0);
        EXPECT_EQ(cap.count(c.line), 1) << c.api;
        EXPECT_EQ(cap.count(c.api < 26 ? "the sdk is over 26" : "the sdk is under 26"), 0) << c.api;
        EXPECT_EQ(bridge::SystemSettings::channels().size(), c.channels) << c.api;
    }
}

TEST_F(PushSetupTest, AFailedSubscriptionLogsItsErrorsAndStillCreatesTheChannel) {
    PushSettings s;
    // The two tasks end badly in different ways, faulted and canceled, and the setup must still
    // reach the channel step.
    s.subscribeOutcome = Task::State::Faulted;
    s.permissionOutcome = Task::State::Canceled;
    PushService::instance().configure(s);
    startWrapper();
    ASSERT_TRUE(runUntil(
        [&] { return cap.contains("the sdk is over 26") && cap.contains("RequestPermissionAsync canceled."); }));
    // The token arrives on the service's own thread: its line may fall anywhere.
    std::vector<std::string> t;
    // Leaving the token line out keeps it from shifting the offsets failed + 1 and failed + 2 used
    // below.
    for (const std::string& line : cap.texts())
        if (line != "Received a registration token") t.push_back(line);
    auto at = std::find(t.begin(), t.end(), "SubscribeAsync encounted an error.");
    ASSERT_NE(at, t.end());
    std::size_t failed = static_cast<std::size_t>(at - t.begin());
    // Covers both indexed reads that follow; a log ending too early fails here instead of being
    // read past its end.
    ASSERT_LT(failed + 2, t.size());
    EXPECT_EQ(t[failed + 1], "Error.Unavailable: subscription to /topics/all failed");
    EXPECT_EQ(t[failed + 2], "the push service is not reachable") << "an error of another type has no prefix";
    EXPECT_EQ(bridge::SystemSettings::channels().size(), 1u);
}

TEST_F(PushSetupTest, ADependencyProblemStopsTheSetup) {
    PushSettings s;
    s.dependencyStatus = 2;
    PushService::instance().configure(s);
    startWrapper();
    ASSERT_TRUE(runUntil([&] { return cap.contains("dependencies"); }));
    // The absence of a line proves little right after the dependency message, so a setup that
    // wrongly went on gets ten more frames to show itself.
    for (int i = 0; i < 10; ++i) engine.tick(1 / 60.f);
    EXPECT_FALSE(cap.contains("Push messaging service started"));
    EXPECT_TRUE(cap.contains(": 2"));
}

TEST_F(PushSetupTest, TheTokenIsNeverLogged) {
    std::string seen;
    // The handler picks up the real token, so the log can be searched for its very value.
    PushService::instance().addTokenHandler([&](const std::string&, const std::string& t) { seen = t; });
    startWrapper();
    ASSERT_TRUE(runUntil([&] { return cap.contains("Received a registration token") && !seen.empty(); }));
    EXPECT_FALSE(cap.contains(seen));
}

TEST_F(PushSetupTest, MessageLinesInOrder) {
    PushAnalyticsWrapper w;
    // The data keys come as b, then a, and are expected in that order: the message's own order is
    // kept, not sorted.
    Message m = parseMessage(R"({"notification":{"title":"Hi","body":"New pack","android":{"channel_id":"0"}},
        "from":"studio","link":"https://example.org/x","data":{"b":"2","a":"1"}})");
    w.OnMessageReceived(m.from, m);
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{"Received a new message", "title: Hi", "body: New pack",
                                                     "android channel_id: 0", "from: studio",
                                                     "link: https://example.org/x", "data:", "  b: 2", "  a: 1"}));
    cap.clear();
    // Fields that are absent, and an empty sender, give no line of their own; only the heading
    // remains.
    w.OnMessageReceived("", parseMessage("{}"));
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{"Received a new message"}));
}

TEST_F(PushSetupTest, InboxDeliversOnceAndSetsBadFilesAside) {
    // The process id keeps test runs going on at the same time out of each other's directories.
    fs::path dir = fs::temp_directory_path() / ("kindred-push-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "inbox");
    std::ofstream(dir / "inbox" / "a.json") << R"({"notification":{"title":"One","body":"b"}})";
    // Valid JSON, but the notification is an array instead of an object; c.json fails earlier, as
    // no JSON at all.
    std::ofstream(dir / "inbox" / "b.json") << R"({"notification": [1, 2]})";
    std::ofstream(dir / "inbox" / "c.json") << "not json at all";
    PushSettings s;
    s.inboxDir = (dir / "inbox").string();
    s.pollMilliseconds = 20;
    PushService::instance().configure(s);
    startWrapper();
    ASSERT_TRUE(runUntil([&] { return cap.contains("title: One") && !fs::exists(dir / "inbox" / "c.json"); }));
    EXPECT_EQ(cap.count("title: One"), 1);
    EXPECT_TRUE(fs::exists(dir / "rejected" / "b.json"));
    EXPECT_TRUE(fs::exists(dir / "rejected" / "c.json"));
    EXPECT_FALSE(fs::exists(dir / "inbox" / "a.json"));
    EXPECT_EQ(PushService::instance().delivered(), 1);
    // The service stops before its inbox is deleted under it.
    PushService::shutdown();
    fs::remove_all(dir);
}

// Hostile inbox files: each is rejected with one error line naming it and
// never delivered; a forged line in a message reaches the log escaped.
TEST_F(PushSetupTest, InboxRejectsWhatIsNoMessageAndEscapesControlCharacters) {
    fs::path dir = fs::temp_directory_path() / ("kindred-push-hostile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "inbox");
    std::ofstream(dir / "secret") << R"({"notification":{"title":"secret","body":"b"}})";
    // The target holds a well-formed message, so the link itself is the only ground for rejecting
    // it.
    fs::create_symlink(dir / "secret", dir / "inbox" / "link.json");
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((dir / "inbox" / "fifo.json").c_str(), 0644), 0);
    // The body alone fills the limit, so the JSON around it takes the file over.
    std::ofstream(dir / "inbox" / "large.json")
        << R"({"notification":{"title":"large","body":")" << std::string(kMaxMessageBytes, 'x') << R"("}})";
    std::ofstream(dir / "inbox" / "forged.json")
        << R"({"notification":{"title":"x\nERROR forged\u001b[2J","body":"b"}})";
    PushSettings s;
    s.inboxDir = (dir / "inbox").string();
    PushService::instance().configure(s);
    // Only the difference is checked later, so the counter need not start at zero.
    int before = PushService::instance().delivered();
    startWrapper();
    ASSERT_TRUE(runUntil([&] { return cap.contains("title: ") && !fs::exists(dir / "inbox" / "large.json"); }));
    for (const char* name : {"link.json", "fifo.json", "large.json"}) {
        // symlink_status looks at the entry itself and does not follow link.json to its target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "rejected" / name))) << name;
        EXPECT_TRUE(cap.contains("cannot read " + (dir / "inbox" / name).string())) << name;
    }
    EXPECT_TRUE(cap.contains("larger than 65536 bytes"));
    EXPECT_FALSE(cap.contains("secret"));
    EXPECT_EQ(cap.count("title: x\\nERROR forged\\x1b[2J"), 1);
    for (const std::string& line : cap.texts()) EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
    EXPECT_EQ(PushService::instance().delivered() - before, 1);
    PushService::shutdown();
    fs::remove_all(dir);
}

// The kernel tells of a new file at once: no timer is needed for it.
TEST_F(PushSetupTest, AMessageDroppedLaterArrivesWithoutPolling) {
    fs::path dir = fs::temp_directory_path() / ("kindred-push-watch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "inbox");
    PushSettings s;
    s.inboxDir = (dir / "inbox").string();
    // Ten minutes, far longer than runUntil waits, so a timed poll cannot be what delivers the
    // file.
    s.pollMilliseconds = 600000;
    PushService::instance().configure(s);
    startWrapper();
    // The file must arrive after the setup, not be found already lying there.
    ASSERT_TRUE(runUntil([&] { return cap.contains("Push messaging initialized"); }));
    EXPECT_TRUE(PushService::instance().inboxWatchedByKernel());
    // Written elsewhere and moved in, as a sender should.
    std::ofstream(dir / "draft") << R"({"notification":{"title":"Later","body":"b"}})";
    // A rename within one file system is atomic: the inbox never shows a half-written message.
    fs::rename(dir / "draft", dir / "inbox" / "later.json");
    EXPECT_TRUE(runUntil([&] { return cap.contains("title: Later"); }));
    PushService::shutdown();
    fs::remove_all(dir);
}

// An inbox the game may not write to: the message it cannot remove is
// delivered once, and the line saying so is written once.
TEST_F(PushSetupTest, AMessageThatCannotBeRemovedIsDeliveredOnce) {
    if (::geteuid() == 0) GTEST_SKIP() << "root removes any file; the damaged_files test runs this as another user";
    fs::path dir = fs::temp_directory_path() / ("kindred-push-locked-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "inbox");
    std::ofstream(dir / "inbox" / "a.json") << R"({"notification":{"title":"Once","body":"b"}})";
    // Removing a file needs write permission on its directory. Without it the inbox can still be
    // listed and its files read, but not emptied.
    fs::permissions(dir / "inbox", fs::perms::owner_read | fs::perms::owner_exec);
    PushSettings s;
    s.inboxDir = (dir / "inbox").string();
    PushService::instance().configure(s);
    int before = PushService::instance().delivered();
    startWrapper();
    ASSERT_TRUE(runUntil([&] { return cap.contains("title: Once"); }));
    for (int i = 0; i < 5; ++i) PushService::instance().pollInbox();
    // The condition never holds, so all 400 frames run and a second delivery would have time to
    // appear.
    runUntil([] { return false; });
    EXPECT_EQ(cap.count("title: Once"), 1);
    EXPECT_EQ(PushService::instance().delivered() - before, 1);
    EXPECT_TRUE(cap.contains("cannot remove"));
    PushService::shutdown();
    // Without write permission given back, remove_all could not delete a.json.
    fs::permissions(dir / "inbox", fs::perms::owner_all);
    fs::remove_all(dir);
}

TEST_F(PushSetupTest, SecondWrapperAndListenerRemoveThemselves) {
    GameObject& a = GameObject::create("a");
    a.addComponent<PushAnalyticsListener>();
    GameObject& b = GameObject::create("b");
    b.addComponent<PushAnalyticsListener>();
    EXPECT_TRUE(a.alive());
    // The duplicate takes its whole game object with it, while the first listener's object stays.
    EXPECT_FALSE(b.alive());
}
