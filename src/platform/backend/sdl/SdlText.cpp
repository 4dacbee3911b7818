/*
 * Turns strings into SDL textures and sizes, remembering each result under a key built from font
 * file, style, pixel size and words. A request looks up its entry first; only on a miss does it
 * find the font file, open the font and measure or render. Failures are remembered like successes,
 * so a missing font costs one search. Each request stamps its entry with the frame counter, which
 * endFrame() advances and compares to drop old entries, so without that call the cache only grows.
 */
#include "platform/backend/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/store/Files.h"

namespace engine::sdl {

namespace {

// A string is kept this many drawn frames after its last use.
constexpr long long kKeepFrames = 600;
// Fonts are opened per pixel size; text that shrinks to fit asks for many.
constexpr std::size_t kMaxFonts = 48;

int pixelSizeOf(float pixelSize) { return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 1024); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts as
// one.
int codePoints(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Tries one well-known folder before walking the whole font tree, which is far slower. Errors go
// to `ec` instead of being thrown, and one during the walk ends it with "".
std::string systemFont(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path noto = fs::path("/usr/share/fonts/truetype/noto") / name;
    if (fs::is_regular_file(noto, ec)) return noto.string();
    for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == name && it->is_regular_file(ec)) return it->path().string();
    return "";
}

}  // namespace

// The renderer must outlive this cache: SDL frees a renderer's textures with it, and the
// destructor destroys them itself.
SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, e] : strings_)
        if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (emoji_) TTF_CloseFont(emoji_);
}

std::string SdlTextCache::locate(const std::string& file) {
    namespace fs = std::filesystem;
    if (file.empty()) return "";
    // The font library opens the file itself: it gets a regular file of a sane size, never a FIFO or a device.
    auto readable = [](const std::string& path) {
        files::ReadFailure failure;
        if (files::checkReadable(path, failure)) return true;
        if (failure.fault != files::ReadFault::Missing) Log::error("text: font " + failure.text);
        return false;
    };
    // An absolute path has no fallback. A relative one that fails below the resources is searched
    // by its last part alone, so "fonts/A.ttf" becomes "A.ttf".
    if (fs::path(file).is_absolute()) return readable(file) ? file : "";
    std::string packaged = Media::packagedFile(file);
    if (!packaged.empty() && readable(packaged)) return packaged;
    return systemFont(fs::path(file).filename().string());
}

// The pointer is borrowed: a later call may close that font to make room, so use it at once and do
// not store it.
TTF_Font* SdlTextCache::font(const Font& f, float pixelSize) {
    std::string file = f.resolvedFile();
    auto found = located_.find(file);
    if (found == located_.end()) {
        std::string path = locate(file);
        if (path.empty()) Log::warning("text: no font file '" + file + "'; its texts are not drawn");
        // An empty path is stored too, which is what keeps the search and its warning to one per
        // file.
        found = located_.emplace(file, path).first;
    }
    if (found->second.empty()) return nullptr;

    int style = TTF_STYLE_NORMAL;
    // The default bold is its own file; any other bold is drawn heavier.
    if (f.isBold() && !f.file.empty()) style |= TTF_STYLE_BOLD;
    if (f.style == Font::Style::Italic || f.style == Font::Style::BoldItalic) style |= TTF_STYLE_ITALIC;
    // Style is set on the open handle itself, so each style needs a handle of its own.
    FontKey key{found->second, pixelSizeOf(pixelSize), style};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    if (fonts_.size() >= kMaxFonts) {
        // Rendered strings do not need their font any more; drop the sizes of this file first.
        auto victim = std::find_if(fonts_.begin(), fonts_.end(), [&](auto& e) { return e.first.path == key.path; });
        // With no font of this file open, the first in key order goes, whichever was used last.
        if (victim == fonts_.end()) victim = fonts_.begin();
        TTF_CloseFont(victim->second);
        fonts_.erase(victim);
    }
    TTF_Font* opened = TTF_OpenFont(key.path.c_str(), key.size);
    if (!opened) {
        Log::warning("text: cannot open font '" + key.path + "': " + TTF_GetError());
        // Marks the file as missing, so later calls at any size return null above without trying
        // to open it again.
        located_[file] = "";
        return nullptr;
    }
    TTF_SetFontStyle(opened, style);
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    fonts_[key] = opened;
    return opened;
}

