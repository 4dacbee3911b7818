// kindred-tool content check [ASSETS]: holds the packaged content to the rules
// the game relies on but never checks while it plays. The pack files and the
// shape of every level, the fairness of every level by the category bank
// (source/ in the assets, the bank the packs are generated from), the
// translation tables against every key the code and the screens ask for (a
// word card's text among them), the picture atlas against the picture
// cards, and the colour categories against the pictures as drawn. Prints a
// short report; exit 1 with one line per fault, naming the
// file, the level and the group.
//
// kindred-tool content cards --lang NAME [ASSETS]: every card the packs deal,
// once, in the order the packs first deal it, as a JSON array of
// {"name", "picture", "text"}: what a player of that language sees.
//
// kindred-tool content colours [--sheets DIR] [ASSETS]: the colour rule's
// findings, and with --sheets a contact sheet per colour category in DIR.
//
// The keys the screens ask for come from the game's own scenes, built
// headless when the tool is built (tools/builders/scenekeys): a label added to
// a screen is checked without a list to keep up to date.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "ContentColours.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "localization/Languages.h"
#include "localization/TranslationFile.h"
#include "packgen/CategoryBank.h"
#include "packgen/PackPlan.h"
#include "packgen/PackRules.h"
#include "platform/store/JsonNode.h"
#include "platform/store/Paths.h"
#include "platform/core/Log.h"
#include "platform/store/Resources.h"
#include "platform/ui/TextLayout.h"
#include "play/PlayRules.h"
#include "puzzle/Level.h"
#include "widgets/UIColumnComplete.h"

namespace fs = std::filesystem;

// What the game's screens ask of the translation tables, as JSON: written at
// build time by kindred-scene-keys.
extern const char* const kSceneKeysJson;

namespace {

constexpr const char* kUsage =
    "  content check [ASSETS]  every rule the game's content must keep (default: the assets beside the tool)\n"
    "  content cards --lang NAME [ASSETS]  every card the packs deal, with the text a player of NAME sees\n"
    "  content colours [--sheets DIR] [ASSETS]  the colour categories' pictures as the colour rule sees them,\n"
    "      with a contact sheet per category in DIR";

constexpr const char* kBankFolder = "source";
constexpr const char* kAtlasIndex = "Atlases/ImgBasePack";
// The easy and medium boards' pre-locked positions must lie outside the last
// two columns, and all of them on a board of at least this many positions.
constexpr long long kLeastLockedBoard = 7;
// The shuffle stops after this many steps; a board must stay far below it.
constexpr long long kCardLimit = Level::kMaxDealIterations;

using Faults = std::vector<std::string>;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * share);
    return text;
}

// Why `root` cannot serve as the assets folder, or "" when it can: it must be
// a folder whose entries can be listed.
std::string unreadableFolder(const std::string& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return root + (ec ? " cannot be read: " + ec.message() : std::string(" is no folder"));
    fs::directory_iterator entries(root, ec);
    if (ec) return root + " cannot be read: " + ec.message();
    return "";
}

// What `read` gives, with each file the resource reader refused and logged
// (a FIFO, a device, a file too large or unreadable) added as a fault: the
// game reads such a file as missing.
template <typename Read>
auto refusedAsFaults(Faults& faults, Read read) {
    engine::LogCapture log;
    auto result = read();
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error) faults.push_back(line.text);
    return result;
}

// The file below the assets that holds a text resource, for naming it in a fault.
std::string resourceFile(const std::string& root, const std::string& name) {
    for (std::string_view ext : engine::Resources::kTextExtensions) {
        std::string file = name + std::string(ext);
        std::error_code ec;
        if (fs::is_regular_file(fs::path(root) / file, ec)) return file;
    }
    return name;
}

struct ShippedPack {
    std::string file;  // below the assets, e.g. "Levels/easy.json"
    LevelPack pack;
};

