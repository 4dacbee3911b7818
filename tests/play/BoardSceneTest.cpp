// The board as the player sees it, on the board the game scene builds: each
// header and each praise banner stands over its own column, and each of the
// board's buttons does its own job.
#include <gtest/gtest.h>

#include <functional>

#include "platform/store/PreferenceStore.h"
#include "play/BoardWorld.h"
#include "shell/GameView.h"

using namespace boardtest;

namespace {

float middleX(const GameObject& object) {
    Rect r = object.worldRect();
    return r.x + r.w / 2;
}

// The column (0..3) whose cards lie under the middle of `object`, or -1.
int columnUnder(BoardWorld& w, const GameObject& object) {
    float x = middleX(object);
    for (int c = 0; c < static_cast<int>(w.columns.size()); ++c) {
        Rect r = w.columns[c]->worldRect();
        if (x >= r.x && x <= r.x + r.w) return c;
    }
    return -1;
}

// A board where only column `solved` holds its own group; every other column
// holds cards of three groups.
std::vector<Names> onlyColumnSolved(int solved) {
    const char letters[] = {'a', 'b', 'c', 'd'};
    std::vector<int> others;
    for (int c = 0; c < 4; ++c)
        if (c != solved) others.push_back(c);
    std::vector<Names> board(4);
    board[solved] = group(letters[solved]);
    for (int j = 0; j < 3; ++j) {
        Names mixed;
        for (int row = 0; row < 4; ++row) {
            int from = others[(j + (row == 3 ? 0 : row)) % 3];
            mixed.push_back(std::string(1, letters[from]) + std::to_string(row));
        }
        board[others[j]] = mixed;
    }
    return board;
}

int hintCounter() { return engine::Prefs().getInt("hintsNo"); }

}  // namespace

TEST(BoardScene, EachHeaderStandsOverItsOwnColumn) {
    BoardWorld w;
    w.load();
    for (const Ref<UIColHeader>& header : w.play->headerList) {
        ASSERT_TRUE(header);
        int c = columnUnder(w, header->gameObject());
        ASSERT_GE(c, 0) << header->headerText->text << " stands over no column";
        EXPECT_EQ(header->headerText->text, englishTable().at(kHeaders[c])) << "the header over column " << c;
        EXPECT_GT(header->gameObject().worldRect().y, w.columns[c]->worldRect().y) << "above its cards";
    }
}

// Each header's text stays inside its box (the board's text-fit check), so a
// gap between the boxes is a gap between the words: two long headers side by
// side must not read as one phrase at any window size.
TEST(BoardScene, NeighbouringHeadersStandAVisibleGapApart) {
    BoardWorld w;
    w.load();
    struct Window {
        int width, height;
    };
    const Window windows[] = {{360, 640}, {540, 960}, {1080, 1920}, {1280, 720}};
    const float kLeastPixels = 6;  // about two spaces at a header's size on a small phone
    for (const Window& window : windows) {
        const float scale = engine::Canvas::mappingFor(window.width, window.height).scale;
        for (std::size_t c = 0; c + 1 < w.play->headerList.size(); ++c) {
            const Rect left = w.play->headerList[c]->gameObject().worldRect();
            const Rect right = w.play->headerList[c + 1]->gameObject().worldRect();
            EXPECT_GE((right.x - (left.x + left.w)) * scale, kLeastPixels)
                << "headers " << c << " and " << c + 1 << " at " << window.width << "x" << window.height;
        }
    }
}

TEST(BoardScene, ASolvedColumnShowsTheBannerOverThatColumn) {
    for (int solved = 0; solved < 4; ++solved) {
        SCOPED_TRACE("column " + std::to_string(solved) + " solved");
        BoardWorld w;
        w.load();
        w.arrangeWithSolvedColumns(onlyColumnSolved(solved));
        std::vector<int> shownOver;
        for (const Ref<UIColumnComplete>& banner : w.play->ColumnComplete)
            if (banner->graphics->activeInHierarchy()) shownOver.push_back(columnUnder(w, banner->gameObject()));
        EXPECT_EQ(shownOver, std::vector<int>{solved});
    }
}

// What a tap on each of the board's buttons does; the panels the button sits
// on are opened first, as the player would.
TEST(BoardScene, EachButtonDoesItsOwnJob) {
    struct Case {
        const char* button;
        std::function<void(BoardWorld&)> before;
        std::function<void(BoardWorld&, int hintsBefore)> expect;
    };
    auto nothing = [](BoardWorld&) {};
    auto openRefill = [](BoardWorld& w) { w.play->UI_HintsBuyMore(); };
    auto openHints = [](BoardWorld& w) { w.play->UI_HintsActivate(); };
    auto openVictory = [](BoardWorld& w) { w.victory->initialize("Won", "Well done"); };
    auto panelOpen = [](Component* panel) { return panel->gameObject().activeInHierarchy(); };
    const Case cases[] = {
        {"BottomBar/Hint", nothing,
         [&](BoardWorld& w, int) {
             EXPECT_TRUE(panelOpen(w.hints)) << "the hint panel opens";
             EXPECT_FALSE(panelOpen(w.refill)) << "not the refill panel";
         }},
        {"BottomBar/Refill", nothing,
         [&](BoardWorld& w, int hints) {
             EXPECT_TRUE(panelOpen(w.refill));
             EXPECT_FALSE(panelOpen(w.hints));
             EXPECT_EQ(hintCounter(), hints) << "opening the panel gives nothing";
         }},
        {"RefillPanel/Plus10", openRefill,
         [](BoardWorld& w, int hints) {
             EXPECT_EQ(hintCounter(), hints + 10);
             EXPECT_EQ(w.hintsLabel->text, std::to_string(hints + 10));
         }},
        {"RefillPanel/Plus30", openRefill,
         [](BoardWorld& w, int hints) {
             EXPECT_EQ(hintCounter(), hints + 30);
             EXPECT_EQ(w.hintsLabel->text, std::to_string(hints + 30));
         }},
        {"RefillPanel/Close", openRefill, [&](BoardWorld& w, int) { EXPECT_FALSE(panelOpen(w.refill)); }},
        {"HintPanel/Close", openHints, [&](BoardWorld& w, int) { EXPECT_FALSE(panelOpen(w.hints)); }},
        {"BottomBar/Reload", nothing,
         [](BoardWorld& w, int) { EXPECT_TRUE(w.play->reloadCoolingDown()) << "a new deal was asked for"; }},
        {"TopBar/HelpButton", nothing,
         [](BoardWorld& w, int) { EXPECT_TRUE(w.board->findChild("HelpPanel")->activeSelf()); }},
        {"TopBar/Back", nothing, [](BoardWorld& w, int) { EXPECT_TRUE(w.pauseScreen->activeSelf()); }},
        {"VictoryPanel/NextLevel", openVictory,
         [](BoardWorld& w, int) {
             EXPECT_EQ(w.views->levelnum, 1);
             EXPECT_EQ(w.play->currentLevel, &w.loader->LevelPacks[0].levels[1]);
         }},
        {"VictoryPanel/Back", openVictory,
         [](BoardWorld& w, int) { EXPECT_EQ(w.views->currentView, GameView::LevelSelect); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        BoardWorld w;
        w.load();
        c.before(w);
        w.frame();
        int hints = hintCounter();
        w.click(w.boardButton(c.button));
        c.expect(w, hints);
    }
}
