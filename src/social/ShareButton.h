// The main menu's Share: puts a short text with the game's address on the
// clipboard and says "Copied" (or that it could not copy).
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "social/UINotice.h"

namespace social {

// The share text in the current language, with the game's address in it.
std::string ShareMessage();
// Copies ShareMessage() to the clipboard and tells the player through
// `notice` (may be null); answers whether it is on the clipboard.
bool ShareGame(UINotice* notice);
// Opens a web page; a page that cannot be opened is told through `notice`
// (the opener logged its warning line). Answers whether the opener started.
bool OpenPage(const std::string& url, UINotice* notice);

}  // namespace social

class ShareButton : public engine::ComponentOf<ShareButton> {
public:
    engine::Ref<UINotice> notice;
    void OnClick() { social::ShareGame(notice.get()); }
    void fields(engine::FieldVisitor& v) override { v("notice", notice); }
};