// The packs as the level loader reads them: every text resource below
// "Levels/", ordered by id with a stable order.
std::vector<ShippedPack> readPacks(const std::string& root, Faults& faults) {
    std::vector<ShippedPack> packs;
    engine::Resources resources(root);
    std::vector<engine::TextResource> texts = resources.loadAllTexts(LevelsLoader::loadPath);
    if (texts.empty()) faults.push_back(std::string(LevelsLoader::loadPath) + ": no pack file");
    for (const engine::TextResource& text : texts) {
        std::string file = resourceFile(root, text.name);
        try {
            packs.push_back({file, LevelsLoader::ReadLevelPack(text.text)});
        } catch (const std::exception& e) {
            faults.push_back(file + ": does not parse, the game skips it: " + e.what());
        }
    }
    std::stable_sort(packs.begin(), packs.end(),
                     [](const ShippedPack& a, const ShippedPack& b) { return a.pack.id < b.pack.id; });
    return packs;
}

// The bank with lookups by card name and category key; none when the assets
// hold no bank or it is not usable (both are faults).
struct Bank {
    CategoryBank bank;
    std::map<std::string, int> cardByName;
    std::map<std::string, int> categoryByKey;
};

std::optional<Bank> readBank(const std::string& root, Faults& faults) {
    const fs::path dir = fs::path(root) / kBankFolder;
    const std::string where = std::string(kBankFolder) + "/categories.json";
    std::error_code ec;
    if (!fs::is_regular_file(dir / "categories.json", ec)) {
        faults.push_back(where + ": no category bank, so the fairness of the levels cannot be checked");
        return std::nullopt;
    }
    try {
        Bank b{CategoryBank::load(dir), {}, {}};
        for (int c = 0; c < b.bank.cardCount(); ++c) b.cardByName.emplace(b.bank.cards()[c], c);
        for (std::size_t k = 0; k < b.bank.categories().size(); ++k)
            b.categoryByKey.emplace(b.bank.categories()[k].key, static_cast<int>(k));
        return b;
    } catch (const std::exception& e) {
        // The bank lists each of its faults on a line of its own.
        std::istringstream lines(e.what());
        std::string line;
        std::getline(lines, line);
        bool listed = false;
        while (std::getline(lines, line)) {
            faults.push_back(std::string(kBankFolder) + "/" + trimmed(line));
            listed = true;
        }
        if (!listed) faults.push_back(where + ": " + line);
        return std::nullopt;
    }
}

// The sprite names of the preloaded atlas's index, or none (a fault).
std::optional<std::set<std::string>> readAtlas(const std::string& root, Faults& faults) {
    engine::Resources resources(root);
    const std::string file = std::string(kAtlasIndex) + ".json";
    std::optional<std::string> text = resources.loadText(kAtlasIndex);
    if (!text) {
        faults.push_back(file + ": missing, so no card shows a picture");
        return std::nullopt;
    }
    try {
        engine::JsonNode index = engine::JsonNode::parse(*text);
        if (!index["sprites"].isArray()) {
            faults.push_back(file + ": no \"sprites\" list");
            return std::nullopt;
        }
        std::set<std::string> names;
        for (const engine::JsonNode& sprite : index["sprites"].children()) names.insert(sprite["name"].textOrEmpty());
        return names;
    } catch (const std::exception& e) {
        faults.push_back(file + ": damaged: " + e.what());
        return std::nullopt;
    }
}

// What the game's scenes ask of the translation tables.
struct SceneKeys {
    std::map<std::string, std::string> languageTags;  // language name -> resource tag
    std::map<std::string, std::string> labels;        // key -> the object of its first label
    std::vector<std::string> difficultyKeys;          // the pack screen's captions, lower-cased
};

// The keys gathered from the scenes when the tool was built.
std::optional<SceneKeys> readSceneKeys(Faults& faults) {
    try {
        const nlohmann::json keys = nlohmann::json::parse(kSceneKeysJson);
        SceneKeys found;
        found.labels = keys.at("labels").get<std::map<std::string, std::string>>();
        found.difficultyKeys = keys.at("difficultyKeys").get<std::vector<std::string>>();
        found.languageTags = keys.at("languageTags").get<std::map<std::string, std::string>>();
        return found;
    } catch (const std::exception& e) {
        faults.push_back(std::string("the keys of the game's screens are damaged in this build: ") + e.what());
        return std::nullopt;
    }
}

