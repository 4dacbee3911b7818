// Checks that the text fonts can draw every character the game shows as text:
// the translation sources and the level packs. A font has no fallback, so a
// missing character would show as a box in the game; here it fails the build,
// naming the file, the line and the character.
//
//   kindred-font-coverage STAMP FONT [FONT...] -- TEXT [TEXT...]
//
// .txt files are read line by line, '#' lines being comments; .json files are
// parsed and every string in them is checked. STAMP is written on success.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Decodes UTF-8; false at the first malformed byte sequence.
bool decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) return false;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

struct Place {
    std::string file;
    int line = 0;  // 0: somewhere in a JSON document
};

std::string hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Every character of the shown texts, with the first place it occurs.
bool collect(const std::string& path, std::map<char32_t, Place>& seen, std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": cannot be read");
        return false;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<char32_t> cps;
    auto take = [&](const std::string& text, int line) {
        if (!decodeUtf8(text, cps)) {
            problems.push_back(path + (line ? ":" + std::to_string(line) : "") + ": not valid UTF-8");
            return;
        }
        for (char32_t cp : cps)
            if (cp >= 0x20 && cp != 0x7F) seen.emplace(cp, Place{path, line});
    };

    if (fs::path(path).extension() == ".json") {
        nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
        if (doc.is_discarded()) {
            problems.push_back(path + ": not valid JSON");
            return false;
        }
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            if (node.is_string())
                take(node.get<std::string>(), 0);
            else if (node.is_object())
                for (auto it = node.begin(); it != node.end(); ++it) {
                    take(it.key(), 0);
                    walk(it.value());
                }
            else if (node.is_array())
                for (const auto& child : node) walk(child);
        };
        walk(doc);
        return true;
    }

    std::istringstream lines(content);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        take(line, number);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> fonts, texts;
    bool afterSeparator = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--" && !afterSeparator)
            afterSeparator = true;
        else
            (afterSeparator ? texts : fonts).push_back(arg);
    }
    if (argc < 2 || fonts.empty()) {
        std::fputs("usage: kindred-font-coverage STAMP FONT [FONT...] -- TEXT [TEXT...]\n", stderr);
        return 2;
    }

    std::vector<std::string> problems;
    std::map<char32_t, Place> seen;
    for (const std::string& text : texts) collect(text, seen, problems);

    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        std::fputs("kindred-font-coverage: FreeType cannot start\n", stderr);
        return 1;
    }
    for (const std::string& font : fonts) {
        FT_Face face;
        if (FT_New_Face(library, font.c_str(), 0, &face)) {
            problems.push_back(font + ": cannot be opened as a font");
            continue;
        }
        std::string name = fs::path(font).filename().string();
        for (const auto& [cp, place] : seen)
            if (FT_Get_Char_Index(face, cp) == 0)
                problems.push_back(place.file + (place.line ? ":" + std::to_string(place.line) : "") + ": " + hex(cp) +
                                   " is missing from " + name);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);

    if (!problems.empty()) {
        std::fprintf(stderr, "kindred-font-coverage: the text fonts cannot draw every shown text:\n");
        for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
        return 1;
    }
    std::ofstream stamp(argv[1], std::ios::trunc);
    stamp << seen.size() << " characters covered\n";
    return stamp ? 0 : 1;
}
