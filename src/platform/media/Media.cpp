/*
 * Finds packaged files below the assets root and turns them into sprites, atlases and clips
 * through the installed renderer and audio device. An atlas loads in two phases: the task started
 * by loadAtlasAsync() reads the JSON index, and perhaps the pixels, into an Index; result() then
 * waits for it and builds the sprites on the caller's thread. A strip atlas makes no page texture:
 * its sprites decode their own piece of the file on demand. Faults met in the task travel as text
 * in Index::error, which result() logs.
 */
#include "platform/media/Media.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/media/OnDemandTexture.h"
#include "platform/media/PngDecoder.h"
#include "platform/store/Files.h"
#include "platform/system/Platform.h"

namespace engine {

namespace {

// Plain pointers that are not owned here: whoever installs a renderer or device must keep it alive
// while it is set.
Renderer* g_renderer = nullptr;
AudioDevice* g_audio = nullptr;
// A local static is built on first use, so the root can be set or read during the start-up of
// other static objects too.
std::string& assetsRootSlot() {
    static std::string root = "assets";
    return root;
}

// Judges the text of the path alone, without asking the file system. A ".." part is refused even
// where the path would stay inside, as in "a/../b".
bool leavesRoot(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return true;
    for (const auto& part : p)
        if (part == "..") return true;
    return false;
}

std::string stemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Whether a packaged file may be handed to a loader that opens it by path
// (the renderer's picture reader, the audio device): a regular file within
// the reader's limit. Anything else there is logged; nothing there is quiet.
bool loadable(const std::string& file, const char* what) {
    files::ReadFailure failure;
    if (files::checkReadable(file, failure)) return true;
    if (failure.fault != files::ReadFault::Missing) Log::error(std::string(what) + " " + failure.text);
    return false;
}

}  // namespace

// What the loading task hands to result(). The task fills it and keeps no reference after
// returning, so the two threads never work on it at the same time.
struct AtlasLoadOperation::Index {
    std::string name;
    int cell = 0;
    struct Entry {
        std::string name;
        PixelRect rect;
        bool valid = false;
        // In a strip: where the picture's own chunk data lies in the file.
        long long at = -1, bytes = 0;
    };
    std::vector<Entry> entries;
    std::string error;  // non-empty: the atlas cannot be made
    // Empty when the picture was not decoded here.
    std::optional<DecodedPicture> picture;
    // A strip of pictures, each decoded when a frame first shows it: the
    // strip's size and the file's, read here instead of any pixels.
    bool strip = false;
    PngSize stripSize;
    long long fileSize = 0;
};

namespace {

// One picture of a strip, read from the file and decoded.
std::optional<DecodedPicture> readStripPicture(const std::string& png, long long at, long long bytes, int width,
                                               PixelRect rect) {
    // The file may have changed since the atlas loaded: a FIFO now would block the frame.
    files::ReadFailure failure;
    if (!files::checkReadable(png, failure)) return std::nullopt;
    std::ifstream in(png, std::ios::binary);
    // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, and `at`
    // points at the data. With at = 41 and bytes = 100 this reads 112 bytes starting at 33.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(bytes) + 12);
    in.seekg(at - 8);
    // A file that has become shorter since the atlas loaded ends here, with no picture.
    if (!in || !in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size())))
        return std::nullopt;
    return decodePngStripChunk(chunk.data(), chunk.size(), width, rect.h, rect.x, rect.w);
}

}  // namespace

void Media::setRenderer(Renderer* renderer) { g_renderer = renderer; }
Renderer* Media::renderer() { return g_renderer; }
void Media::setAudioDevice(AudioDevice* device) { g_audio = device; }
AudioDevice* Media::audio() { return g_audio; }

void Media::setAssetsRoot(const std::string& root) { assetsRootSlot() = root; }
const std::string& Media::assetsRoot() { return assetsRootSlot(); }

// Answers an empty string for a refused path; the callers test for that before they open anything.
std::string Media::packagedFile(const std::string& path) {
    if (path.empty() || leavesRoot(path)) return "";
    return (std::filesystem::path(assetsRoot()) / path).string();
}

SpritePtr Media::loadSprite(const std::string& path) {
    Renderer* r = renderer();
    std::string file = packagedFile(path + ".png");
    if (!r || file.empty() || !loadable(file, "picture")) return nullptr;
    return Sprite::whole(r->loadTexture(file), stemOf(file));
}

