// Text and colour emoji for the SDL renderer: fonts opened per file, style
// and pixel size, and a cache of rendered strings.
//
// Strings are rendered once per colour, anti-aliased (SDL_ttf's Blended
// mode, which is also the only one that keeps the emoji font's colours);
// emoji are rendered once and tinted when drawn. A string not drawn for a while is dropped, so the
// cache holds about what the screen shows. A font file that cannot be found
// below the packaged resources is looked for among the system's fonts under
// the same name; when neither exists the text is measured as an estimate and
// not drawn, with one warning per file.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/media/Font.h"

namespace engine::sdl {

class SdlTextCache {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;  // owned by the cache; null for empty text
        int width = 0, height = 0;       // pixels
    };

    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Width and line height of one line, without rendering it.
    Vec2 measure(const Font& font, float pixelSize, std::string_view utf8);
    // The rendered line in `color`, or a null texture when the font is missing or the text empty.
    const Rendered& text(const Font& font, float pixelSize, std::string_view utf8, SDL_Color color);
    // The emoji at the font's own size, or a null texture.
    const Rendered& emoji(std::string_view utf8);

    // Called once per drawn frame: strings unused for many frames are freed.
    void endFrame();
    std::size_t size() const { return strings_.size(); }

    // Where a font file is opened from: an absolute path as is, else below the
    // packaged resources, else the system's fonts of that name; "" for none.
    static std::string locate(const std::string& file);

private:
    struct FontKey {
        std::string path;
        int size;
        int style;
        friend bool operator<(const FontKey& a, const FontKey& b) {
            return std::tie(a.path, a.size, a.style) < std::tie(b.path, b.size, b.style);
        }
    };
    struct Entry {
        Rendered rendered;
        Vec2 measured;
        bool hasMeasure = false;
        bool renderTried = false;
        long long lastUsed = 0;
    };

    TTF_Font* font(const Font& font, float pixelSize);
    TTF_Font* emojiFont();
    Entry& entry(const std::string& key);
    static std::string keyFor(const Font& font, int size, std::string_view utf8);
    Rendered render(TTF_Font* font, const std::string& utf8, SDL_Color color);

    SDL_Renderer* renderer_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<std::string, std::string> located_;  // font file -> path ("" when missing)
    TTF_Font* emoji_ = nullptr;
    bool emojiTried_ = false;
    std::unordered_map<std::string, Entry> strings_;
    long long frame_ = 0;
};

}  // namespace engine::sdl