TTF_Font* SdlTextCache::emojiFont() {
    if (emojiTried_) return emoji_;
    // Set before the attempt, so a failure is also final and is logged once.
    emojiTried_ = true;
    std::string path = locate(Font::kEmojiFile);
    if (path.empty()) {
        Log::warning(std::string("text: no emoji font '") + Font::kEmojiFile + "'; emoji are not drawn");
        return nullptr;
    }
    // A bitmap font's "size" picks a strike; the colour emoji font has one.
    emoji_ = TTF_OpenFont(path.c_str(), 0);
    if (!emoji_) Log::warning("text: cannot open the emoji font '" + path + "': " + TTF_GetError());
    return emoji_;
}

// The zero bytes keep neighbouring parts apart: without the second, size 1 with "23" and size 12
// with "3" would both end in "123".
std::string SdlTextCache::keyFor(const Font& f, int size, std::string_view utf8) {
    std::string key = f.file;
    key += '\0';
    key += static_cast<char>('0' + static_cast<int>(f.style));
    key += std::to_string(size);
    key += '\0';
    key += utf8;
    return key;
}

// Creates the entry when absent. References into an unordered_map survive later insertions, so the
// result holds until endFrame() erases the entry.
SdlTextCache::Entry& SdlTextCache::entry(const std::string& key) {
    Entry& e = strings_[key];
    e.lastUsed = frame_;
    return e;
}

SdlTextCache::Rendered SdlTextCache::render(TTF_Font* f, const std::string& utf8, SDL_Color color) {
    Rendered r;
    if (!f || utf8.empty()) return r;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), color);
    if (!surface) return r;
    r.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size is filled in even when the texture could not be made, so test the texture, not the
    // width, before drawing.
    r.width = surface->w;
    r.height = surface->h;
    SDL_FreeSurface(surface);
    if (r.texture) {
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    }
    return r;
}

Vec2 SdlTextCache::measure(const Font& f, float pixelSize, std::string_view utf8) {
    int size = pixelSizeOf(pixelSize);
    Entry& e = entry(keyFor(f, size, utf8));
    if (e.hasMeasure) return e.measured;
    e.hasMeasure = true;
    TTF_Font* opened = font(f, pixelSize);
    if (!opened) {
        // Assumes half an em per code point and a line of 1.25 em: four letters at size 20 give 40
        // by 25.
        e.measured = {codePoints(utf8) * 0.5f * float(size), 1.25f * float(size)};
        return e.measured;
    }
    int w = 0, h = 0;
    // SDL_ttf wants a zero-terminated string, which a string_view does not promise.
    std::string text(utf8);
    if (!text.empty()) TTF_SizeUTF8(opened, text.c_str(), &w, &h);
    // The height is the font's, not the text's, so an empty line has width 0 but still a full
    // line's height.
    e.measured = {float(w), float(TTF_FontHeight(opened))};
    return e.measured;
}

const SdlTextCache::Rendered& SdlTextCache::text(const Font& f, float pixelSize, std::string_view utf8,
                                                 SDL_Color color) {
    std::string key = keyFor(f, pixelSizeOf(pixelSize), utf8);
    // The colour is part of the key, so the same words in two colours are two textures, both apart
    // from the entry measure() uses.
    key += '\0';
    key.append({char(color.r), char(color.g), char(color.b)});
    Entry& e = entry(key);
    if (!e.renderTried) {
        e.renderTried = true;
        e.rendered = render(font(f, pixelSize), std::string(utf8), color);
    }
    return e.rendered;
}

const SdlTextCache::Rendered& SdlTextCache::emoji(std::string_view utf8) {
    std::string key = "\x01emoji";
    key += utf8;
    Entry& e = entry(key);
    if (!e.renderTried) {
        e.renderTried = true;
        // White leaves a later tint exact, as tinting multiplies the texture's colours.
        e.rendered = render(emojiFont(), std::string(utf8), SDL_Color{255, 255, 255, 255});
    }
    return e.rendered;
}

void SdlTextCache::endFrame() {
    ++frame_;
    // Sweeps once in 60 frames to spare the walk. A string last used at frame 5 survives the sweep
    // at 600 (age 595) and goes at 660 (age 655).
    if (frame_ % 60 != 0) return;
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