struct PackStats {
    int cards = 0;
    int pictures = 0;
    int otherGroups = 0;
};

struct GameStats {
    std::vector<PackStats> packs;
    std::set<std::string> categories;
    // Translation key -> what asks for it, for naming a missing one.
    std::map<std::string, std::string> headerKeys;
    // The cards without a picture: each table must hold their texts.
    std::map<std::string, std::string> wordCards;
};

void checkPackList(const std::vector<ShippedPack>& packs, Faults& faults) {
    for (const ShippedPack& p : packs) {
        const LevelPack& pack = p.pack;
        if (pack.no_levels < 1)
            faults.push_back(p.file + ": offers no level (\"no_levels\" is " + std::to_string(pack.no_levels) + ")");
        if (static_cast<long long>(pack.levels.size()) < pack.no_levels)
            faults.push_back(p.file + ": holds " + std::to_string(pack.levels.size()) +
                             " levels, fewer than its \"no_levels\" " + std::to_string(pack.no_levels));
    }
    for (const MainPack& main : kMainPacks) {
        const int count = main.lastLevel + 1;
        const int difficulty = main.position + 1;
        const std::string role =
            "the " + std::string(main.difficultyWord) + " pack of " + std::to_string(count) + " levels";
        if (main.position >= static_cast<int>(packs.size())) {
            faults.push_back(std::string(LevelsLoader::loadPath) + ": no pack at position " +
                             std::to_string(main.position) + " (" + role + ")");
            continue;
        }
        const ShippedPack& p = packs[main.position];
        const std::string where = p.file + " (position " + std::to_string(main.position) + ", " + role + ")";
        if (static_cast<int>(p.pack.difficulty) != difficulty)
            faults.push_back(where + ": difficulty " + std::to_string(static_cast<int>(p.pack.difficulty)) +
                             " instead of " + std::to_string(difficulty));
        if (static_cast<int>(p.pack.levels.size()) < count)
            faults.push_back(where + ": holds " + std::to_string(p.pack.levels.size()) +
                             " levels; the game finishes it at level " + std::to_string(count));
        if (p.pack.no_levels != count)
            faults.push_back(where + ": \"no_levels\" is " + std::to_string(p.pack.no_levels) + " instead of " +
                             std::to_string(count));
    }
}

std::string groupName(std::size_t g) { return "row" + std::to_string(g + 1); }

// The shape the board, the shuffle and the lock list rely on. False when the
// level is too broken for the card rules to mean anything.
bool checkShape(const std::string& where, const Level& level, Faults& faults) {
    bool sound = true;
    if (level.columns < 2) {
        faults.push_back(where + ": " + std::to_string(level.columns) +
                         " groups (\"rows\"), the board needs at least 2");
        sound = false;
    }
    if (level.rows < 1) {
        faults.push_back(where + ": groups of " + std::to_string(level.rows) + " cards (\"columns\")");
        sound = false;
    }
    for (std::size_t g = 0; g < level.solutionColumns.size(); ++g) {
        const std::string at = where + " " + groupName(g);
        const auto& cards = level.solutionColumns[g].list;
        if (trimmed(level.headers[g]).empty()) {
            faults.push_back(at + ": no header" + std::string(cards.empty() ? " and no card (missing or empty)" : ""));
            sound = false;
        }
        if (static_cast<long long>(cards.size()) != level.rows) {
            faults.push_back(at + ": " + std::to_string(cards.size()) + " cards instead of " +
                             std::to_string(level.rows) + " (\"columns\")");
            sound = false;
        }
        for (const std::string& card : cards)
            if (cleanCardName(card).empty()) {
                faults.push_back(at + ": a card without a name");
                sound = false;
            }
    }
    if (!sound) return false;
    const long long positions = static_cast<long long>(level.rows) * level.columns;
    if (positions >= kCardLimit)
        faults.push_back(where + ": " + std::to_string(positions) + " cards, a board must hold fewer than " +
                         std::to_string(kCardLimit));
    if (level.difficulty == Difficulty::easy || level.difficulty == Difficulty::medium) {
        if (positions < kLeastLockedBoard) {
            faults.push_back(where + ": an easy or medium board of " + std::to_string(positions) +
                             " positions, fewer than " + std::to_string(kLeastLockedBoard));
        } else {
            for (int p : Level::simpleLockedList)
                if (p / level.rows >= level.columns - 2)
                    faults.push_back(where + ": the pre-locked position " + std::to_string(p) + " lies in column " +
                                     std::to_string(p / level.rows + 1) + " of " + std::to_string(level.columns) +
                                     ", one of the last two");
        }
    }
    return true;
}

