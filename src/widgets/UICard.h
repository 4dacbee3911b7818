// The card widget of the board (and of the hint panel): shows a word or a
// picture, can be tinted, shows a frame and a check mark while locked, drops
// into place when a level starts, and is what the player grabs.
//
// The card only carries out what the play controller asks. A drag that begins
// on a card lifts that very object out of the grid (it keeps receiving the
// drag's pointer events and floats under the controller's `cloneParent`),
// and an exact copy takes its place and its name in the grid; the controller's
// lists then refer to the copy. A drag is refused while the card drops in or
// while another card floats. The floating card tells the controller once how
// its drag ended (CardDragHost): let go, or lost when it is hidden or
// destroyed first or its pointer is cancelled.
#pragma once

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/Sprite.h"
#include "platform/ui/PointerEvents.h"
#include "widgets/CardMode.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class AnimationDrop;
class DragUIPassive;

class UICard : public engine::ComponentOf<UICard> {
public:
    // Drawn together with `check` while the card is locked.
    engine::Ref<engine::Image> frame;
    // Its object carries the card's AnimationDrop.
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Image> check;
    engine::Ref<engine::Text> cardText;
    // Taken from the object of `picture` when empty at creation.
    engine::Ref<AnimationDrop> animDrop;
    // This card has become the floating card of a drag; it never goes back.
    bool clone = false;
    // The last sprite given to setSprite was empty.
    bool isPictureNull = false;
    CardMode cardMode = CardMode::image;
    // Taken from the card's own object when empty at creation.
    engine::Ref<DragUIPassive> dragUI;
    // The intro drop runs; drags are ignored meanwhile.
    bool isDropping = false;
    // The board's controller (a CardDragHost), handed over at wiring; copies keep it.
    engine::Ref<engine::Component> dragHost;

    void awake() override;
    // A floating card hidden or destroyed while still held is lost to its drag.
    void onDisable() override;

    // A present sprite shows on `image`; an empty one hides it and puts the
    // card into text mode (applied by the next setCardMode).
    void setSprite(const engine::Ref<engine::Image>& image, engine::SpritePtr sprite);
    void setPicSprite(engine::SpritePtr sprite);
    void setFrameSprite(engine::SpritePtr sprite);
    void setPicVisible(bool visible);
    void setTextVisible(bool visible);
    void setCardText(const std::string& text);
    void setFrameColor(engine::Color color);
    void setPictureColor(engine::Color color);
    void setPicAndTextColor(engine::Color color);
    void setFrameVisbile(bool visible);
    void setCardMode(CardMode mode);
    void PlayIntroAnim();
    void IntroAnimEnded();
    void CloneCard();
    // A short shake on the spot: this card will not move (a locked card grabbed).
    void Nudge();
    static constexpr float kNudgeSeconds = 0.3f;
    static constexpr float kNudgeUnits = 14;
    // Shows or hides the card's parts; the card's own object stays, keeping
    // its place in the grid.
    void setActive(bool active);

    // Pointer events of the card's object.
    void DragStart();
    void Drag();
    void DragEnd();
    // The pointer that held the card was taken away (the window lost its
    // focus, the touch was cancelled): the card goes back to its place.
    void DragCancel();
    // The end of a drag as the event system reports it: let go or cancelled.
    void DragEnded(const engine::PointerEventData& data);

    void fields(engine::FieldVisitor& v) override {
        v("frame", frame)("picture", picture)("check", check)("cardText", cardText)("animDrop", animDrop)(
            "clone", clone)("isPictureNull", isPictureNull)("cardMode", cardMode)("dragUI", dragUI)("isDropping",
                                                                                                    isDropping);
    }

private:
    // The end of this card's drag as the floating card, once.
    void reportDrop(bool letGo);
    bool dropReported_ = false;
    engine::Tween nudge_;
};
