// kindred-tool: inspects save files, pack files and translation files, and
// checks the game's content. Each sub-command lives in its own file.
#include <algorithm>
#include <cstdio>
#include <exception>

#include "Command.h"
#include "platform/core/Log.h"

namespace tool {
std::vector<CommandInfo>& commands() {
    static std::vector<CommandInfo> list;
    return list;
}
}  // namespace tool

static void printUsage(std::FILE* out) {
    std::fprintf(out, "Usage: kindred-tool COMMAND ...\n\ncommands:\n");
    auto list = tool::commands();
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (auto& c : list) std::fprintf(out, "%s\n", c.usage.c_str());
}

int main(int argc, char** argv) {
    engine::Log::setEcho(false);
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        printUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::string name = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    for (auto& c : tool::commands()) {
        if (c.name != name) continue;
        // A command meets files of any kind; what it did not foresee is still one line and a failure.
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kindred-tool %s: %s\n", name.c_str(), e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "kindred-tool: unknown command '%s'\n", name.c_str());
    printUsage(stderr);
    return 2;
}