// No card twice, and the level's one solution by the bank's fairness rule.
// The level as the bank's rules read it, when all its cards and headers are the bank's.
std::optional<PuzzleLevel> checkCards(const std::string& where, const Level& level, const Bank* bank, Faults& faults) {
    std::map<std::string, std::size_t> seen;
    bool twice = false;
    for (std::size_t g = 0; g < level.solutionColumns.size(); ++g)
        for (const std::string& card : level.solutionColumns[g].list) {
            auto [it, added] = seen.emplace(cleanCardName(card), g);
            if (!added) {
                faults.push_back(where + " " + groupName(g) + ": " + quoted(it->first) + " is also a card of " +
                                 groupName(it->second));
                twice = true;
            }
        }
    if (!bank || twice) return std::nullopt;

    std::vector<CardGroup> groups;
    bool known = true;
    for (std::size_t g = 0; g < level.solutionColumns.size(); ++g) {
        const std::string at = where + " " + groupName(g);
        CardGroup group;
        const std::string& header = level.headers[g];
        if (header != kOtherHeader) {
            auto category = bank->categoryByKey.find(header);
            if (category == bank->categoryByKey.end()) {
                faults.push_back(at + ": the header " + quoted(header) + " is no category of the bank");
                known = false;
            } else {
                group.category = category->second;
            }
        }
        // The bank names a card as the player sees it.
        for (const std::string& card : level.solutionColumns[g].list) {
            auto id = bank->cardByName.find(cleanCardName(card));
            if (id == bank->cardByName.end()) {
                faults.push_back(at + ": " + quoted(card) + " is no card of the bank");
                known = false;
            } else {
                group.cards.push_back(id->second);
            }
        }
        groups.push_back(std::move(group));
    }
    if (!known) return std::nullopt;
    for (const std::string& fault : fairnessFaults(bank->bank, groups)) faults.push_back(where + ": " + fault);
    if (groups.size() != 4) return std::nullopt;
    PuzzleLevel puzzle;
    for (std::size_t g = 0; g < 4; ++g) {
        if (groups[g].cards.size() != 4) return std::nullopt;
        puzzle.groups[g].category = groups[g].category;
        std::copy(groups[g].cards.begin(), groups[g].cards.end(), puzzle.groups[g].cards.begin());
    }
    return puzzle;
}

// A level as the player meets it: its groups with their headers, in no order.
using GroupSet = std::vector<std::pair<std::string, std::vector<std::string>>>;

GroupSet groupSet(const Level& level) {
    GroupSet set;
    for (std::size_t g = 0; g < level.solutionColumns.size(); ++g) {
        std::vector<std::string> cards;
        for (const std::string& card : level.solutionColumns[g].list) cards.push_back(cleanCardName(card));
        std::sort(cards.begin(), cards.end());
        set.emplace_back(level.headers[g], std::move(cards));
    }
    std::sort(set.begin(), set.end());
    return set;
}

