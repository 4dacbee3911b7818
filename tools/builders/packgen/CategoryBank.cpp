/*
 * Reads the sprite list, the categories, and the header and word-card texts of each language from
 * one source directory, and checks them against one another. Cards become integer ids, sprites
 * first and word cards after them, and the relation and overlap tables are indexed by these ids.
 * The order of steps in load matters: ids are final only once the merely avoided names have been
 * dropped, and what follows builds on them. Content mistakes gather in one list and are thrown
 * together at the end, while an unreadable file or broken JSON stops the load at once.
 */
#include "CategoryBank.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "localization/TranslationFile.h"
#include "platform/ui/TextLayout.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, line ends included. A file that does not open throws
// here and does not join the collected faults.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Changes A to Z only. The bytes of multi-byte UTF-8 characters pass through untouched, so "É" and
// "é" stay different.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Looks at the shape alone: "2744" and "1F600" pass, "23" and "1f600" do not.
bool isHexCodepoint(const std::string& s) {
    if (s.size() < 4 || s.size() > 6) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// A sprite name is plain lower-case words: what the card shows when no picture loads.
bool isSpriteName(const std::string& s) {
    if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.find("  ") != std::string::npos) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == ' '; });
}

// The card widget trims a name and drops ".png" before it looks for a picture
// or shows the text; a name that this changes would not show what the bank means.
bool isStableCardName(const std::string& s) {
    if (s.empty() || s.find(".png") != std::string::npos) return false;
    const std::string ws = " \t\r\n\f\v";
    if (ws.find(s.front()) != std::string::npos || ws.find(s.back()) != std::string::npos) return false;
    return s.find('\n') == std::string::npos && s != CategoryBank::kOtherKey;
}

bool isKey(const std::string& s) {
    if (s.empty() || !(s[0] >= 'a' && s[0] <= 'z')) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Names come back in file order, which later fixes the sprites' card ids. A line with a tab still
// contributes its name after a fault, so the checks that follow can go on and report more in the
// same run.
std::vector<std::string> readSprites(const fs::path& path, std::vector<std::string>& faults) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    std::istringstream in(readText(path));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "sprites.txt line " + std::to_string(number) + ": ";
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            faults.push_back(where + "no tab between name and codepoints");
            continue;
        }
        const std::string name = line.substr(0, tab), points = line.substr(tab + 1);
        if (!isSpriteName(name)) faults.push_back(where + "\"" + name + "\" is not a plain lower-case name");
        std::istringstream cps(points);
        std::string cp, rebuilt;
        while (cps >> cp) {
            if (!isHexCodepoint(cp)) faults.push_back(where + "\"" + cp + "\" is not an upper-case hex codepoint");
            rebuilt += (rebuilt.empty() ? "" : " ") + cp;
        }
        // Splitting at whitespace and joining again with single spaces must give back the same
        // text: "2744  FE0F" is rebuilt with one space and so differs, as does a leading or
        // trailing space. The empty test is needed because an empty column would equal its own
        // rebuilt text.
        if (rebuilt.empty() || rebuilt != points)
            faults.push_back(where + "codepoints must be separated by single spaces");
        if (!seen.insert(name).second) faults.push_back(where + "\"" + name + "\" is listed twice");
        names.push_back(name);
    }
    return names;
}

}  // namespace

// One shared family name is enough, so the relation does not carry over: with families {x}, {x, y}
// and {y}, the middle category is related to both others, but those two are not related to each
// other.
bool CategoryBank::sameFamily(int a, int b) const {
    for (const auto& f : categories_[a].family)
        if (inFamily(b, f)) return true;
    return false;
}

bool CategoryBank::inFamily(int category, const std::string& family) const {
    const auto& fam = categories_[category].family;
    return std::find(fam.begin(), fam.end(), family) != fam.end();
}

