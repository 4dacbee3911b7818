#include "platform/backend/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/SdlTexture.h"
#include "platform/core/Log.h"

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

const char* SdlRenderer::defaultDriver() { return "software"; }

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, const std::string& driver,
                                                    std::string& error) {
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
    : renderer_(renderer), target_(target), alive_(std::make_shared<bool>(true)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    text_ = std::make_unique<SdlTextCache>(renderer_);
    updateOutputSize();
}

SdlRenderer::~SdlRenderer() {
    recording_.clear();
    last_.clear();
    text_.reset();
    for (auto& [r, t] : corners_) SDL_DestroyTexture(t);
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
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::warning(std::string("renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, width, height, alive_);
}

TexturePtr SdlRenderer::loadTexture(const std::string& pngPath) {
    SDL_Surface* surface = IMG_Load(pngPath.c_str());
    if (!surface) {
        Log::warning("renderer: cannot load '" + pngPath + "': " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) {
        Log::warning("renderer: cannot make a texture of '" + pngPath + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, w, h, alive_);
}

SDL_FRect SdlRenderer::toSdl(const Rect& r) const {
    return {r.x, float(outH_) - (r.y + r.h), r.w, r.h};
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
    updateOutputSize();
    recording_.clear();
    clear_ = clear;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, byteOf(clear.r), byteOf(clear.g), byteOf(clear.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    SDL_RenderPresent(renderer_);
    last_ = std::move(recording_);
    recording_.clear();
    lastClear_ = clear_;
    ++framesEnded_;
    text_->endFrame();
}

void SdlRenderer::drawTexture(const Texture& texture, const PixelRect& source, const Rect& dest, Color tint) {
    auto* t = dynamic_cast<const SdlTexture*>(&texture);
    if (!t || dest.w <= 0 || dest.h <= 0 || tint.a <= 0) return;
    if (!replaying_)
        recording_.texture(std::const_pointer_cast<SdlTexture>(t->shared_from_this()), texture, source, dest, tint);
    SDL_Rect src{source.x, source.y, source.w, source.h};
    SDL_FRect dst = toSdl(dest);
    setColor(t->handle(), tint);
    SDL_RenderCopyF(renderer_, t->handle(), &src, &dst);
}

SDL_Texture* SdlRenderer::corner(int radius) {
    if (auto it = corners_.find(radius); it != corners_.end()) return it->second;
    // The top-left quarter of a disc, white, its edge anti-aliased by coverage.
    std::vector<std::uint8_t> pixels(std::size_t(radius) * radius * 4);
    for (int y = 0; y < radius; ++y) {
        for (int x = 0; x < radius; ++x) {
            float dx = float(radius) - (float(x) + 0.5f), dy = float(radius) - (float(y) + 0.5f);
            float coverage = clamp01(float(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f);
            std::uint8_t* p = &pixels[(std::size_t(y) * radius + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = byteOf(coverage);
        }
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, radius, radius);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), radius * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    corners_[radius] = t;
    return t;
}

void SdlRenderer::fillRect(const Rect& dest, Color color, float cornerRadius) {
    if (dest.w <= 0 || dest.h <= 0 || color.a <= 0) return;
    if (!replaying_) recording_.fill(dest, color, cornerRadius);
    SDL_SetRenderDrawColor(renderer_, byteOf(color.r), byteOf(color.g), byteOf(color.b), byteOf(color.a));
    SDL_Rect box = toSdlPixels(dest);
    int radius = std::min({int(std::lround(cornerRadius)), box.w / 2, box.h / 2});
    SDL_Texture* disc = radius >= 1 ? corner(radius) : nullptr;
    if (!disc) {
        SDL_FRect f = toSdl(dest);
        SDL_RenderFillRectF(renderer_, &f);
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
    setColor(disc, color);
    struct Corner {
        int x, y;
        SDL_RendererFlip flip;
    };
    const Corner corners[4] = {
        {box.x, box.y, SDL_FLIP_NONE},
        {box.x + box.w - r, box.y, SDL_FLIP_HORIZONTAL},
        {box.x, box.y + box.h - r, SDL_FLIP_VERTICAL},
        {box.x + box.w - r, box.y + box.h - r, SDL_RendererFlip(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)},
    };
    for (const Corner& c : corners) {
        SDL_Rect d{c.x, c.y, r, r};
        SDL_RenderCopyEx(renderer_, disc, nullptr, &d, 0, nullptr, c.flip);
    }
}

void SdlRenderer::drawText(const Font& font, float pixelSize, std::string_view utf8, Vec2 origin, Color color) {
    if (utf8.empty() || color.a <= 0) return;
    if (!replaying_) recording_.text(font, pixelSize, std::string(utf8), origin, color);
    const SdlTextCache::Rendered& r = text_->text(font, pixelSize, utf8);
    if (!r.texture) return;
    // Glyphs on whole pixels stay sharp.
    SDL_Rect d{int(std::lround(origin.x)), int(std::lround(float(outH_) - origin.y)) - r.height, r.width, r.height};
    setColor(r.texture, color);
    SDL_RenderCopy(renderer_, r.texture, nullptr, &d);
}

Vec2 SdlRenderer::measureText(const Font& font, float pixelSize, std::string_view utf8) {
    return text_->measure(font, pixelSize, utf8);
}

void SdlRenderer::drawEmoji(std::string_view utf8, const Rect& dest, Color tint) {
    if (utf8.empty() || dest.w <= 0 || dest.h <= 0 || tint.a <= 0) return;
    if (!replaying_) recording_.emoji(std::string(utf8), dest, tint);
    const SdlTextCache::Rendered& r = text_->emoji(utf8);
    if (!r.texture || r.width <= 0 || r.height <= 0) return;
    float scale = std::min(dest.w / float(r.width), dest.h / float(r.height));
    float w = float(r.width) * scale, h = float(r.height) * scale;
    Rect fitted{dest.x + (dest.w - w) / 2, dest.y + (dest.h - h) / 2, w, h};
    SDL_FRect d = toSdl(fitted);
    setColor(r.texture, tint);
    SDL_RenderCopyF(renderer_, r.texture, nullptr, &d);
}

void SdlRenderer::applyClip(const Rect* clip) {
    if (!replaying_) {
        if (clip)
            recording_.pushClip(*clip);
        else
            recording_.popClip();
    }
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = toSdlPixels(*clip);
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::drawRecorded(const DrawList& list, Color clear) {
    // The recorded clips say which clip was in force, not how it was pushed.
    replaying_ = true;
    updateOutputSize();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, byteOf(clear.r), byteOf(clear.g), byteOf(clear.b), 255);
    SDL_RenderClear(renderer_);
    for (const DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::Texture: drawTexture(*c.texture, c.source, c.dest, c.color); break;
            case DrawCommand::Kind::NineSlice:
                Renderer::drawNineSlice(*c.texture, c.source, c.border, c.borderScale, c.dest, c.color);
                break;
            case DrawCommand::Kind::Fill: fillRect(c.dest, c.color, c.cornerRadius); break;
            case DrawCommand::Kind::Text: drawText(c.font, c.pixelSize, c.text, {c.dest.x, c.dest.y}, c.color); break;
            case DrawCommand::Kind::Emoji: drawEmoji(c.text, c.dest, c.color); break;
            case DrawCommand::Kind::PushClip: applyClip(&c.dest); break;
            case DrawCommand::Kind::PopClip: applyClip(nullptr); break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    replaying_ = false;
}

void SdlRenderer::repaint() {
    drawRecorded(last_, lastClear_);
    SDL_RenderPresent(renderer_);
    if (framesEnded_ == 0) ++framesEnded_;
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (framesEnded_ == 0) return false;
    drawRecorded(last_, lastClear_);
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