GameStats checkLevels(const std::vector<ShippedPack>& packs, const Bank* bank, const std::set<std::string>* atlas,
                      Faults& faults) {
    GameStats stats;
    std::map<GroupSet, std::string> seenLevels;
    // A picture card of the bank that the atlas lacks shows its name instead:
    // named once, where it is first dealt.
    std::set<std::string> missingPictures;
    std::vector<std::vector<PuzzleLevel>> game;
    for (const ShippedPack& p : packs) {
        PackStats pack;
        std::vector<PuzzleLevel> puzzles;
        bool complete = true;
        for (const Level& level : p.pack.levels) {
            const std::string where = p.file + " level " + std::to_string(level.id);
            if (!checkShape(where, level, faults)) {
                complete = false;
                continue;
            }
            if (auto puzzle = checkCards(where, level, bank, faults))
                puzzles.push_back(*puzzle);
            else
                complete = false;
            if (auto [it, added] = seenLevels.emplace(groupSet(level), where); !added)
                faults.push_back(where + ": the same groups as " + it->second);
            for (std::size_t g = 0; g < level.solutionColumns.size(); ++g) {
                const std::string& header = level.headers[g];
                if (header == kOtherHeader) {
                    ++pack.otherGroups;
                } else {
                    stats.categories.insert(header);
                    stats.headerKeys.emplace(header, "header of " + where + " " + groupName(g));
                }
                for (const std::string& card : level.solutionColumns[g].list) {
                    ++pack.cards;
                    if (!atlas) continue;
                    const std::string name = cleanCardName(card);
                    if (atlas->count(name)) {
                        ++pack.pictures;
                        continue;
                    }
                    const auto id = bank ? bank->cardByName.find(name) : std::map<std::string, int>::const_iterator();
                    if (!bank || id == bank->cardByName.end() || !bank->bank.isPicture(id->second)) {
                        stats.wordCards.emplace(name, "word card of " + where + " " + groupName(g));
                        continue;
                    }
                    if (missingPictures.insert(name).second)
                        faults.push_back(where + " " + groupName(g) + ": the picture card " + quoted(name) +
                                         " is not in " + kAtlasIndex + ".json");
                }
            }
        }
        if (atlas && pack.cards > 0 && static_cast<double>(pack.pictures) / pack.cards < kMinPictureShare)
            faults.push_back(p.file + ": " + percent(static_cast<double>(pack.pictures) / pack.cards) +
                             " picture cards, fewer than " + percent(kMinPictureShare));
        stats.packs.push_back(pack);
        // The curve of a planned pack: its decoys, its subtlety along the pack,
        // a way in beside a puzzle in every level, as the generator kept them.
        for (const PackSpec& plan : gamePacks())
            if (bank && complete && plan.id == p.pack.id && plan.name == p.pack.name)
                for (const std::string& fault : curveFaults(bank->bank, plan, puzzles))
                    faults.push_back(p.file + ": " + fault);
        game.push_back(std::move(puzzles));
    }
    if (bank)
        if (const int most = mostRepeatedGroup(bank->bank, game); most > kMostGroupRepeats)
            faults.push_back("a group of four cards recurs " + std::to_string(most) + " times in the game, more than " +
                             std::to_string(kMostGroupRepeats));
    return stats;
}

struct TableStats {
    std::string file;
    std::string what;
    std::size_t keys = 0;
};

