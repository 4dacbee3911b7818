// The picture atlas as the colour rule of the bank reads it (packgen's
// PictureColours): every sprite of the packaged atlas measured from its cell,
// and contact sheets that show a colour category's pictures beside the colours
// the rule named in them, for reviewing the bank and the rule by eye.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "packgen/CategoryBank.h"
#include "platform/media/PngDecoder.h"
#include "packgen/PictureColours.h"

namespace tool {

// The atlas is a strip of pictures, each in a PNG chunk of its own that the
// index locates.
struct AtlasPictures {
    struct Cell {
        int x = 0, w = 0, h = 0;
        long long at = 0, bytes = 0;  // the chunk's data in the file
    };
    std::vector<std::uint8_t> file;  // the strip's PNG file
    int width = 0;                   // the strip's
    std::map<std::string, Cell> cells;
    std::map<std::string, ColourShares> colours;

    // The sprite's picture, straight alpha; none for a damaged chunk.
    std::optional<engine::DecodedPicture> picture(const Cell& cell) const;
};

// The packaged "Atlases/ImgBasePack" strip and index below `root`, every
// picture measured. None, with a line in `faults`, when either file is
// missing or damaged, or a picture does not decode.
std::optional<AtlasPictures> measureAtlas(const std::string& root, std::vector<std::string>& faults);

// Writes DIR/<category>.png for every colour category: its picture members,
// the least coloured first, then the pictures the rule finds unlisted; each
// picture beside the colours the rule named in it (the pixels it left out
// blank). A member the rule faults is framed in red, an unlisted picture in
// yellow. Prints one line per sheet with its pictures in order. False when a
// sheet cannot be written.
bool writeColourSheets(const std::string& dir, const CategoryBank& bank, const AtlasPictures& atlas,
                       const std::vector<ColourFinding>& findings);

}  // namespace tool
