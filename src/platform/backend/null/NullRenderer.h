// The renderer with no window: it draws nothing and remembers what it was
// asked to draw, so tests (and --headless) run the same drawing code.
//
// Text metrics are fixed: each code point advances kAdvance × pixel size and
// a line is kLineHeight × pixel size tall. PNG textures get the size their
// file header gives; nothing is decoded.
#pragma once

#include <string>

#include "platform/media/DrawList.h"
#include "platform/media/Renderer.h"

namespace engine {

class NullTexture : public Texture {
public:
    NullTexture(int w, int h, std::string source) : w_(w), h_(h), source_(std::move(source)) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    const std::string& source() const { return source_; }  // file path, or "" for pixels

private:
    int w_, h_;
    std::string source_;
};

class NullRenderer : public Renderer {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kLineHeight = 1.25f;

    TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) override;
    TexturePtr loadTexture(const std::string& pngPath) override;
    bool needsPixels() const override { return false; }
    void beginFrame(Color clear) override;
    void endFrame() override;
    void drawTexture(const Texture& texture, const PixelRect& source, const Rect& dest, Color tint) override;
    void drawNineSlice(const Texture& texture, const PixelRect& source, const SpriteBorder& border, float borderScale,
                       const Rect& dest, Color tint) override;
    void fillRect(const Rect& dest, Color color, float cornerRadius) override;
    void drawText(const Font& font, float pixelSize, std::string_view utf8, Vec2 origin, Color color) override;
    Vec2 measureText(const Font& font, float pixelSize, std::string_view utf8) override;
    void drawEmoji(std::string_view utf8, const Rect& dest, Color tint) override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // Frames begun and ended so far.
    int framesDrawn() const { return frames_; }
    Color lastClear() const { return clear_; }
    // What the frame last ended drew (or what the frame being drawn has drawn so far).
    const DrawList& lastFrame() const { return inFrame_ ? current_ : last_; }
    // Texts of the last frame, in drawing order.
    std::vector<std::string> drawnTexts() const;
    // Clip changes reached the back end this often. In the recorded frame a
    // PushClip command means "the clip in force is now dest", PopClip "nothing clips".
    int clipChanges() const { return clipChanges_; }

protected:
    void applyClip(const Rect* clip) override;

private:
    DrawList current_, last_;
    bool inFrame_ = false;
    int frames_ = 0;
    int clipChanges_ = 0;
    Color clear_;
};

}  // namespace engine
