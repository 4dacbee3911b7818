// The packaged resources: text files below one root folder (the assets).
//
// A resource is named by its path below the root without extension:
// "Languages/values_de" is "Languages/values_de.txt" or, when there is no
// such file, "Languages/values_de.json". The stem must match exactly, so
// "Languages/values" never finds values_de. Texts come byte for byte, less a
// leading UTF-8 byte-order mark. A name that leaves the root ("..", an
// absolute path) finds nothing. Sprites and atlases live elsewhere.
//
// Files are read as files::readText reads them: a FIFO, a device, a folder
// or a file too large where a text should be is never opened for long or
// read; it logs one error line naming it and counts as missing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextResource {
    // Path below the root without extension, e.g. "Levels/easy".
    std::string name;
    std::string text;
};

class Resources {
public:
    // Extensions that make a file a text resource, in lookup order.
    static constexpr std::array<std::string_view, 2> kTextExtensions = {".txt", ".json"};

    explicit Resources(std::string root);

    const std::string& root() const { return root_; }

    // The text named `name`, or nothing when there is none.
    std::optional<std::string> loadText(std::string_view name) const;

    // Every text resource below `folder` ("Levels" or "Levels/"), subfolders
    // included, ordered by byte order of their file paths below `folder`
    // (extension included), so the order never depends on the file system.
    // Files whose name starts with a dot are skipped (editor and temporary files).
    std::vector<TextResource> loadAllTexts(std::string_view folder) const;

private:
    std::string root_;
};

}  // namespace engine
