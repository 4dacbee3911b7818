#include "platform/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/backend/sdl/FrameDamage.h"
#include "platform/backend/sdl/SdlTexture.h"
#include "platform/core/Log.h"
#include "platform/media/PngCodec.h"

namespace engine::sdl {

namespace {

Uint8 byteOf(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

int findDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

}  // namespace

// Measured with bench/frame.cpp under Xvfb: the software renderer is ready
// some 75 ms sooner than OpenGL (no GL context to make) and, since only what
// changed is drawn again, a board drag costs it 2-3 ms a frame at 1080 × 1920
// against 4-6 ms for OpenGL, which must draw every frame whole.
// In a browser page the software renderer's picture ignores the device's
// pixel ratio (a quarter of it shows at a ratio of 2), and WebGL is what a
// phone draws fast with.
const char* SdlRenderer::defaultDriver() {
#ifdef __EMSCRIPTEN__
    return "opengles2";
#else
    return "software";
#endif
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, const std::string& driver, std::string& error) {
    // The environment's SDL_RENDER_DRIVER wins over these hints.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen && SDL_strcmp(chosen, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        Log::warning(std::string("renderer '") + (chosen ? chosen : "") + "' failed (" + SDL_GetError() +
                     "); drawing in software");
        renderer = SDL_CreateRenderer(window, findDriver("software"), 0);
    }
    if (!renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), keepsPicture_(false), alive_(std::make_shared<bool>(true)) {
    // The software renderer draws into the window's own pixels, which a
    // present copies out and leaves alone; OpenGL's back buffer is undefined after it.
    SDL_RendererInfo info;
    keepsPicture_ = target_ || (SDL_GetRendererInfo(renderer_, &info) == 0 && SDL_strcmp(info.name, "software") == 0);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    text_ = std::make_unique<SdlTextCache>(renderer_);
    updateOutputSize();
}

SdlRenderer::~SdlRenderer() {
    recording_.clear();
    last_.clear();
    text_.reset();
    for (auto& [r, t] : discs_) SDL_DestroyTexture(t);
    *alive_ = false;
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "";
    return info.name;
}

void SdlRenderer::updateOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        outW_ = w;
        outH_ = h;
    }
}

