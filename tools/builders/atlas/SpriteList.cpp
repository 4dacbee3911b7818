/*
 * Turns the hand-edited text list into SpriteEntry records, and writes codepoints back in the same
 * notation. readSpriteList walks the file line by line, checks the name, and hands the second
 * column to parseCodepoints. That helper knows neither file nor line, so it answers with a message
 * which readSpriteList completes and throws. The first bad line ends the read, so a caller gets
 * the whole list in file order or nothing.
 */
#include "SpriteList.h"

#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

bool isUpperHex(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'); }

// Strict on purpose: the list is edited by hand, and a stray lower-case digit
// or a double space is more likely a slip than a wish.
bool parseCodepoints(const std::string& text, std::vector<char32_t>& out, std::string& error) {
    out.clear();
    size_t pos = 0;
    while (true) {
        // For "2744 FE0F" the first round finds the space at 4 and takes "2744"; the second starts
        // at 5, finds none and takes the rest. A trailing space leaves pos equal to the size,
        // where substr gives an empty token instead of throwing, so the check below catches it.
        size_t end = text.find(' ', pos);
        std::string token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (token.empty()) {
            error = "empty codepoint (codepoints are separated by single spaces)";
            return false;
        }
        if (token.size() > 6) {
            error = "codepoint \"" + token + "\" is too long";
            return false;
        }
        for (char ch : token) {
            if (!isUpperHex(ch)) {
                error = "codepoint \"" + token + "\" is not upper-case hexadecimal";
                return false;
            }
        }
        // At most six checked hex digits arrive here, so stoul can neither throw nor overflow.
        unsigned long value = std::stoul(token, nullptr, 16);
        // Surrogates are refused: an emoji above FFFF is written as one value, such as 1F600, not
        // as a UTF-16 pair.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            error = "codepoint \"" + token + "\" is not a Unicode scalar value";
            return false;
        }
        out.push_back(static_cast<char32_t>(value));
        if (end == std::string::npos) return true;
        pos = end + 1;
    }
}

}  // namespace

std::vector<SpriteEntry> readSpriteList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");

    std::vector<SpriteEntry> entries;
    std::set<std::string> names;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Never returns, so the code after each check may rely on it, such as the substr calls
        // that need a real tab position.
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
        };
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;

        size_t tab = line.find('\t');
        if (tab == std::string::npos) fail("expected \"name<TAB>codepoints\"");
        SpriteEntry entry;
        entry.name = line.substr(0, tab);
        entry.line = number;
        std::string codes = line.substr(tab + 1);
        if (entry.name.empty()) fail("the sprite has no name");
        if (entry.name.front() == ' ' || entry.name.back() == ' ')
            fail("sprite name \"" + entry.name + "\" has surrounding spaces");
        // Card names lose every ".png" before the lookup, so such a sprite could never be found.
        if (entry.name.find(".png") != std::string::npos)
            fail("sprite name \"" + entry.name + "\" holds \".png\", which card names never keep");
        if (codes.find('\t') != std::string::npos) fail("more than one tab");
        if (codes.empty()) fail("the sprite has no codepoints");
        std::string error;
        if (!parseCodepoints(codes, entry.codepoints, error)) fail(error);
        if (!names.insert(entry.name).second) fail("sprite name \"" + entry.name + "\" is already used");
        entries.push_back(std::move(entry));
    }
    // getline stops at the end of the file and on a read error alike; only bad() tells a truncated
    // read from a complete one.
    if (in.bad()) throw std::runtime_error(path + ": read error");
    return entries;
}

std::string formatCodepoints(const std::vector<char32_t>& codepoints) {
    std::ostringstream out;
    for (size_t i = 0; i < codepoints.size(); ++i) {
        if (i) out << ' ';
        // setw holds for one output only, so it is set again for each value. It is a minimum: 23
        // becomes "0023", while 1F600 keeps its five digits.
        out << std::uppercase << std::hex << std::setw(4) << std::setfill('0')
            << static_cast<unsigned long>(codepoints[i]);
    }
    return out.str();
}
