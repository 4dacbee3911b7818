// Builds the picture atlas and the app icon from the colour emoji font.
//
//   kindred-atlas atlas SPRITE_LIST FONT OUT_DIR   writes OUT_DIR/ImgBasePack.png (a strip) and .json
//   kindred-atlas icon FONT OUT_PNG                writes the 256 x 256 app icon
//   kindred-atlas icons FONT OUT_DIR NAME          writes the icon at every size a desktop
//                                                  asks for, as OUT_DIR/NxN/apps/NAME.png
//
// Any sprite the font cannot draw fails the build, naming the sprite and its
// line in the list, so a card never silently loses its picture.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Atlas.h"
#include "EmojiFont.h"
#include "Icon.h"
#include "Image.h"
#include "SpriteList.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error(temp.string() + ": write error");
    }
    fs::rename(temp, path, ec);
    if (ec) throw std::runtime_error(path.string() + ": " + ec.message());
}

int usage() {
    std::fputs(
        "usage: kindred-atlas atlas SPRITE_LIST FONT OUT_DIR\n"
        "       kindred-atlas icon FONT OUT_PNG\n"
        "       kindred-atlas icons FONT OUT_DIR NAME\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    try {
        if (command == "atlas" && argc == 5) {
            auto started = std::chrono::steady_clock::now();
            std::string listPath = argv[2];
            std::vector<SpriteEntry> sprites = readSpriteList(listPath);
            EmojiFont font(argv[3]);
            AtlasOptions options;
            Atlas atlas = buildAtlas(sprites, font, options, listPath);
            fs::path out = argv[4];
            std::vector<PngChunkSpan> spans = writePngStrip(atlas.pictures, (out / (options.name + ".png")).string());
            writeText(out / (options.name + ".json"), atlasIndexJson(sprites, atlas, options, spans));
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            std::printf("%s: %zu sprites of %d x %d pixels (%lld ms)\n", options.name.c_str(), sprites.size(),
                        options.cell, options.cell, static_cast<long long>(ms.count()));
            return 0;
        }
        if (command == "icon" && argc == 4) {
            EmojiFont font(argv[2]);
            writePng(makeIcon(font, 256), argv[3]);
            return 0;
        }
        if (command == "icons" && argc == 5) {
            // The emoji are bitmaps, so there is no scalable icon: every size
            // is drawn on its own, never scaled from another.
            EmojiFont font(argv[2]);
            for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
                fs::path dir = fs::path(argv[3]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
                fs::create_directories(dir);
                writePng(makeIcon(font, size), (dir / (std::string(argv[4]) + ".png")).string());
            }
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kindred-atlas: %s\n", e.what());
        return 1;
    }
    return usage();
}
