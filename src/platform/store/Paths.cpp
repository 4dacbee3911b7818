/*
 * Turns the command-line options and a snapshot of the process environment into the folders for
 * preferences, private data and packaged resources. currentPathEnvironment takes the snapshot and
 * resolvePaths does the choosing, touching the disk only to see whether an assets folder stands
 * beside the executable. The one-argument form joins the two.
 */
#include "platform/store/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string environmentValue(const char* name) {
    // getenv answers null for an unset variable, which must not reach the std::string constructor;
    // unset and empty both come out empty.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// "data//" becomes "data", while "/" alone is kept because stripping it would leave an empty path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string xdgBase(const std::string& value, const std::string& home, const char* fallback) {
    if (!value.empty() && value.front() == '/') return withoutTrailingSlash(value);
    std::string base = home.empty() ? std::string(".") : withoutTrailingSlash(home);
    return base + "/" + fallback;
}

}  // namespace

PathEnvironment currentPathEnvironment() {
    PathEnvironment env;
    env.home = environmentValue("HOME");
    if (env.home.empty()) {
        // getpwuid answers null when the user has no entry, so both pointers are tested before
        // use.
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) env.home = user->pw_dir;
    }
    env.xdgConfigHome = environmentValue("XDG_CONFIG_HOME");
    env.xdgDataHome = environmentValue("XDG_DATA_HOME");
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    env.executableDir = ec ? std::string(".") : exe.parent_path().string();
    return env;
}

Paths resolvePaths(const PathOptions& options, const PathEnvironment& env) {
    Paths paths;
    if (!options.dataDir.empty()) {
        paths.configDir = paths.dataDir = withoutTrailingSlash(options.dataDir);
    } else {
        paths.configDir = xdgBase(env.xdgConfigHome, env.home, ".config") + "/kindred";
        paths.dataDir = xdgBase(env.xdgDataHome, env.home, ".local/share") + "/kindred";
    }
    if (!options.assetsDir.empty()) {
        paths.assetsRoot = withoutTrailingSlash(options.assetsDir);
    } else {
        std::string beside = env.executableDir + "/assets";
        std::error_code ec;
        // With the executable in /usr/bin, this tries /usr/bin/assets, then settles on
        // /usr/share/kindred without checking that it exists.
        if (fs::is_directory(beside, ec))
            paths.assetsRoot = beside;
        else
            paths.assetsRoot = fs::path(env.executableDir).parent_path().string() + "/share/kindred";
    }
    return paths;
}

Paths resolvePaths(const PathOptions& options) { return resolvePaths(options, currentPathEnvironment()); }

}  // namespace engine
