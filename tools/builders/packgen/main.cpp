// packgen: builds the game's level packs (assets/Levels/*.json) from the
// category bank in assets/source, or checks that the shipped ones are what the
// bank gives.
//
//   packgen SOURCE_DIR LEVELS_DIR           write the five pack files
//   packgen --check SOURCE_DIR LEVELS_DIR   exit 1 unless they are up to date
//
// Nothing is written unless every pack keeps every rule of PackRules.h; the
// check reads the files back through the game's own pack reader too.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "CategoryBank.h"
#include "PackFile.h"
#include "PackGenerator.h"
#include "PackPlan.h"
#include "PackRules.h"
#include "levels/LevelsLoader.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are on disk, since main compares the result with the
// generated text byte for byte. A false return means the file could not be opened or the stream
// went bad, and main counts that as a pack out of date.
bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The text goes to a sibling file with ".tmp" added to its name, which is then renamed over the
// target. The old pack therefore stays in place until the new text has been written out.
void writeFile(const fs::path& path, const std::string& text) {
    fs::path temp = path;
    temp += ".tmp";
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

// What the game's reader makes of a pack file must be the pack as generated.
std::vector<std::string> readBackFaults(const CategoryBank& bank, const PackSpec& packDef,
                                        const std::vector<PuzzleLevel>& levels, const std::string& text) {
    std::vector<std::string> faults;
    const LevelPack pack = LevelsLoader::ReadLevelPack(text);
    // Each fault starts with the pack's file name, because main gathers the faults of several
    // packs into one list.
    auto fault = [&](const std::string& f) { faults.push_back(packDef.file + ": " + f); };
    if (pack.name != packDef.name || pack.id != packDef.id || static_cast<int>(pack.difficulty) != packDef.difficulty ||
        pack.imagepack != kImagePack)
        fault("name, id, difficulty or imagepack differ from the plan");
    // The loop below indexes pack.levels by the generated count, so a mismatch has to end the
    // comparison here.
    if (pack.no_levels != static_cast<int>(pack.levels.size()) || pack.levels.size() != levels.size()) {
        fault("no_levels, level count and plan disagree");
        return faults;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& l = pack.levels[i];
        // Ids count from 1, so the level at index 0 must carry id 1 and the one at index 9 id 10.
        // The two size tests also protect the indexing by g further down, which is why a failing
        // level is skipped.
        if (l.id != static_cast<int>(i + 1) || l.rows != 4 || l.columns != 4 || l.headers.size() != 4 ||
            l.solutionColumns.size() != 4) {
            fault("level " + std::to_string(i + 1) + " is not a 4 x 4 board numbered in order");
            continue;
        }
        for (std::size_t g = 0; g < 4; ++g) {
            const Group& group = levels[i].groups[g];
            // Generated groups hold indexes into bank.cards() while the reader gives names, so the
            // indexes are turned into names first. The vectors are compared in order: the same
            // four cards in another order count as a difference.
            std::vector<std::string> names;
            for (int c : group.cards) names.push_back(bank.cards()[c]);
            if (l.headers[g] != headerKey(bank, group) || l.solutionColumns[g].list != names)
                fault("level " + std::to_string(i + 1) + " group " + std::to_string(g + 1) + " reads back differently");
        }
    }
    return faults;
}

int usage() {
    std::fputs("usage: packgen [--check] SOURCE_DIR LEVELS_DIR\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The flag counts only as the first argument. Anywhere else it stays in args as a third entry,
    // and the size test answers with the usage text and exit code 2.
    const bool check = !args.empty() && args[0] == "--check";
    if (check) args.erase(args.begin());
    if (args.size() != 2) return usage();
    const fs::path source = args[0], out = args[1];

    try {
        const CategoryBank bank = CategoryBank::load(source);
        PackGenerator generator(bank);
        // One generator and one usedSets serve all the packs, in gamePacks() order. The loops
        // below rely on that order too: packs[p] belongs to gamePacks()[p].
        std::set<std::vector<std::string>> usedSets;
        std::vector<std::vector<PuzzleLevel>> packs;
        for (const auto& packDef : gamePacks()) packs.push_back(generator.generate(packDef, usedSets));

        std::vector<std::string> faults = gameFaults(bank, packs);
        // Reading back starts only if gameFaults found nothing, and stops after the first pack
        // with faults, though all of that pack's faults are listed.
        for (std::size_t p = 0; p < packs.size() && faults.empty(); ++p) {
            const auto& packDef = gamePacks()[p];
            const std::string text = packText(bank, packDef, packs[p]);
            for (const auto& f : readBackFaults(bank, packDef, packs[p], text)) faults.push_back(f);
        }
        if (!faults.empty()) {
            std::fputs("packgen: the packs break the rules, nothing written:\n", stderr);
            for (const auto& f : faults) std::fprintf(stderr, "  %s\n", f.c_str());
            return 1;
        }

        // Counts faults rather than packs, and only --check raises it: one for a missing or
        // differing file, one for each read-back fault.
        int stale = 0;
        if (!check) fs::create_directories(out);
        for (std::size_t p = 0; p < packs.size(); ++p) {
            const auto& packDef = gamePacks()[p];
            const std::string text = packText(bank, packDef, packs[p]);
            const fs::path path = out / packDef.file;
            if (check) {
                std::string shipped;
                if (!readFile(path, shipped) || shipped != text) {
                    std::fprintf(stderr, "packgen: %s is not what the bank gives\n", path.string().c_str());
                    ++stale;
                    // Skips this pack's statistics but goes on to the next, so one run names every
                    // pack that is out of date.
                    continue;
                }
                for (const auto& f : readBackFaults(bank, packDef, packs[p], shipped)) {
                    std::fprintf(stderr, "packgen: %s\n", f.c_str());
                    ++stale;
                }
            } else {
                writeFile(path, text);
            }
            // Groups with a negative category are the odd-ones-out columns of the report.
            int others = 0;
            for (const auto& l : packs[p])
                for (const auto& g : l.groups) others += g.category < 0 ? 1 : 0;
            const PackMeasures m = measurePack(bank, packs[p]);
            // Shares are fractions, hence the factor of 100: 0.25 prints as 25.0%.
            std::printf(
                "%-7s %3zu levels, %4.1f%% picture cards, %2d odd-ones-out columns, %3d categories, %.2f decoys a "
                "level, %3.0f%% of the levels with one, subtlety %.2f / %.2f / %.2f (first, middle, last ten)\n",
                packDef.name.c_str(), packs[p].size(), 100.0 * pictureShare(bank, packs[p]), others, m.categories,
                m.decoysPerLevel, 100.0 * m.levelsWithDecoy, m.subtlety[0], m.subtlety[1], m.subtlety[2]);
        }
        std::printf("the most repeated group recurs %d times\n", mostRepeatedGroup(bank, packs));
        if (stale) {
            std::fputs("packgen: run `cmake --build build --target packs` and commit assets/Levels\n", stderr);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "packgen: %s\n", e.what());
        return 1;
    }
}
