// kindred-tool's sub-commands: each file registers its own with KINDRED_TOOL_COMMAND.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tool {

// Runs with the words after the command's name; answers the process exit code.
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandInfo {
    std::string name;   // first word on the command line, e.g. "progress"
    std::string usage;  // one or more lines for --help
    CommandFn run;
};

std::vector<CommandInfo>& commands();

struct Registrar {
    Registrar(std::string name, std::string usage, CommandFn run) {
        commands().push_back({std::move(name), std::move(usage), std::move(run)});
    }
};

}  // namespace tool

#define KINDRED_TOOL_CONCAT2(a, b) a##b
#define KINDRED_TOOL_CONCAT(a, b) KINDRED_TOOL_CONCAT2(a, b)
#define KINDRED_TOOL_COMMAND(name, usage, fn) \
    static ::tool::Registrar KINDRED_TOOL_CONCAT(kindredToolCommand, __LINE__)(name, usage, fn)
