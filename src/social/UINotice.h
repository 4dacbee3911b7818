// A brief notice over every screen ("Copied", "Couldn't open the link"): it
// shows a translated line, stands about a second and a half and fades out.
// A new notice replaces the one showing. The box's graphics are opaque;
// the fade takes them down together. The fade runs as an engine tween,
// so the main loop wakes for it.
#pragma once

#include <string>

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

class UINotice : public engine::ComponentOf<UINotice> {
public:
    static constexpr float kStandSeconds = 1.5f;
    static constexpr float kFadeSeconds = 0.4f;

    // The box that shows and fades, and its line.
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::Text> text;

    // Shows the translation of `key` (the key itself when the table lacks it).
    void Show(const std::string& key);
    bool showing() const { return box && box->activeSelf(); }

    void fields(engine::FieldVisitor& v) override { v("box", box)("text", text); }

private:
    void setAlpha(float alpha);
    engine::Tween fade_;
    float alpha_ = 1;
};