CategoryBank CategoryBank::load(const fs::path& sourceDir) {
    CategoryBank bank;
    std::vector<std::string> faults;
    const auto sprites = readSprites(sourceDir / "sprites.txt", faults);

    std::map<std::string, int> cardIds;
    // Gives a name the next free id when it is first seen and the same id ever after. emplace
    // leaves an existing entry alone, so the size passed in counts only for a new name: with three
    // cards stored, a new one gets id 3.
    auto cardId = [&](const std::string& name) {
        auto [it, added] = cardIds.emplace(name, static_cast<int>(bank.cards_.size()));
        if (added) bank.cards_.push_back(name);
        return it->second;
    };
    for (const auto& s : sprites) cardId(s);
    // Taken before any category adds names, so ids below this count are the pictures. A sprite
    // listed twice shares one id and is counted once.
    const std::size_t spriteCount = bank.cards_.size();

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(readText(sourceDir / "categories.json"));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("categories.json: ") + e.what());
    }
    // A document without the key, or one that is no object, yields a null value here and fails the
    // array test below.
    const auto& list = doc.contains("categories") ? doc["categories"] : nlohmann::json();
    if (!list.is_array()) throw std::runtime_error("categories.json: no \"categories\" array");

    std::set<std::string> keys;
    for (const auto& entry : list) {
        Category c;
        const std::string where = "category " + (entry.contains("key") && entry["key"].is_string()
                                                     ? "\"" + entry["key"].get<std::string>() + "\": "
                                                     : std::string("without a key: "));
        // A missing field or a wrong type throws from at() or get(); the catch turns that into a
        // fault and skips the category. All fields are read before the first cardId call, so a
        // skipped category leaves no cards behind.
        try {
            c.key = entry.at("key").get<std::string>();
            c.level = entry.at("level").get<int>();
            c.family = entry.at("family").get<std::vector<std::string>>();
            auto names = entry.at("members").get<std::vector<std::string>>();
            auto avoid = entry.at("avoid").get<std::vector<std::string>>();
            std::set<std::string> mem(names.begin(), names.end()), avo(avoid.begin(), avoid.end());
            // A set drops repeats, so seven names with a set of six mean one was repeated.
            if (mem.size() != names.size()) faults.push_back(where + "a member is listed twice");
            if (avo.size() != avoid.size()) faults.push_back(where + "an avoided card is listed twice");
            for (const auto& n : names) {
                if (avo.count(n)) faults.push_back(where + "\"" + n + "\" is both member and avoided");
                if (!isStableCardName(n)) faults.push_back(where + "\"" + n + "\" is not a usable card name");
            }
            for (const auto& n : names) c.members.push_back(cardId(n));
            // Avoided names need no card of their own, but a card that exists must
            // be spelled the same everywhere; unknown names are resolved below.
            for (const auto& n : avoid) c.avoid.push_back(cardId(n));
        } catch (const nlohmann::json::exception& e) {
            faults.push_back(where + e.what());
            continue;
        }
        if (!isKey(c.key) || c.key == kOtherKey)
            faults.push_back(where + "the key must be lower-case snake_case and not \"other\"");
        if (!keys.insert(c.key).second) faults.push_back(where + "the key is used twice");
        if (c.level < 1 || c.level > 3) faults.push_back(where + "level must be 1, 2 or 3");
        if (c.family.empty()) faults.push_back(where + "no family");
        if (c.members.size() < 6) faults.push_back(where + "fewer than six members");
        bank.categories_.push_back(std::move(c));
    }

    // A word card is any non-sprite name that is a member somewhere; names that
    // are only ever avoided are dropped from the card list.
    std::vector<bool> isMember(bank.cards_.size(), false);
    for (const auto& c : bank.categories_)
        for (int m : c.members) isMember[m] = true;
    // Maps old ids to new ones, -1 for a dropped card. With two sprites, an avoided-only name at 2
    // and a member at 3, it becomes {0, 1, -1, 2}. Sprites keep their ids because nothing before
    // them is dropped, so spriteCount stays valid.
    std::vector<int> remap(bank.cards_.size(), -1);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < bank.cards_.size(); ++i)
        if (i < spriteCount || isMember[i]) {
            remap[i] = static_cast<int>(kept.size());
            kept.push_back(bank.cards_[i]);
        }
    bank.cards_ = std::move(kept);
    for (auto& c : bank.categories_) {
        // Each member was marked above and so has a new id; only avoided cards can map to -1, and
        // those are left out.
        for (int& m : c.members) m = remap[m];
        std::vector<int> avoid;
        for (int a : c.avoid)
            if (remap[a] >= 0) avoid.push_back(remap[a]);
        c.avoid = std::move(avoid);
    }
    if (doc.contains("lookalikes")) {
        try {
            for (const auto& pair : doc["lookalikes"].get<std::vector<std::array<std::string, 2>>>()) {
                std::array<int, 2> ids{-1, -1};
                for (int k = 0; k < 2; ++k) {
                    // cardIds still holds the ids from before the renumbering, so names are looked
                    // up in the final card list instead.
                    auto it = std::find(bank.cards_.begin(), bank.cards_.end(), pair[k]);
                    if (it == bank.cards_.end())
                        faults.push_back("lookalikes: \"" + pair[k] + "\" is no card of the bank");
                    else
                        ids[k] = static_cast<int>(it - bank.cards_.begin());
                }
                if (ids[0] == ids[1]) faults.push_back("lookalikes: \"" + pair[0] + "\" paired with itself");
                if (ids[0] >= 0 && ids[1] >= 0 && ids[0] != ids[1]) bank.lookalikes_.push_back(ids);
            }
        } catch (const nlohmann::json::exception& e) {
            faults.push_back(std::string("lookalikes: ") + e.what());
        }
    }
    // Has to wait until the card list has its final size.
    bank.picture_.assign(bank.cards_.size(), false);
    for (std::size_t i = 0; i < spriteCount; ++i) bank.picture_[i] = true;

    // cardId already made exact names unique, so a clash here can only come from letter case.
    std::map<std::string, std::string> byLower;
    for (const auto& n : bank.cards_) {
        auto [it, added] = byLower.emplace(lower(n), n);
        if (!added) faults.push_back("cards \"" + it->second + "\" and \"" + n + "\" differ only in case");
    }

    // One row per category, one column per card. Members are written after avoided cards and would
    // win if a card were both, though that case is already a fault.
    bank.relation_.assign(bank.categories_.size(), std::vector<unsigned char>(bank.cards_.size(), kNone));
    for (std::size_t c = 0; c < bank.categories_.size(); ++c) {
        for (int a : bank.categories_[c].avoid) bank.relation_[c][a] = kAvoid;
        for (int m : bank.categories_[c].members) bank.relation_[c][m] = kMember;
    }
    const std::size_t n = bank.categories_.size();
    // Counts in both directions: members of a that b knows as member or avoided, plus members of b
    // that a knows. A shared member therefore counts twice. One shared member and one member of a
    // that b avoids give 2 + 1 = 3. The table is symmetric, and its diagonal stays 0.
    bank.overlap_.assign(n, std::vector<int>(n, 0));
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            if (a == b) continue;
            for (int m : bank.categories_[a].members)
                if (bank.relation_[b][m] != kNone) ++bank.overlap_[a][b];
            for (int m : bank.categories_[b].members)
                if (bank.relation_[a][m] != kNone) ++bank.overlap_[a][b];
        }

    // Headers are checked both ways: each category needs a text, and each text needs a category. A
    // table that does not parse is one fault and skips its language, which avoids a missing-header
    // fault for every category.
    for (std::size_t lang = 0; lang < kLanguages.size(); ++lang) {
        const std::string file = std::string("headers/") + kLanguages[lang] + ".txt";
        const auto table = TranslationFile::Parse(readText(sourceDir / file));
        if (!table.ok()) {
            faults.push_back(file + ": " + table.error->message);
            continue;
        }
        std::map<std::string, std::string> texts;
        for (const auto& c : bank.categories_) {
            auto it = table.fields.find(c.key);
            if (it == table.fields.end() || it->second.empty()) {
                faults.push_back(file + ": no header for \"" + c.key + "\"");
                continue;
            }
            // Texts compare as read: a soft hyphen shows only where a line breaks.
            const std::string read = engine::withoutSoftHyphens(it->second);
            // The board shows a header reading "other" as the odd-ones-out column.
            if (lower(read) == kOtherKey) faults.push_back(file + ": the header of \"" + c.key + "\" reads \"other\"");
            auto [prev, added] = texts.emplace(read, c.key);
            if (!added)
                faults.push_back(file + ": \"" + prev->second + "\" and \"" + c.key + "\" share the header \"" +
                                 it->second + "\"");
            // Keeps the text as written, soft hyphens included; the stripped form serves the
            // comparisons only.
            bank.headers_[lang][c.key] = it->second;
        }
        for (const auto& [key, text] : table.fields)
            if (!keys.count(key)) faults.push_back(file + ": \"" + key + "\" is no category of the bank");
    }

    // A word card shows its text, so every language needs one; two word cards
    // reading alike in one language could not be told apart on a board.
    for (std::size_t lang = 0; lang < kLanguages.size(); ++lang) {
        const std::string file = std::string("cards/") + kLanguages[lang] + ".txt";
        const auto table = TranslationFile::Parse(readText(sourceDir / file));
        if (!table.ok()) {
            faults.push_back(file + ": " + table.error->message);
            continue;
        }
        std::map<std::string, std::string> texts;
        for (std::size_t card = 0; card < bank.cards_.size(); ++card) {
            // Cards with a picture need no text, and the check after this loop rejects a text
            // given for one.
            if (bank.picture_[card]) continue;
            const std::string& name = bank.cards_[card];
            auto it = table.fields.find(name);
            if (it == table.fields.end() || it->second.empty()) {
                faults.push_back(file + ": no text for the word card \"" + name + "\"");
                continue;
            }
            // Compared without soft hyphens and without regard to ASCII case, so "Bank" and "bank"
            // clash. The header comparison above does tell case apart.
            auto [prev, added] = texts.emplace(lower(engine::withoutSoftHyphens(it->second)), name);
            if (!added)
                faults.push_back(file + ": the word cards \"" + prev->second + "\" and \"" + name + "\" both read \"" +
                                 it->second + "\"");
            bank.cardTexts_[lang][name] = it->second;
        }
        for (const auto& [name, text] : table.fields) {
            auto id = std::find(bank.cards_.begin(), bank.cards_.end(), name);
            // The end test must come first, as the iterator is then used to compute an index into
            // picture_.
            if (id == bank.cards_.end() || bank.picture_[id - bank.cards_.begin()])
                faults.push_back(file + ": \"" + name + "\" is no word card of the bank");
            else if (keys.count(name))
                faults.push_back(file + ": \"" + name + "\" is also a category key, and the two share one table");
        }
    }

    // A bank is returned only when no step recorded a fault; otherwise one exception lists all of
    // them, one to a line.
    if (!faults.empty()) {
        std::string all = "the category bank is not usable:";
        for (const auto& f : faults) all += "\n  " + f;
        throw std::runtime_error(all);
    }
    return bank;
}
