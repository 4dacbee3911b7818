#include "platform/store/Resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/store/Files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Resource names are relative and stay below the root.
bool isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    fs::path path{std::string(name)};
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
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
        if (files::fileExists(path)) return files::readText(path);
    }
    return std::nullopt;
}

std::vector<TextResource> Resources::loadAllTexts(std::string_view folder) const {
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty() && !isSafeName(prefix)) return {};
    fs::path base = prefix.empty() ? fs::path(root_) : fs::path(root_) / prefix;

    std::vector<std::string> relative;  // below `base`, with extension
    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::follow_directory_symlink, ec);
    if (ec) return {};
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        if (path.filename().string().starts_with(".")) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && isTextFile(path)) relative.push_back(fs::relative(path, base).generic_string());
    }
    std::sort(relative.begin(), relative.end());

    std::vector<TextResource> texts;
    for (const std::string& rel : relative) {
        std::optional<std::string> text = files::readText((base / rel).string());
        if (!text) continue;
        std::string name = prefix.empty() ? rel : prefix + "/" + rel;
        name.erase(name.size() - fs::path(rel).extension().string().size());
        texts.push_back({std::move(name), std::move(*text)});
    }
    return texts;
}

}  // namespace engine
