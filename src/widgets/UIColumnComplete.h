// The praise banner of one board column. Shown when the play controller
// reports the column solved: a word of praise chosen at random in the
// current language, and its animation played once. Shown again while it is
// showing, it keeps its word and its animation; hidden, it is rewound and
// frozen. `animEnded` turns true once the animation has played through, and
// the victory sequence waits for it.
//
// A praise key missing from the translation table shows that word's English
// text instead.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class UIColumnComplete : public engine::ComponentOf<UIColumnComplete> {
public:
    static constexpr const char* kAnimState = "Base Layer.ColumnComplete";
    static constexpr std::array<const char*, 6> kPraiseKeys{"great",           "good_work", "nicely_done",
                                                            "column_complete", "well_done", "very_good"};
    static constexpr std::array<const char*, 6> kPraiseDefaults{"GREAT!",           "GOOD WORK!", "NICELY DONE!",
                                                                "COLUMN COMPLETE!", "WELL DONE!", "VERY GOOD!"};

    // The words of praise, shared by every banner.
    static std::vector<std::string> messages;
    // The visible part; its active flag tells whether the banner shows.
    engine::Ref<engine::GameObject> graphics;
    engine::Ref<engine::Text> completedText;
    bool animEnded = false;
    engine::Ref<engine::Animator> CompleteAnimator;
    int ColumnCompleteAnimState = 0;

    void awake() override;
    void start() override;
    void update() override;
    bool needsFrames() const override;

    void SetEnabled(bool enabled);

    // The praise words in the current language, in key order.
    static std::vector<std::string> TranslatedMessages();

    void fields(engine::FieldVisitor& v) override {
        v("graphics", graphics)("completedText", completedText)("animEnded", animEnded)(
            "CompleteAnimator", CompleteAnimator)("ColumnCompleteAnimState", ColumnCompleteAnimState);
    }
};
