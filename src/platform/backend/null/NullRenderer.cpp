/*
 * Records draw calls in a DrawList instead of drawing them. beginFrame() empties the current list,
 * the draw methods append to it, and endFrame() makes it the last frame, which is what readers see
 * between frames. Text gets fixed metrics and textures carry only a size, so results don't depend
 * on fonts or image decoding.
 */
#include "platform/backend/null/NullRenderer.h"

#include <array>
#include <fstream>

namespace engine {

namespace {

int codePoints(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Width and height from a PNG's header chunk; false for anything that is not a PNG.
bool pngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the sizes: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width and height.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != sig[i]) return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    auto be = [&](int at) {
        // PNG stores numbers high byte first: 00 00 01 00 is 256.
        return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]);
    };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0;
}

}  // namespace

TexturePtr NullRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    return std::make_shared<NullTexture>(width, height, "");
}

TexturePtr NullRenderer::loadTexture(const std::string& pngPath) {
    int w = 0, h = 0;
    if (!pngSize(pngPath, w, h)) return nullptr;
    return std::make_shared<NullTexture>(w, h, pngPath);
}

void NullRenderer::beginFrame(Color clear) {
    current_.clear();
    inFrame_ = true;
    clear_ = clear;
}

void NullRenderer::endFrame() {
    last_ = std::move(current_);
    // A moved-from list has no promised content, so it is cleared before it is used again.
    current_.clear();
    inFrame_ = false;
    ++frames_;
}

void NullRenderer::drawTexture(const Texture& texture, const PixelRect& source, const Rect& dest, Color tint) {
    current_.texture(nullptr, texture, source, dest, tint);
}

void NullRenderer::drawNineSlice(const Texture& texture, const PixelRect& source, const SpriteBorder& border,
                                 float borderScale, const Rect& dest, Color tint) {
    current_.nineSlice(nullptr, texture, source, border, borderScale, dest, tint);
}

void NullRenderer::fillRect(const Rect& dest, Color color, float cornerRadius) {
    current_.fill(dest, color, cornerRadius);
}

void NullRenderer::drawText(const Font& font, float pixelSize, std::string_view utf8, Vec2 origin, Color color) {
    current_.text(font, pixelSize, std::string(utf8), origin, color);
    // The text command is recorded with an origin only; its measured size is filled in afterwards.
    // This must directly follow the recording, because back() has to be that command.
    Vec2 size = measureText(font, pixelSize, utf8);
    current_.commands().back().dest.w = size.x;
    current_.commands().back().dest.h = size.y;
}

Vec2 NullRenderer::measureText(const Font&, float pixelSize, std::string_view utf8) {
    // Five code points at pixel size 20 measure 50 wide and 25 tall; line breaks get no special
    // treatment.
    return {codePoints(utf8) * kAdvance * pixelSize, kLineHeight * pixelSize};
}

void NullRenderer::drawEmoji(std::string_view utf8, const Rect& dest, Color tint) {
    current_.emoji(std::string(utf8), dest, tint);
}

// There are no pixels to hand out, so it reports failure and leaves the arguments untouched.
bool NullRenderer::readPixels(std::vector<std::uint8_t>&, int&, int&) { return false; }

std::vector<std::string> NullRenderer::drawnTexts() const {
    std::vector<std::string> out;
    for (const DrawCommand& c : lastFrame().commands())
        if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
    return out;
}

void NullRenderer::applyClip(const Rect* clip) {
    // Counts both setting and lifting a clip; a null clip means nothing clips from here on.
    ++clipChanges_;
    if (clip)
        current_.pushClip(*clip);
    else
        current_.popClip();
}

}  // namespace engine
