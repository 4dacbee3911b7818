// kindred-tool progress: shows a progress file as JSON text and writes one
// from JSON text, so that saves can be inspected and prepared by hand.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "Command.h"
#include "data/ProgressFormat.h"
#include "platform/store/JsonNode.h"

namespace {

// Moves a progress tree between its file and JSON text: dump goes from file to standard output,
// write from standard input to file. progress picks one by its first argument. Both name the
// source of a failure on standard error and return 1, while exceptions of other types pass through
// to the caller.
int dump(const std::string& path) {
    try {
        engine::JsonNode tree = readProgressFile(path);
        std::cout << tree.toJsonText(2) << '\n';
        return 0;
    } catch (const ProgressFormatError& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return 1;
    }
}

int write(const std::string& path) {
    // Reads to end of input, whitespace included, before parsing starts.
    std::string input(std::istreambuf_iterator<char>(std::cin), {});
    try {
        // Parsing comes first, so malformed JSON throws before writeProgressFile is called.
        engine::JsonNode tree = engine::JsonNode::parse(input);
        std::string error;
        // Failure arrives in two ways, a false result with error filled in or a
        // ProgressFormatError caught below.
        if (!writeProgressFile(path, tree, &error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        return 0;
    } catch (const engine::JsonError& e) {
        std::fprintf(stderr, "standard input: %s\n", e.what());
    } catch (const ProgressFormatError& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
    }
    // Both handlers end here.
    return 1;
}

int progress(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
    if (args.size() == 2 && args[0] == "write") return write(args[1]);
    std::fprintf(stderr, "usage: kindred-tool progress dump FILE | progress write FILE\n");
    return 2;
}

}  // namespace

KINDRED_TOOL_COMMAND("progress",
                     "  progress dump FILE  the progress file as JSON text, every value a string\n"
                     "  progress write FILE write a progress file from JSON text on standard input",
                     progress);
