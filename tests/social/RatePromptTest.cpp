// The rate prompt remembers an accepted rating, opens the store link, and opens
// by itself once after the tenth level won in a run.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/store/Storage.h"
#include "platform/system/Links.h"
#include "social/GameLinks.h"
#include "social/MoreApps.h"
#include "social/ShareButton.h"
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

TEST_F(RatePromptTest, YesStoresRatedOpensTheStoreAndCloses) {
    for (int i = 0; i < 2; ++i) {
        prompt->ShowRateWindow();
        EXPECT_TRUE(prompt->gameObject().activeSelf());
        prompt->Yes();
        EXPECT_FALSE(prompt->gameObject().activeSelf());
    }
    EXPECT_EQ(Prefs().getInt("rated"), 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "market://details?id=" + GameLinks::AppId);
}

TEST_F(RatePromptTest, NoLeavesRatedAsItWas) {
    prompt->ShowRateWindow();
    prompt->No();
    EXPECT_FALSE(Prefs().hasKey("rated"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatePromptTest, OpensByItselfOnceAfterTheTenthWin) {
    for (int i = 0; i < 9; ++i) prompt->OnLevelWon();
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    prompt->OnLevelWon();
    EXPECT_TRUE(prompt->gameObject().activeSelf());
    prompt->No();
    for (int i = 0; i < 20; ++i) prompt->OnLevelWon();
    EXPECT_FALSE(prompt->gameObject().activeSelf()) << "declined: not again in this run";
}

TEST_F(RatePromptTest, NeverOpensByItselfForAPlayerWhoRated) {
    Prefs().setInt("rated", 1);
    for (int i = 0; i < 12; ++i) prompt->OnLevelWon();
    EXPECT_FALSE(prompt->gameObject().activeSelf());
}

TEST_F(RatePromptTest, StoreLinksComeFromTheSettings) {
    GameLinks::Apply(
        "# "
        "comment\nGooglePlayStore=https://store.example/game\r\nGoooglePlayStoreDeveloper=https://store.example/"
        "dev\nUnknown=x\n");
    GameObject& o = GameObject::create("buttons");
    o.addComponent<ShareButton>().OnClick();
    o.addComponent<MoreApps>().OnClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/game", "https://store.example/dev"}));
}
