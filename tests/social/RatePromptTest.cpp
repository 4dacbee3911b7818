// The rate prompt remembers a rating once the rating page opened, and opens
// by itself once after the tenth level won in a run, never after a "No";
// share copies the game's
// address, more games opens its page.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/store/Storage.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Links.h"
#include "social/GameLinks.h"
#include "social/MoreApps.h"
#include "social/ShareButton.h"
#include "social/UINotice.h"
#include "social/UIReview.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class RatePromptTest : public ::testing::Test {
protected:
    RatePromptTest() : dir(fs::temp_directory_path() / ("kindred-rate-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        Paths p{dir.string(), dir.string(), dir.string()};
        storage = std::make_unique<Storage>(p);
        Links::setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        prompt = &GameObject::create("rate prompt").addComponent<UIReview>();
        prompt->gameObject().setActive(false);
    }
    ~RatePromptTest() override {
        Links::setOpener(nullptr);
        storage.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    Engine engine;
    std::unique_ptr<Storage> storage;
    std::vector<std::string> opened;
    UIReview* prompt = nullptr;
};

}  // namespace

TEST_F(RatePromptTest, YesOpensTheRatingPageAndStoresRatedOnlyWhenTheBrowserStarted) {
    for (int i = 0; i < 2; ++i) {
        prompt->ShowRateWindow();
        EXPECT_TRUE(prompt->gameObject().activeSelf());
        prompt->Yes();
        EXPECT_FALSE(prompt->gameObject().activeSelf());
    }
    EXPECT_EQ(Prefs().getInt("rated"), 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], GameLinks::RatePage);
    EXPECT_EQ(GameLinks::RatePage.rfind("https://", 0), 0u) << "a desktop's browser opens it";

    // No browser: nothing stored, the prompt stays for Later, the player is told.
    Prefs().setInt("rated", 0);
    Links::setOpener([](const std::string&) { return false; });
    GameObject& noticeObject = GameObject::create("notice");
    UINotice& notice = noticeObject.addComponent<UINotice>();
    notice.box = &GameObject::create("box", &noticeObject);
    notice.box->setActive(false);
    prompt->notice = &notice;
    prompt->ShowRateWindow();
    prompt->Yes();
    EXPECT_EQ(Prefs().getInt("rated"), 0);
    EXPECT_TRUE(prompt->gameObject().activeSelf());
    EXPECT_TRUE(notice.showing());
}

TEST_F(RatePromptTest, NoLeavesRatedAsItWas) {
    prompt->ShowRateWindow();
    prompt->No();
    EXPECT_FALSE(Prefs().hasKey("rated"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatePromptTest, OpensByItselfAfterTheTenthWin) {
    for (int i = 0; i < 9; ++i) prompt->OnLevelWon();
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    prompt->OnLevelWon();
    EXPECT_TRUE(prompt->gameObject().activeSelf());
}

// The player says "No" to a prompt that opened by itself, or to one opened
// from the menu before its time had come: either way it never opens by
// itself again in this run.
TEST_F(RatePromptTest, AfterNoItNeverOpensByItselfAgain) {
    struct Case {
        const char* how;
        int winsBefore;  // wins counted before the prompt is shown
        bool fromMenu;
    };
    const Case cases[] = {{"opened by itself", 10, false}, {"opened from the menu", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        UIReview& fresh = GameObject::create("rate prompt").addComponent<UIReview>();
        fresh.gameObject().setActive(false);
        for (int i = 0; i < c.winsBefore; ++i) fresh.OnLevelWon();
        if (c.fromMenu) fresh.ShowRateWindow();
        ASSERT_TRUE(fresh.gameObject().activeSelf());
        fresh.No();
        EXPECT_FALSE(fresh.gameObject().activeSelf());
        for (int i = 0; i < 30; ++i) fresh.OnLevelWon();
        EXPECT_FALSE(fresh.gameObject().activeSelf());
        EXPECT_FALSE(Prefs().hasKey("rated"));
    }
}

TEST_F(RatePromptTest, NeverOpensByItselfForAPlayerWhoRated) {
    Prefs().setInt("rated", 1);
    for (int i = 0; i < 12; ++i) prompt->OnLevelWon();
    EXPECT_FALSE(prompt->gameObject().activeSelf());
}

TEST_F(RatePromptTest, LinksComeFromTheSettingsAndShareCopiesTheGamesAddress) {
    GameLinks::Apply(
        "# comment\nMoreGamesPage=https://example.org/more\r\nGamePage=https://example.org/game\nUnknown=x\n");
    std::vector<std::string> copied;
    Clipboard::setWriter([&](const std::string& text) {
        copied.push_back(text);
        return true;
    });
    GameObject& o = GameObject::create("buttons");
    o.addComponent<ShareButton>().OnClick();
    o.addComponent<MoreApps>().OnClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/more"}));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_NE(copied[0].find("https://example.org/game"), std::string::npos) << copied[0];

    Clipboard::setWriter(nullptr);
    EXPECT_FALSE(social::ShareGame(nullptr)) << "no clipboard, no copy claimed";
}