std::vector<SpritePtr> Media::loadAllSprites(const std::string& folder) {
    std::vector<SpritePtr> out;
    Renderer* r = renderer();
    if (!r || leavesRoot(folder)) return out;
    std::filesystem::path dir = std::filesystem::path(assetsRoot()) / folder;
    // The error_code overloads report a failure here instead of throwing, so a missing folder
    // simply gives an empty list.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    std::vector<std::string> files;
    // Steps with increment(ec) because ++ would throw. An error ends the walk, and the files found
    // so far are still loaded.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code kindError;
        if (it->is_directory(kindError) || it->path().extension() != ".png") continue;
        if (it->path().filename().string().starts_with(".")) continue;
        files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting by full path gives the same sprite order on each
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        if (loadable(f, "picture"))
            if (SpritePtr s = Sprite::whole(r->loadTexture(f), stemOf(f))) out.push_back(std::move(s));
    return out;
}

std::shared_ptr<AtlasLoadOperation> Media::loadAtlasAsync(const std::string& path) {
    auto op = std::make_shared<AtlasLoadOperation>();
    std::string png = packagedFile(path + ".png");
    std::string json = packagedFile(path + ".json");
    op->pngPath_ = png;
    Renderer* r = renderer();
    // Asked here, on the caller's thread, so that the task carries just a bool and never touches
    // the renderer.
    const bool decode = r && r->needsPixels();
    using Index = AtlasLoadOperation::Index;
    // The lambda copies what it needs and does not refer to the operation. Where there are no
    // threads the task is deferred and runs inside the get() of result(). A launched task is
    // waited for when the last future to it goes away, so dropping the operation early can block.
    op->pending_ =
        std::async(platform::kThreads ? std::launch::async : std::launch::deferred, [png, json, path, decode]() {
            auto index = std::make_shared<Index>();
            if (png.empty()) {
                index->error = "'" + path + "' is not a packaged path";
                return index;
            }
            files::ReadFailure failure;
            std::optional<std::string> text = files::readText(json, failure, files::ReadOptions{});
            if (!text) {
                index->error = failure.fault == files::ReadFault::Missing ? "no index " + json : failure.text;
                return index;
            }
            // With exceptions turned off, malformed text comes back as a discarded value, which
            // the next test catches.
            nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
                index->error = "damaged index " + json;
                return index;
            }
            index->name = doc.value("name", stemOf(png));
            if (doc.contains("cell") && doc["cell"].is_number_integer()) index->cell = doc["cell"].get<int>();
            const auto& list = doc["sprites"];
            // The first entry decides for the whole atlas. In a strip, a later entry without "at"
            // and "bytes" becomes invalid.
            index->strip = !list.empty() && list[0].is_object() && list[0].contains("at");
            for (const auto& e : list) {
                Index::Entry entry;
                bool ok = e.is_object() && e.contains("name") && e["name"].is_string();
                // Once `ok` is false the && skips the lookups, so an entry that is not an object
                // is never searched for keys.
                for (const char* k : {"x", "y", "w", "h"}) ok = ok && e.contains(k) && e[k].is_number_integer();
                if (ok) {
                    entry.name = e["name"].get<std::string>();
                    entry.rect = {e["x"].get<int>(), e["y"].get<int>(), e["w"].get<int>(), e["h"].get<int>()};
                    // The right and bottom limits have to wait for result(), where the picture's
                    // size is known.
                    entry.valid = entry.rect.w > 0 && entry.rect.h > 0 && entry.rect.x >= 0 && entry.rect.y >= 0;
                }
                if (ok && index->strip) {
                    ok = e.contains("at") && e["at"].is_number_integer() && e.contains("bytes") &&
                         e["bytes"].is_number_integer();
                    entry.at = ok ? e["at"].get<long long>() : -1;
                    entry.bytes = ok ? e["bytes"].get<long long>() : 0;
                    entry.valid = entry.valid && ok;
                }
                // Faulty entries are added too, so that positions still match the index file.
                index->entries.push_back(std::move(entry));
            }
            // Whoever reads the picture later gets a regular file of a sane size, never a FIFO or a device.
            if (!files::checkReadable(png, failure)) {
                index->error = failure.fault == files::ReadFault::Missing ? "no picture " + png : failure.text;
                return index;
            }
            if (index->strip) {
                // Enough for the start of a PNG: the 8-byte signature and the 25-byte header chunk
                // that holds the size.
                std::uint8_t head[33];
                std::ifstream file(png, std::ios::binary);
                std::optional<PngSize> size;
                if (file.read(reinterpret_cast<char*>(head), sizeof head)) size = readPngSize(head, sizeof head);
                std::error_code ec;
                auto length = std::filesystem::file_size(png, ec);
                if (!size || ec) {
                    index->error = "cannot read the pictures of " + png;
                    return index;
                }
                index->stripSize = *size;
                index->fileSize = static_cast<long long>(length);
                return index;
            }
            // The decode is most of an atlas's load, so it happens
            // here, off the main thread.
            if (decode) index->picture = decodePngFile(png);
            return index;
        }).share();
    return op;
}

