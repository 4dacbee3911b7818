// Builds one language's translation table from its source files: joins them in
// order, byte for byte, and writes the result to every output path.
//
//   kindred-join-translations OUT [OUT...] -- IN [IN...]
//
// A source that does not end with a line break gets one, so its last entry
// never runs into the first entry of the next file. The joined table must read
// without error: a key present in two of the sources fails the build here,
// naming the source file and its line, instead of failing in the game.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "localization/TranslationFile.h"

namespace fs = std::filesystem;

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path& path, const std::string& content) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

int countLines(const std::string& text) {
    int lines = 0;
    for (char ch : text)
        if (ch == '\n') ++lines;
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> outputs, inputs;
    bool afterSeparator = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--" && !afterSeparator) {
            afterSeparator = true;
            continue;
        }
        (afterSeparator ? inputs : outputs).push_back(arg);
    }
    if (outputs.empty() || inputs.empty()) {
        std::fprintf(stderr, "usage: kindred-join-translations OUT [OUT...] -- IN [IN...]\n");
        return 2;
    }

    std::string table;
    std::vector<int> firstLineOf;  // where each input starts in the joined table, 1-based
    for (const std::string& path : inputs) {
        std::string content;
        if (!readFile(path, content)) {
            std::fprintf(stderr, "kindred-join-translations: cannot read %s\n", path.c_str());
            return 1;
        }
        firstLineOf.push_back(countLines(table) + 1);
        table += content;
        if (!content.empty() && content.back() != '\n') table += '\n';
    }

    TranslationFile parsed = TranslationFile::Parse(table);
    if (!parsed.ok()) {
        std::size_t source = 0;
        while (source + 1 < firstLineOf.size() && firstLineOf[source + 1] <= parsed.error->line) ++source;
        int line = parsed.error->line - firstLineOf[source] + 1;
        std::fprintf(stderr, "%s:%d: duplicate key \"%s\" (already defined above or in an earlier file)\n",
                     inputs[source].c_str(), line, parsed.error->key.c_str());
        return 1;
    }

    for (const std::string& out : outputs) {
        if (!writeFile(out, table)) {
            std::fprintf(stderr, "kindred-join-translations: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
