/*
 * Keeps a stack of clips, each already narrowed by the one below it, and hands the top to
 * applyClip after a change, or null once the stack is empty. A nine-slice is cut into a 3 x 3 grid
 * and drawn through drawTexture.
 */
#include "platform/media/Renderer.h"

#include <algorithm>

namespace engine {

void Renderer::pushClip(const Rect& clip) {
    Rect next = clips_.empty() ? clip : clips_.back().intersect(clip);
    clips_.push_back(next);
    // The pointer leads into clips_, so a later push may invalidate it.
    applyClip(&clips_.back());
}

void Renderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip(clips_.empty() ? nullptr : &clips_.back());
}

void Renderer::drawNineSlice(const Texture& texture, const PixelRect& source, const SpriteBorder& border,
                             float borderScale, const Rect& dest, Color tint) {
    float left = border.left * borderScale, right = border.right * borderScale;
    float bottom = border.bottom * borderScale, top = border.top * borderScale;
    // A box smaller than its borders shrinks the borders rather than overlapping them.
    if (left + right > dest.w && left + right > 0) {
        // Borders of 20 and 40 in a box 30 wide get k = 0.5 and become 10 and 20, leaving no
        // middle column.
        float k = dest.w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > dest.h && bottom + top > 0) {
        float k = dest.h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // Source cuts use the unscaled borders; borderScale affects the destination alone.
    const int sx[4] = {source.x, source.x + static_cast<int>(border.left),
                       source.x + source.w - static_cast<int>(border.right), source.x + source.w};
    // Source rows run down from the top; destination rows are listed top first too.
    const int sy[4] = {source.y, source.y + static_cast<int>(border.top),
                       source.y + source.h - static_cast<int>(border.bottom), source.y + source.h};
    const float dx[4] = {dest.x, dest.x + left, dest.x + dest.w - right, dest.x + dest.w};
    // With y 0, height 100, top 10 and bottom 20 the edges are 100, 90, 20 and 0.
    const float dy[4] = {dest.y + dest.h, dest.y + dest.h - top, dest.y + bottom, dest.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            PixelRect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            Rect d{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            drawTexture(texture, s, d, tint);
        }
    }
}

}  // namespace engine
