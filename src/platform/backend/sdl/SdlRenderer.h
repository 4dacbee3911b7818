// The renderer over SDL_Renderer: the window's pictures, or, with no window,
// pictures drawn into memory (a screenshot of a headless run).
//
// Promises beyond the Renderer interface:
//  - y-up pixel coordinates are flipped to SDL's y-down ones here and nowhere else;
//  - textures, text and emoji scale with linear filtering; rounded rectangles
//    have anti-aliased corners (cached per radius);
//  - a frame's calls are recorded and drawn at endFrame(). Where the picture
//    survives a present (the software renderer, memory), only the areas that
//    changed since the last frame are drawn again (see FrameDamage);
//  - readPixels() gives the frame last ended even after it was presented, and
//    repaint() shows it again without asking the game;
//  - frames are presented with vsync where the driver has it.
// Which SDL driver draws: the one SDL_RENDER_DRIVER names, else `driver`
// (see defaultDriver()).
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/backend/sdl/SdlText.h"
#include "platform/media/DrawList.h"
#include "platform/media/Renderer.h"

namespace engine::sdl {

class SdlRenderer : public Renderer {
public:
    // The driver that starts and draws this game faster: "software" on the
    // desktop, "opengles2" (WebGL) in a browser.
    static const char* defaultDriver();

    // A renderer for the window; null with SDL's reason in `error`.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, const std::string& driver, std::string& error);
    // A renderer that draws into memory, width × height pixels.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height, std::string& error);
    ~SdlRenderer() override;

    TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) override;
    TexturePtr loadTexture(const std::string& pngPath) override;
    void beginFrame(Color clear) override;
    void endFrame() override;
    void drawTexture(const Texture& texture, const PixelRect& source, const Rect& dest, Color tint) override;
    void fillRect(const Rect& dest, Color color, float cornerRadius = 0) override;
    void drawText(const Font& font, float pixelSize, std::string_view utf8, Vec2 origin, Color color) override;
    Vec2 measureText(const Font& font, float pixelSize, std::string_view utf8) override;
    void drawEmoji(std::string_view utf8, const Rect& dest, Color tint) override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // Draws the frame last ended again and presents it (the window was exposed).
    void repaint();
    // Frames ended so far.
    long long framesEnded() const { return framesEnded_; }
    // The SDL driver in use ("software", "opengl", ...).
    std::string driverName() const;
    // Pixels of the drawing area.
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }

    SDL_Renderer* handle() const { return renderer_; }

protected:
    void applyClip(const Rect* clip) override;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    SDL_Rect toSdlPixels(const Rect& r) const;
    void setColor(SDL_Texture* texture, Color tint);
    SDL_Texture* disc(int radius);
    TexturePtr textureFrom(SDL_Surface* surface, const std::string& what);
    void updateOutputSize();

    // Drawing a recorded frame, all of it or only inside `area`.
    void draw(const DrawList& list, Color clear, const Rect* area);
    void execute(const DrawCommand& c);
    void executeClip(const Rect* clip);
    void textureNow(const Texture& texture, const PixelRect& source, const Rect& dest, Color tint);
    void fillNow(const Rect& dest, Color color, float cornerRadius);
    void textNow(const Font& font, float pixelSize, const std::string& utf8, Vec2 origin, Color color);
    void emojiNow(const std::string& utf8, const Rect& dest, Color tint);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;  // the memory drawn into when offscreen, else null
    bool keepsPicture_;    // what was presented is still there to draw over
    std::shared_ptr<bool> alive_;
    std::unique_ptr<SdlTextCache> text_;
    std::map<int, SDL_Texture*> discs_;  // by radius
    int outW_ = 1, outH_ = 1;

    DrawList recording_, last_;
    Color clear_{0, 0, 0, 1}, lastClear_{0, 0, 0, 1};
    int lastW_ = 0, lastH_ = 0;
    const Rect* area_ = nullptr;  // while drawing part of a frame: the part
    long long framesEnded_ = 0;
};

}  // namespace engine::sdl