// Every key the game asks for, in every table the game may load: the six
// languages' and the fallback.
std::vector<TableStats> checkTables(const std::string& root, const SceneKeys& scene,
                                    const std::map<std::string, std::string>& headerKeys,
                                    const std::map<std::string, std::string>& wordCards,
                                    const std::vector<ShippedPack>& packs, Faults& faults) {
    std::map<std::string, std::string> asked = headerKeys;
    asked.insert(wordCards.begin(), wordCards.end());
    for (const auto& [key, object] : scene.labels) asked.emplace(key, "label " + object);
    for (const ShippedPack& p : packs) asked.emplace(LowerCased(p.pack.name), "name of the pack " + p.file);
    for (const std::string& key : scene.difficultyKeys) asked.emplace(key, "difficulty caption of the pack screen");
    asked.emplace(kOtherColumnKey, "header of an \"other\" column");
    asked.emplace(kHintAloneKey, "hint panel");
    for (const char* key : UIColumnComplete::kPraiseKeys) asked.emplace(key, "praise of a solved column");
    for (WinKind kind : {WinKind::level, WinKind::pack, WinKind::game}) {
        WinMessageKeys keys = winMessageKeys(kind);
        asked.emplace(keys.title, "victory panel");
        asked.emplace(keys.body, "victory panel");
    }
    const std::vector<std::pair<std::string, std::string>> placeholders = {
        {winMessageKeys(WinKind::level).body, "%levelnumber%"}, {winMessageKeys(WinKind::pack).body, "%levelpack%"}};

    struct Table {
        std::string file;
        std::string what;
        TranslationFile parsed;
    };
    std::vector<std::pair<std::string, std::string>> resources;  // resource, what it is
    for (int i = 0; i <= static_cast<int>(Languages::Portuguese); ++i) {
        const std::string language = LanguageName(static_cast<Languages>(i));
        auto tag = scene.languageTags.find(language);
        if (tag == scene.languageTags.end()) {
            faults.push_back("the language manager has no tag for " + language);
            continue;
        }
        resources.emplace_back(LanguageManager::kResourcePrefix + tag->second, language);
    }
    resources.emplace_back(LanguageManager::kFallbackResource, "the fallback");

    engine::Resources store(root);
    std::vector<Table> tables;
    for (const auto& [resource, what] : resources) {
        std::optional<std::string> text = store.loadText(resource);
        if (!text) {
            faults.push_back(resource + ".txt: missing (" + what + ")");
            continue;
        }
        Table table{resourceFile(root, resource), what, TranslationFile::Parse(*text)};
        if (!table.parsed.ok()) faults.push_back(table.file + ": " + table.parsed.error->message);
        tables.push_back(std::move(table));
    }

    std::vector<TableStats> stats;
    for (const Table& table : tables) {
        const auto& fields = table.parsed.fields;
        stats.push_back({table.file, table.what, fields.size()});
        for (const auto& [key, who] : asked) {
            auto it = fields.find(key);
            if (it == fields.end())
                faults.push_back(table.file + ": no key " + quoted(key) + " (" + who + ")");
            else if (trimmed(it->second).empty())
                faults.push_back(table.file + ": the text of " + quoted(key) + " is empty (" + who + ")");
        }
        // The board shows a header that reads "other" as the odd-ones-out column.
        for (const auto& entry : headerKeys) {
            auto it = fields.find(entry.first);
            if (it != fields.end() && trimmed(it->second) == kOtherHeader)
                faults.push_back(table.file + ": the header " + quoted(entry.first) + " reads " + quoted(kOtherHeader));
        }
        for (const auto& [key, token] : placeholders) {
            auto it = fields.find(key);
            if (it != fields.end() && it->second.find(token) == std::string::npos)
                faults.push_back(table.file + ": the text of " + quoted(key) + " lacks " + token);
        }
    }

    // A key that one language lacks makes that language's lookup throw. A
    // table that stopped at a repeated key is incomplete; it is named above.
    const Table* reference = nullptr;
    for (const Table& table : tables)
        if (table.parsed.ok()) {
            reference = &table;
            break;
        }
    if (reference) {
        for (const Table& table : tables) {
            if (&table == reference || !table.parsed.ok()) continue;
            for (const auto& entry : reference->parsed.fields)
                if (!table.parsed.fields.count(entry.first) && !asked.count(entry.first))
                    faults.push_back(table.file + ": lacks " + quoted(entry.first) + ", which " + reference->file +
                                     " has");
            for (const auto& entry : table.parsed.fields)
                if (!reference->parsed.fields.count(entry.first))
                    faults.push_back(table.file + ": has " + quoted(entry.first) + ", which " + reference->file +
                                     " lacks");
        }
    }
    return stats;
}

