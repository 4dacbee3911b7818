// How the build tools write a generated file: the whole contents at once,
// into a temporary beside it and then renamed over it, so that a tool stopped
// half-way never leaves a half-written asset for the next build to trust.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace builders {

inline void replaceFile(const std::string& path, std::string_view bytes) {
    std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error(temp + ": write error");
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) throw std::runtime_error(path + ": " + ec.message());
}

}  // namespace builders