TexturePtr SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::warning(std::string("renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    TexturePtr t = textureFrom(surface, "pixels");
    SDL_FreeSurface(surface);
    return t;
}

TexturePtr SdlRenderer::loadTexture(const std::string& pngPath) {
    std::string error;
    std::optional<DecodedPicture> picture = readPngFile(pngPath, error);
    if (!picture) {
        Log::warning("renderer: cannot load '" + pngPath + "': " + error);
        return nullptr;
    }
    return createTexture(picture->width, picture->height, picture->rgba.data());
}

TexturePtr SdlRenderer::textureFrom(SDL_Surface* surface, const std::string& what) {
    // SDL converts to the renderer's own format here, once, rather than at every draw.
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        Log::warning("renderer: cannot make a texture of " + what + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, surface->w, surface->h, alive_);
}

SDL_Rect SdlRenderer::toSdlPixels(const Rect& r) const {
    int x0 = int(std::lround(r.x)), x1 = int(std::lround(r.x + r.w));
    int top = int(std::lround(float(outH_) - (r.y + r.h))), bottom = int(std::lround(float(outH_) - r.y));
    return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

void SdlRenderer::setColor(SDL_Texture* texture, Color tint) {
    SDL_SetTextureColorMod(texture, byteOf(tint.r), byteOf(tint.g), byteOf(tint.b));
    SDL_SetTextureAlphaMod(texture, byteOf(tint.a));
}

void SdlRenderer::beginFrame(Color clear) {
    recording_.clear();
    clear_ = clear;
}

void SdlRenderer::drawTexture(const Texture& texture, const PixelRect& source, const Rect& dest, Color tint) {
    auto* t = dynamic_cast<const SdlTexture*>(&texture);
    if (!t || dest.w <= 0 || dest.h <= 0 || tint.a <= 0) return;
    recording_.texture(std::const_pointer_cast<SdlTexture>(t->shared_from_this()), texture, source, dest, tint);
}

void SdlRenderer::fillRect(const Rect& dest, Color color, float cornerRadius) {
    if (dest.w <= 0 || dest.h <= 0 || color.a <= 0) return;
    recording_.fill(dest, color, cornerRadius);
}

void SdlRenderer::drawText(const Font& font, float pixelSize, std::string_view utf8, Vec2 origin, Color color) {
    if (utf8.empty() || color.a <= 0) return;
    recording_.text(font, pixelSize, std::string(utf8), origin, color);
    // The measured box tells which pixels the text covers.
    Vec2 size = text_->measure(font, pixelSize, utf8);
    recording_.commands().back().dest.w = size.x;
    recording_.commands().back().dest.h = size.y;
}

Vec2 SdlRenderer::measureText(const Font& font, float pixelSize, std::string_view utf8) {
    return text_->measure(font, pixelSize, utf8);
}

void SdlRenderer::drawEmoji(std::string_view utf8, const Rect& dest, Color tint) {
    if (utf8.empty() || dest.w <= 0 || dest.h <= 0 || tint.a <= 0) return;
    recording_.emoji(std::string(utf8), dest, tint);
}

void SdlRenderer::applyClip(const Rect* clip) {
    if (clip)
        recording_.pushClip(*clip);
    else
        recording_.popClip();
}

void SdlRenderer::endFrame() {
    updateOutputSize();
    bool full = !keepsPicture_ || framesEnded_ == 0 || outW_ != lastW_ || outH_ != lastH_ || !(clear_ == lastClear_);
    FrameDamage damage;
    if (!full) {
        damage = frameDamage(last_, recording_, 4, [](const DrawCommand& c) {
            // SDL cuts a scaled picture by rounding its source: cut and whole differ.
            if (c.kind == DrawCommand::Kind::Emoji || c.kind == DrawCommand::Kind::NineSlice) return true;
            return c.kind == DrawCommand::Kind::Texture &&
                   (std::abs(c.dest.w - float(c.source.w)) > 0.01f || std::abs(c.dest.h - float(c.source.h)) > 0.01f);
        });
        // Most of the window changed: one plain pass is cheaper than clipped ones.
        full = damage.area() > 0.6f * float(outW_) * float(outH_);
    }
    if (full) {
        draw(recording_, clear_, nullptr);
        SDL_RenderPresent(renderer_);
    } else if (!damage.empty()) {
        for (const Rect& area : damage.rects) draw(recording_, clear_, &area);
        SDL_RenderPresent(renderer_);
    }
    last_ = std::move(recording_);
    recording_.clear();
    lastClear_ = clear_;
    lastW_ = outW_;
    lastH_ = outH_;
    ++framesEnded_;
    text_->endFrame();
}

void SdlRenderer::draw(const DrawList& list, Color clear, const Rect* area) {
    area_ = area;
    executeClip(nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byteOf(clear.r), byteOf(clear.g), byteOf(clear.b), 255);
    if (area) {
        SDL_Rect r = toSdlPixels(*area);
        SDL_RenderFillRect(renderer_, &r);
    } else {
        SDL_RenderClear(renderer_);
    }
    std::vector<Rect> areas = area ? commandAreas(list) : std::vector<Rect>{};
    for (std::size_t i = 0; i < list.commands().size(); ++i) {
        const DrawCommand& c = list.commands()[i];
        bool clip = c.kind == DrawCommand::Kind::PushClip || c.kind == DrawCommand::Kind::PopClip;
        // Calls that cannot touch the area are skipped; clips always count.
        if (area && !clip) {
            Rect hit = areas[i].intersect(*area);
            if (hit.w <= 0 || hit.h <= 0) continue;
        }
        execute(c);
    }
    area_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::execute(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Texture:
            textureNow(*c.texture, c.source, c.dest, c.color);
            break;
        case DrawCommand::Kind::NineSlice:
            // Not recorded by this renderer (nine-slices arrive as their nine
            // pieces), but a list from elsewhere may hold one.
            Renderer::drawNineSlice(*c.texture, c.source, c.border, c.borderScale, c.dest, c.color);
            break;
        case DrawCommand::Kind::Fill:
            fillNow(c.dest, c.color, c.cornerRadius);
            break;
        case DrawCommand::Kind::Text:
            textNow(c.font, c.pixelSize, c.text, {c.dest.x, c.dest.y}, c.color);
            break;
        case DrawCommand::Kind::Emoji:
            emojiNow(c.text, c.dest, c.color);
            break;
        case DrawCommand::Kind::PushClip:
            executeClip(&c.dest);
            break;
        case DrawCommand::Kind::PopClip:
            executeClip(nullptr);
            break;
    }
}

void SdlRenderer::executeClip(const Rect* clip) {
    // While part of a frame is drawn, every clip is cut to that part.
    Rect cut;
    if (area_) {
        cut = clip ? clip->intersect(*area_) : *area_;
        clip = &cut;
    }
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = toSdlPixels(*clip);
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::textureNow(const Texture& texture, const PixelRect& source, const Rect& dest, Color tint) {
    auto* t = dynamic_cast<const SdlTexture*>(&texture);
    if (!t) return;
    SDL_Rect src{source.x, source.y, source.w, source.h};
    // Edges rounded, not origin and size apart: pieces that meet (a
    // nine-slice) stay joined, where SDL's software renderer would leave gaps.
    SDL_Rect dst = toSdlPixels(dest);
    if (dst.w <= 0 || dst.h <= 0) return;
    setColor(t->handle(), tint);
    SDL_RenderCopy(renderer_, t->handle(), &src, &dst);
}

SDL_Texture* SdlRenderer::disc(int radius) {
    if (auto it = discs_.find(radius); it != discs_.end()) return it->second;
    // A white disc, its edge anti-aliased by coverage; its quarters are the corners.
    int size = 2 * radius;
    std::vector<std::uint8_t> pixels(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = float(radius) - (float(x) + 0.5f), dy = float(radius) - (float(y) + 0.5f);
            float coverage = clamp01(float(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f);
            std::uint8_t* p = &pixels[(std::size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = byteOf(coverage);
        }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    discs_[radius] = t;
    return t;
}

void SdlRenderer::fillNow(const Rect& dest, Color color, float cornerRadius) {
    // An opaque fill needs no blending, which the software renderer does pixel by pixel.
    SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, byteOf(color.r), byteOf(color.g), byteOf(color.b), byteOf(color.a));
    SDL_Rect box = toSdlPixels(dest);
    int radius = std::min({int(std::lround(cornerRadius)), box.w / 2, box.h / 2});
    SDL_Texture* corners = radius >= 1 ? disc(radius) : nullptr;
    if (!corners) {
        SDL_RenderFillRect(renderer_, &box);
        return;
    }
    // Whole pixels, so that the corners and the three bands meet without
    // overlapping: a translucent box must not show darker seams.
    int r = radius;
    SDL_Rect bands[3] = {{box.x + r, box.y, box.w - 2 * r, r},
                         {box.x, box.y + r, box.w, box.h - 2 * r},
                         {box.x + r, box.y + box.h - r, box.w - 2 * r, r}};
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
    setColor(corners, color);
    const SDL_Point quarters[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const SDL_Point& q : quarters) {
        SDL_Rect src{q.x * r, q.y * r, r, r};
        SDL_Rect dst{q.x ? box.x + box.w - r : box.x, q.y ? box.y + box.h - r : box.y, r, r};
        SDL_RenderCopy(renderer_, corners, &src, &dst);
    }
}

void SdlRenderer::textNow(const Font& font, float pixelSize, const std::string& utf8, Vec2 origin, Color color) {
    // Strings are rendered in their colour: a tinted copy costs the software renderer far more.
    SDL_Color ink{byteOf(color.r), byteOf(color.g), byteOf(color.b), 255};
    const SdlTextCache::Rendered& r = text_->text(font, pixelSize, utf8, ink);
    if (!r.texture) return;
    // Glyphs on whole pixels stay sharp.
    SDL_Rect d{int(std::lround(origin.x)), int(std::lround(float(outH_) - origin.y)) - r.height, r.width, r.height};
    SDL_SetTextureAlphaMod(r.texture, byteOf(color.a));
    SDL_RenderCopy(renderer_, r.texture, nullptr, &d);
}

void SdlRenderer::emojiNow(const std::string& utf8, const Rect& dest, Color tint) {
    const SdlTextCache::Rendered& r = text_->emoji(utf8);
    if (!r.texture || r.width <= 0 || r.height <= 0) return;
    float scale = std::min(dest.w / float(r.width), dest.h / float(r.height));
    float w = float(r.width) * scale, h = float(r.height) * scale;
    Rect fitted{dest.x + (dest.w - w) / 2, dest.y + (dest.h - h) / 2, w, h};
    SDL_Rect d = toSdlPixels(fitted);
    setColor(r.texture, tint);
    SDL_RenderCopy(renderer_, r.texture, nullptr, &d);
}

void SdlRenderer::repaint() {
    updateOutputSize();
    draw(last_, lastClear_, nullptr);
    SDL_RenderPresent(renderer_);
    lastW_ = outW_;
    lastH_ = outH_;
    if (framesEnded_ == 0) ++framesEnded_;
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (framesEnded_ == 0) return false;
    updateOutputSize();
    draw(last_, lastClear_, nullptr);
    width = outW_;
    height = outH_;
    rgba.assign(std::size_t(width) * height * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        Log::warning(std::string("renderer: cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
