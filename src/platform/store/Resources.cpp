/*
 * Finds text files below a root folder and reads them, one by name or a whole folder at once.
 * loadText tries each known extension in turn, while loadAllTexts walks the folder tree, sorts the
 * paths it collected and only then reads them. Both read through readResource, so a file that is
 * present but refused is logged the same way. Apart from the root path, an object keeps nothing
 * between calls, so each call looks at the disk anew.
 */
#include "platform/store/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/Files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Resource names are relative and stay below the root.
bool isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    fs::path path{std::string(name)};
    // Whole path parts are compared, so "a/../b" is refused while a name such as "a..b" is
    // allowed.
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

// The text at `path`, or nothing: nothing there is quiet; anything there
// that the reader refuses (a FIFO, a device, a folder, a file too large or
// not readable) is logged, and the resource counts as missing.
std::optional<std::string> readResource(const std::string& path, files::ReadFailure& failure) {
    std::optional<std::string> text = files::readText(path, failure, files::ReadOptions{});
    if (!text && failure.fault != files::ReadFault::Missing)
        Log::error("resource " + failure.text + "; it is read as missing");
    return text;
}

bool isTextFile(const fs::path& path) {
    std::string ext = path.extension().string();
    return std::find(Resources::kTextExtensions.begin(), Resources::kTextExtensions.end(), ext) !=
           Resources::kTextExtensions.end();
}

}  // namespace

Resources::Resources(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::optional<std::string> Resources::loadText(std::string_view name) const {
    if (!isSafeName(name)) return std::nullopt;
    for (std::string_view ext : kTextExtensions) {
        std::string path = root_ + "/" + std::string(name) + std::string(ext);
        files::ReadFailure failure;
        std::optional<std::string> text = readResource(path, failure);
        // Only a missing file leads on to the next extension. If the .txt is there but refused,
        // the answer is nothing, even with a .json beside it.
        if (text || failure.fault != files::ReadFault::Missing) return text;
    }
    return std::nullopt;
}

std::vector<TextResource> Resources::loadAllTexts(std::string_view folder) const {
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty() && !isSafeName(prefix)) return {};
    fs::path base = prefix.empty() ? fs::path(root_) : fs::path(root_) / prefix;

    std::vector<std::string> relative;  // below `base`, with extension
    // Folders already walked, so that a link back up (a loop) is not walked again.
    std::set<std::pair<dev_t, ino_t>> walked;
    struct stat info {};
    // The starting folder is entered first, so a link below it that points back to it is
    // recognised as already walked.
    if (::stat(base.c_str(), &info) == 0) walked.emplace(info.st_dev, info.st_ino);
    std::error_code ec;
    fs::recursive_directory_iterator it(
        base, fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied, ec);
    if (ec) return {};
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // An error in mid-walk ends the search but keeps the files found so far.
        if (ec) break;
        const fs::path& path = it->path();
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            // Device and inode identify a folder whatever path led to it; emplace answers false
            // for a pair already in the set.
            bool fresh = ::stat(path.c_str(), &info) == 0 && walked.emplace(info.st_dev, info.st_ino).second;
            // Keeps the iterator from descending into this folder on its next step.
            if (!fresh || path.filename().string().starts_with(".")) it.disable_recursion_pending();
            continue;
        }
        if (path.filename().string().starts_with(".")) continue;
        if (!isTextFile(path)) continue;
        fs::path rel = path.lexically_relative(base);
        if (!rel.empty()) relative.push_back(rel.generic_string());
    }
    std::sort(relative.begin(), relative.end());

    std::vector<TextResource> texts;
    for (const std::string& rel : relative) {
        files::ReadFailure failure;
        std::optional<std::string> text = readResource((base / rel).string(), failure);
        // One unreadable file is left out without losing the others.
        if (!text) continue;
        std::string name = prefix.empty() ? rel : prefix + "/" + rel;
        // Only the extension's length is cut from the end: "Levels/easy.txt" loses 4 characters
        // and becomes "Levels/easy".
        name.erase(name.size() - fs::path(rel).extension().string().size());
        texts.push_back({std::move(name), std::move(*text)});
    }
    return texts;
}

}  // namespace engine