void printReport(const std::string& root, const std::vector<ShippedPack>& packs, const GameStats& stats,
                 const Bank* bank, const std::set<std::string>* atlas, const std::vector<TableStats>& tables,
                 const SceneKeys* scene) {
    std::printf("content of %s\n", root.c_str());
    std::printf("  packs: %zu\n", packs.size());
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const LevelPack& pack = packs[i].pack;
        std::string pictures = "-";
        if (i < stats.packs.size() && stats.packs[i].cards > 0 && atlas)
            pictures = percent(static_cast<double>(stats.packs[i].pictures) / stats.packs[i].cards);
        const int others = i < stats.packs.size() ? stats.packs[i].otherGroups : 0;
        std::printf(
            "    %zu  %-18s %-8s id %d, difficulty %d, %3zu levels (offers %d), %s picture cards, %d \"other\" "
            "groups\n",
            i, packs[i].file.c_str(), pack.name.c_str(), pack.id, static_cast<int>(pack.difficulty), pack.levels.size(),
            pack.no_levels, pictures.c_str(), others);
    }
    if (bank)
        std::printf("  categories used: %zu of the bank's %zu\n", stats.categories.size(),
                    bank->bank.categories().size());
    else
        std::printf("  categories used: %zu (no bank)\n", stats.categories.size());
    if (atlas) std::printf("  atlas: %zu sprites\n", atlas->size());
    if (scene) std::printf("  screen labels: %zu keys\n", scene->labels.size());
    std::printf("  translation tables: %zu\n", tables.size());
    for (const TableStats& t : tables) std::printf("    %-28s %4zu keys, %s\n", t.file.c_str(), t.keys, t.what.c_str());
}

// The colour categories against the pictures as drawn; answers how many
// picture members it judged.
std::size_t checkColours(const std::string& root, const CategoryBank& bank, Faults& faults) {
    const std::optional<tool::AtlasPictures> atlas = tool::measureAtlas(root, faults);
    if (!atlas) return 0;
    for (const ColourFinding& finding : colourFindings(bank, atlas->colours))
        faults.push_back(std::string(kBankFolder) + "/categories.json: " + finding.message());
    return colourPictureMembers(bank, atlas->colours);
}

int checkContent(const std::string& root) {
    if (std::string why = unreadableFolder(root); !why.empty()) {
        std::fprintf(stderr, "content check: %s\n", why.c_str());
        return 1;
    }
    Faults faults;
    const std::vector<ShippedPack> packs = refusedAsFaults(faults, [&] { return readPacks(root, faults); });
    checkPackList(packs, faults);
    const std::optional<Bank> bank = readBank(root, faults);
    const std::optional<std::set<std::string>> atlas = refusedAsFaults(faults, [&] { return readAtlas(root, faults); });
    const GameStats stats = checkLevels(packs, bank ? &*bank : nullptr, atlas ? &*atlas : nullptr, faults);
    std::size_t colourMembers = 0;
    if (bank) colourMembers = checkColours(root, bank->bank, faults);
    const std::optional<SceneKeys> scene = readSceneKeys(faults);
    std::vector<TableStats> tables;
    if (scene) tables = checkTables(root, *scene, stats.headerKeys, stats.wordCards, packs, faults);

    printReport(root, packs, stats, bank ? &*bank : nullptr, atlas ? &*atlas : nullptr, tables,
                scene ? &*scene : nullptr);
    std::printf("  colour categories: %zu picture members judged by their pictures\n", colourMembers);
    if (faults.empty()) {
        std::printf("content check: every rule holds\n");
        return 0;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "content check: %zu fault%s\n", faults.size(), faults.size() == 1 ? "" : "s");
    for (const std::string& fault : faults) std::fprintf(stderr, "  %s\n", fault.c_str());
    return 1;
}

