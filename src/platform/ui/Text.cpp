/*
 * Lays out a label's text at the window's pixel density and draws it line by line. Both draw() and
 * layout() go through layoutFor(), which keeps one finished layout per label and recomputes it
 * only when its key changes. Sizes and widths stay in canvas units until draw() scales them to
 * world and then screen positions. All labels share one typography value.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Media.h"

namespace engine {

namespace {

// Stands in for a renderer when none is installed, so layouts still exist.
Vec2 plainMetrics(float px, std::string_view s) {
    // Continuation bytes (10xxxxxx) are skipped, so "é" counts once: three characters at 40 px
    // measure 60 by 50.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return {0.5f * px * static_cast<float>(n), 1.25f * px};
}

// Measures as a label in `font` does at `unit` window pixels per canvas unit.
MeasureText labelMeasure(Renderer* renderer, const Font& font, float unit) {
    // Laid out in canvas units from pixel measurements, so the breaks match what the window draws.
    return [renderer, font, unit](float size, std::string_view s) {
        // At unit 1.5, size 40 is measured at 60 px, and a 90 px width comes back as 60 units. The
        // unit must not be zero.
        float px = size * unit;
        Vec2 m = renderer ? renderer->measureText(font, px, s) : plainMetrics(px, s);
        return Vec2{m.x / unit, m.y / unit};
    };
}

Typography& languageTypography() {
    static Typography typography;
    return typography;
}

}  // namespace

// Labels need no notice: the typography is part of their key, so each lays out again when next
// asked.
void Text::setTypography(Typography typography) { languageTypography() = typography; }

Typography Text::typography() { return languageTypography(); }

float Text::unitNow() {
    float unit = 1;
    if (Engine::exists()) unit = Engine::current().screen().scale;
    unit *= gameObject().lossyScale().y;
    // labelMeasure() divides by this, so a zero or negative scale falls back to 1.
    return unit <= 0 ? 1 : unit;
}

// The reference is to the label's only layout, which a later call with another key overwrites.
const TextLayout& Text::layoutFor(Renderer* renderer, float unit) {
    Vec2 box = gameObject().rectSize();
    // Filled by position, so the order must follow Key's members.
    Key key{text,        font, fontSize, minFontSize,       wrap,        alignment,
            lineSpacing, unit, box,      keepClearTopRight, typography()};
    if (cached_ && key == key_) return layout_;
    const KeepClear keep{keepClearTopRight, {horizontalFraction(alignment), verticalFraction(alignment)}};
    layout_ = layoutText(text, fontSize, minFontSize, box, wrap, lineSpacing, labelMeasure(renderer, font, unit), keep,
                         key.typography);
    key_ = std::move(key);
    cached_ = true;
    return layout_;
}

const TextLayout& Text::layout() { return layoutFor(Media::renderer(), unitNow()); }

MeasureText Text::measure() { return labelMeasure(Media::renderer(), font, unitNow()); }

void Text::draw(UIDrawContext& ctx) {
    Color c = drawColor();
    if (c.a <= 0 || text.empty()) return;
    float scaleY = gameObject().lossyScale().y;
    float unit = ctx.screen.scale * scaleY;
    if (unit <= 0) return;
    const TextLayout& l = layoutFor(ctx.renderer, unit);
    Rect box = gameObject().worldRect();
    // The layout is in the label's own units; the world rect has its scale applied.
    float s = scaleY;
    float blockH = l.height() * s;
    float fx = horizontalFraction(alignment), fy = verticalFraction(alignment);
    // World y grows upwards: a 40-high block centred in a 100-high box at y 0 has its top at 70.
    float top = box.y + box.h - (box.h - blockH) * fy;
    float y = top - l.lineHeight * s;
    for (const TextLine& line : l.lines) {
        float x = box.x + (box.w - line.width * s) * fx;
        if (!line.text.empty()) {
            Vec3 origin = ctx.screen.worldToScreen({x, y, 0});
            ctx.list.text(font, l.size * unit, line.text, origin.xy(), c);
        }
        // Empty lines draw nothing but still take up their height.
        y -= l.lineAdvance * s;
    }
}

void Text::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v("text", text)("fontSize", fontSize)("alignment", alignment)("wrap", wrap);
}

Text& addLabel(GameObject& object, const std::string& text, int size, Color color, TextAnchor alignment, Font font) {
    Text& t = object.addComponent<Text>();
    t.text = text;
    t.font = font;
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.raycastTarget = false;
    return t;
}

}  // namespace engine
