// Every column header and every word card's text, in every language, laid out
// by the board's own header and card labels with the fonts the build cut, at
// the window sizes the game is played in: each must fit its box at a legible
// size. Each language's texts are set as that language sets them.
//
// Legible means at least three quarters of the widget's own size: a header
// (38) may shrink to 28, the theme's smallest type, a card's word (46) to 34.
// A quarter smaller a text still reads as the same kind of label as its
// neighbours at full size; on a 360 × 640 phone the floors are about 9 and 11
// pixels, the least a word read at a glance needs. Below the floor a word
// breaks at its hyphens (soft ones too) instead, and the check fails only
// where even that does not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "localization/LanguageManager.h"
#include "localization/TranslationFile.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "play/BoardWorld.h"

using namespace boardtest;

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(KINDRED_SOURCE_DIR) / "assets" / "source";
const fs::path kBuiltAssets = fs::path(KINDRED_BUILD_DIR) / "assets";

struct Language {
    const char* name;
    const char* table;  // the table the game loads, as the build writes it
};
const Language kLanguages[] = {
    {"English", "values.txt"},    {"German", "values_de.txt"},  {"French", "values_fr.txt"},
    {"Italian", "values_it.txt"}, {"Spanish", "values_es.txt"}, {"Portuguese", "values_pt.txt"},
};

struct Window {
    int width, height;
};
// Glyphs are drawn at whole pixel sizes, so widths differ a little from one window to the next.
const Window kWindows[] = {{1440, 2560}, {1080, 1920}, {900, 1600}, {720, 1280},
                           {540, 960},   {414, 736},   {375, 667},  {360, 640}};

TranslationFile readTable(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return TranslationFile::Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::vector<std::string> keysOf(const fs::path& path) {
    TranslationFile file = readTable(path);
    std::vector<std::string> keys;
    for (const auto& entry : file.fields) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string figure(float value) {
    std::ostringstream out;
    out << std::lround(value);
    return out.str();
}

int floorOf(const engine::Text& label) { return label.fontSize * 3 / 4; }

// Why `text` does not read in `label`'s box: the size at which it fits whole,
// and its widest line or its height at the floor, broken at its hyphens.
std::string shortfall(engine::Text& label, const std::string& text) {
    const Vec2 box = label.gameObject().rectSize();
    const engine::MeasureText measure = label.measure();
    const int floor = floorOf(label);
    const engine::TextLayout whole =
        engine::layoutText(text, label.fontSize, 1, box, label.wrap, label.lineSpacing, measure);
    const auto lines =
        engine::breakLines(text, static_cast<float>(floor), box.x, label.wrap, engine::WordBreaks::atHyphens, measure);
    std::string why = "whole it fits only at " + figure(whole.size) + ", the floor is " + std::to_string(floor) +
                      "; at " + std::to_string(floor) + " ";
    auto widest =
        std::max_element(lines.begin(), lines.end(),
                         [](const engine::TextLine& a, const engine::TextLine& b) { return a.width < b.width; });
    if (widest != lines.end() && widest->width > box.x + 1e-3f)
        return why + "\"" + widest->text + "\" is " + figure(widest->width) + " wide in a box of " + figure(box.x) +
               " (" + figure(widest->width - box.x) + " over)";
    const float lineHeight = measure(static_cast<float>(floor), "").y;
    const float height = lineHeight * (1 + label.lineSpacing * static_cast<float>(lines.size() - 1));
    return why + std::to_string(lines.size()) + " lines are " + figure(height) + " high in a box of " + figure(box.y) +
           " (" + figure(height - box.y) + " over)";
}

struct Miss {
    std::string where, what;
};

class BoardTextFit : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        sdl = engine::sdl::SdlRenderer::offscreen(16, 16, error);
        ASSERT_TRUE(sdl) << error;
        // The fonts as the build cut them, not the system's whole ones.
        engine::Media::setRenderer(sdl.get());
        engine::Media::setAssetsRoot(kBuiltAssets.string());
    }

    // Shows `text` in the board's `label` and records it unless the label
    // lays it out within its box, at the floor or above, without breaking a
    // word between letters.
    // With `joinsShortWords` (French), a line that ends in a one-letter word
    // ("Fruits à" / "noyau") is recorded too.
    void check(engine::Text& label, const std::string& where, const std::string& text, bool joinsShortWords = false) {
        label.text = text;
        const engine::TextLayout& l = label.layout();
        ++checked;
        for (std::size_t i = 0; joinsShortWords && i + 1 < l.lines.size(); ++i) {
            const std::string& line = l.lines[i].text;
            const std::size_t space = line.rfind(' ');
            const std::string last = space == std::string::npos ? line : line.substr(space + 1);
            if (!last.empty() &&
                static_cast<std::size_t>(engine::utf8Length(static_cast<unsigned char>(last[0]))) == last.size())
                misses.push_back({where, "the line \"" + line + "\" ends in a one-letter word"});
        }
        if (l.fits && l.breaks != engine::WordBreaks::anywhere && l.size >= static_cast<float>(floorOf(label))) return;
        misses.push_back({where, shortfall(label, text)});
    }

    // Declared first so that it outlives the board, whose end takes it out of Media.
    std::unique_ptr<engine::sdl::SdlRenderer> sdl;
    BoardWorld world;
    std::vector<Miss> misses;
    int checked = 0;
};

}  // namespace

