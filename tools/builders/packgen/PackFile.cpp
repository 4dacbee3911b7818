/*
 * Builds the pack's JSON text by joining strings, so keys keep the written order and each group
 * stays on one line. Names, labels and keys pass through the JSON library for quoting; numbers are
 * appended as they are.
 */
#include "PackFile.h"

#include <nlohmann/json.hpp>

namespace {

// Dumping a lone string gives its quotes and escapes, and throws when the text is not valid UTF-8.
std::string quoted(const std::string& s) { return nlohmann::json(s).dump(); }

}  // namespace

std::string packText(const CategoryBank& bank, const PackSpec& packDef, const std::vector<PuzzleLevel>& levels) {
    std::string out = "{\n";
    out += "  \"name\": " + quoted(packDef.name) + ",\n";
    out += "  \"imagepack\": " + quoted(kImagePack) + ",\n";
    out += "  \"id\": " + std::to_string(packDef.id) + ",\n";
    out += "  \"no_levels\": " + std::to_string(levels.size()) + ",\n";
    out += "  \"difficulty\": " + std::to_string(packDef.difficulty) + ",\n";
    out += "  \"levels\": [\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        out += "    {\n";
        out += "      \"id\": " + std::to_string(i + 1) + ",\n";
        out += "      \"label\": " + quoted("Level " + std::to_string(i + 1)) + ",\n";
        out += "      \"columns\": 4,\n";
        out += "      \"rows\": " + std::to_string(level.groups.size()) + ",\n";
        // No comma here: each row below brings its own leading one.
        out += "      \"depends\": 0";
        for (std::size_t g = 0; g < level.groups.size(); ++g) {
            out += ",\n      \"row" + std::to_string(g + 1) + "\": [";
            for (int card : level.groups[g].cards) out += quoted(bank.cards()[card]) + ", ";
            // The header key closes the row, so each card can end with a comma.
            out += quoted(headerKey(bank, level.groups[g])) + "]";
        }
        out += "\n    }";
        out += i + 1 < levels.size() ? ",\n" : "\n";
    }
    out += "  ]\n}\n";
    return out;
}