SpriteAtlasPtr AtlasLoadOperation::result() {
    // The outcome is settled by the first call: later ones answer the same atlas, or null again
    // after a failure, without a second attempt or log line.
    if (taken_) return atlas_;
    taken_ = true;
    if (!pending_.valid()) return nullptr;
    // Blocks until the task has finished. Clearing pending_ then leaves `index` as the owner here,
    // so the entries and decoded pixels are freed when this method ends.
    std::shared_ptr<Index> index = pending_.get();
    pending_ = {};
    if (!index->error.empty()) {
        Log::error("sprite atlas: " + index->error);
        return nullptr;
    }
    if (index->strip) {
        std::vector<SpritePtr> sprites;
        sprites.reserve(index->entries.size());
        const PngSize page = index->stripSize;
        for (std::size_t i = 0; i < index->entries.size(); ++i) {
            const Index::Entry& e = index->entries[i];
            // The chunk's length and type come before its data, its checksum after.
            bool inside = e.valid && e.rect.x + e.rect.w <= page.width && e.rect.y + e.rect.h <= page.height &&
                          e.at >= 8 + 25 + 8 && e.bytes >= 0 && e.at + e.bytes + 4 <= index->fileSize;
            // The smallest `at` is 41: 8 bytes of signature, 25 of header chunk, then 8 for this
            // chunk's own length and type. With at = 41 and bytes = 100 the file must have at
            // least 145 bytes, the last 4 for the checksum.
            if (!inside) {
                Log::warning("sprite atlas " + index->name + ": entry " + std::to_string(i) + " skipped");
                // An empty place keeps the sprites after it at their index positions.
                sprites.push_back(nullptr);
                continue;
            }
            auto s = std::make_shared<Sprite>();
            // The closure holds copies of the path and the numbers, because it may run long after
            // the operation and its index are gone.
            s->texture = std::make_shared<OnDemandTexture>(
                e.rect.w, e.rect.h, index->name + "/" + e.name,
                [png = pngPath_, at = e.at, bytes = e.bytes, width = page.width, rect = e.rect] {
                    return readStripPicture(png, at, bytes, width, rect);
                });
            // Starts at 0, 0 because this texture holds the one picture, not the whole strip.
            s->region = {0, 0, e.rect.w, e.rect.h};
            s->name = e.name;
            sprites.push_back(std::move(s));
        }
        atlas_ = std::make_shared<SpriteAtlas>(index->name, index->cell, std::move(sprites));
        return atlas_;
    }
    Renderer* r = Media::renderer();
    // What could not be decoded here (or need not be) is left to the renderer,
    // which reads it itself or reports it.
    TexturePtr texture;
    if (r && index->picture)
        texture = r->createTexture(index->picture->width, index->picture->height, index->picture->rgba.data());
    else if (r)
        texture = r->loadTexture(pngPath_);
    // The texture has its own copy.
    index->picture.reset();
    // Reached without a renderer as well, since no texture was made then.
    if (!texture) {
        Log::error("sprite atlas: cannot load " + pngPath_);
        return nullptr;
    }
    std::vector<SpritePtr> sprites;
    sprites.reserve(index->entries.size());
    for (std::size_t i = 0; i < index->entries.size(); ++i) {
        const Index::Entry& e = index->entries[i];
        // Checked against the real texture: x = 60 with w = 10 ends at 70 and is skipped on a page
        // 64 pixels wide.
        if (!e.valid || e.rect.x + e.rect.w > texture->width() || e.rect.y + e.rect.h > texture->height()) {
            Log::warning("sprite atlas " + index->name + ": entry " + std::to_string(i) + " skipped");
            sprites.push_back(nullptr);
            continue;
        }
        auto s = std::make_shared<Sprite>();
        // The sprites of a page share one texture and differ by region, so the page lives as long
        // as one of them does.
        s->texture = texture;
        s->region = e.rect;
        s->name = e.name;
        sprites.push_back(std::move(s));
    }
    atlas_ = std::make_shared<SpriteAtlas>(index->name, index->cell, std::move(sprites));
    return atlas_;
}

AudioClipPtr Media::loadClip(const std::string& path) {
    AudioDevice* device = audio();
    if (!device) return nullptr;
    for (const char* ext : {".wav", ".ogg"}) {
        std::string file = packagedFile(path + ext);
        // The first loadable file settles the answer: ".ogg" is tried only when there is no
        // loadable ".wav", not when the device fails to read that one.
        if (!file.empty() && loadable(file, "sound")) return device->loadClip(file);
    }
    return nullptr;
}

}  // namespace engine