TEST_F(BoardTextFit, EveryHeaderAndWordCardReadsAtALegibleSize) {
    engine::Text& header = *world.play->headerList.at(0)->headerText;
    engine::Text& word = *world.play->cardsList.at(0)->cardText;
    for (const engine::Text* label : {&header, &word}) {
        const std::string font = engine::Media::packagedFile(label->font.resolvedFile());
        ASSERT_TRUE(fs::is_regular_file(font)) << "the build's cut font is missing: " << font;
    }
    struct Widget {
        const char* what;
        engine::Text& label;
        const char* keys;  // the source table that names its texts
    };
    const Widget widgets[] = {{"header", header, "headers"}, {"card", word, "cards"}};
    std::map<std::string, std::map<std::string, int>> missed;  // language -> widget -> texts
    for (const Language& language : kLanguages) {
        const TranslationFile table = readTable(kBuiltAssets / "Languages" / language.table);
        engine::Text::setTypography(LanguageManager::TypographyOf(language.name));
        for (const Widget& widget : widgets) {
            std::vector<std::string> keys = keysOf(kSource / widget.keys / (std::string(language.name) + ".txt"));
            if (std::string(widget.keys) == "headers") keys.push_back(kOtherColumnKey);
            for (const std::string& key : keys) {
                auto text = table.fields.find(key);
                ASSERT_NE(text, table.fields.end()) << language.name << " loads no text for " << key;
                const std::size_t before = misses.size();
                for (const Window& window : kWindows) {
                    world.engine.screen().width = window.width;
                    world.engine.screen().height = window.height;
                    engine::Canvas::updateScreen(world.engine.screen());
                    check(widget.label,
                          std::string(language.name) + " " + widget.what + " " + key + " \"" +
                              replaceAll(text->second, "\u00AD", "\u00B7") + "\" at " + std::to_string(window.width) +
                              "x" + std::to_string(window.height),
                          text->second, std::string(language.name) == "French");
                }
                if (misses.size() > before) ++missed[language.name][widget.what];
            }
        }
    }
    std::string summary;
    for (const auto& [language, counts] : missed)
        for (const auto& [what, n] : counts)
            summary += "\n  " + language + ": " + std::to_string(n) + " " + what + " texts below the floor";
    std::string list;
    for (const Miss& miss : misses) list += "\n  " + miss.where + ": " + miss.what;
    EXPECT_TRUE(misses.empty()) << "texts that do not read at a legible size:" << list << "\nin all:" << summary;
    EXPECT_GT(checked, 0);
}

// The help panel's rules and its keyboard line, as each language words them.
TEST_F(BoardTextFit, TheHelpPanelReadsAtALegibleSizeInEveryLanguage) {
    GameObject* panel = world.board->findChild("HelpPanel");
    ASSERT_TRUE(panel);
    struct Block {
        const char* object;
        const char* key;
    };
    for (const Block& block : {Block{"Text", "help_text"}, Block{"Keyboard", "keyboard_help"}}) {
        GameObject* object = panel->findChild(block.object);
        ASSERT_TRUE(object && object->getComponent<engine::Text>()) << block.object;
        engine::Text& label = *object->getComponent<engine::Text>();
        for (const Language& language : kLanguages) {
            const TranslationFile table = readTable(kBuiltAssets / "Languages" / language.table);
            engine::Text::setTypography(LanguageManager::TypographyOf(language.name));
            auto text = table.fields.find(block.key);
            ASSERT_NE(text, table.fields.end()) << language.name << " loads no text for " << block.key;
            for (const Window& window : kWindows) {
                world.engine.screen().width = window.width;
                world.engine.screen().height = window.height;
                engine::Canvas::updateScreen(world.engine.screen());
                check(label,
                      std::string(language.name) + " " + block.key + " at " + std::to_string(window.width) + "x" +
                          std::to_string(window.height),
                      text->second);
            }
        }
    }
    std::string list;
    for (const Miss& miss : misses) list += "\n  " + miss.where + ": " + miss.what;
    EXPECT_TRUE(misses.empty()) << "help texts that do not read at a legible size:" << list;
}