int listCards(const std::string& language, const std::string& root) {
    Faults faults;
    const std::optional<SceneKeys> scene = readSceneKeys(faults);
    if (!scene) {
        std::fprintf(stderr, "content cards: %s\n", faults.front().c_str());
        return 1;
    }
    auto tag = scene->languageTags.find(language);
    if (tag == scene->languageTags.end()) {
        std::fprintf(stderr, "content cards: %s is none of the game's languages\n", language.c_str());
        return 2;
    }
    if (std::string why = unreadableFolder(root); !why.empty()) {
        std::fprintf(stderr, "content cards: %s\n", why.c_str());
        return 1;
    }
    const std::vector<ShippedPack> packs = refusedAsFaults(faults, [&] { return readPacks(root, faults); });
    const std::optional<std::set<std::string>> atlas = refusedAsFaults(faults, [&] { return readAtlas(root, faults); });
    const std::string resource = LanguageManager::kResourcePrefix + tag->second;
    const std::optional<std::string> text =
        refusedAsFaults(faults, [&] { return engine::Resources(root).loadText(resource); });
    if (!text) faults.push_back(resource + ".txt: missing");
    if (!faults.empty()) {
        for (const std::string& fault : faults) std::fprintf(stderr, "content cards: %s\n", fault.c_str());
        return 1;
    }
    // A table cut short by a repeated key still answers the keys before it, as in the game.
    const TranslationFile table = TranslationFile::Parse(*text);
    std::set<std::string> listed;
    std::string out = "[";
    for (const ShippedPack& p : packs)
        for (const Level& level : p.pack.levels)
            for (const Column& group : level.solutionColumns)
                for (const std::string& card : group.list) {
                    const std::string name = cleanCardName(card);
                    if (!listed.insert(name).second) continue;
                    const bool picture = atlas->count(name) != 0;
                    // As the player reads it on one line: a soft hyphen shows only where the
                    // card's width breaks the word, which depends on the window.
                    const std::string text = engine::withoutSoftHyphens(cardWord(name, picture, table.fields));
                    nlohmann::json entry = {{"name", name}, {"picture", picture}, {"text", text}};
                    out += (listed.size() == 1 ? "\n  " : ",\n  ") + entry.dump();
                }
    out += listed.empty() ? "]\n" : "\n]\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}

int showColours(const std::string& sheets, const std::string& root) {
    Faults faults;
    const std::optional<Bank> bank = readBank(root, faults);
    const std::optional<tool::AtlasPictures> atlas = tool::measureAtlas(root, faults);
    if (!bank || !atlas) {
        for (const std::string& fault : faults) std::fprintf(stderr, "content colours: %s\n", fault.c_str());
        return 1;
    }
    const std::vector<ColourFinding> findings = colourFindings(bank->bank, atlas->colours);
    for (const ColourFinding& finding : findings) std::printf("%s\n", finding.message().c_str());
    std::printf("%zu picture members of colour categories, %zu findings\n",
                colourPictureMembers(bank->bank, atlas->colours), findings.size());
    if (!sheets.empty() && !tool::writeColourSheets(sheets, bank->bank, *atlas, findings)) return 1;
    return 0;
}

int contentCommand(const std::vector<std::string>& args) {
    const std::string defaultRoot = engine::resolvePaths({}).assetsRoot;
    if (!args.empty() && args[0] == "check" && args.size() <= 2)
        return checkContent(args.size() == 2 ? args[1] : defaultRoot);
    if (args.size() >= 3 && args.size() <= 4 && args[0] == "cards" && args[1] == "--lang")
        return listCards(args[2], args.size() == 4 ? args[3] : defaultRoot);
    if (!args.empty() && args[0] == "colours") {
        const bool sheets = args.size() >= 3 && args[1] == "--sheets";
        const std::size_t rest = sheets ? 3 : 1;
        if (args.size() <= rest + 1)
            return showColours(sheets ? args[2] : "", args.size() == rest + 1 ? args[rest] : defaultRoot);
    }
    std::fprintf(stderr, "usage:\n%s\n", kUsage);
    return 2;
}

}  // namespace

KINDRED_TOOL_COMMAND("content", kUsage, contentCommand);
