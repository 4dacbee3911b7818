// The developer console of `kindred --dev`: F12 opens and closes an overlay,
// drawn over every screen, that lists the scene's objects by name (through
// an ObjectFinder), shows the components of the object picked, and ticks
// `go` on a chosen ObjectFinder or Instantiate.
//
// Keys: Up and Down move through the list in view (they repeat when held),
// Enter opens the object picked, or ticks `go` on the component picked;
// Backspace goes back from the components to the objects. The mouse picks by
// clicking and scrolls the object list by dragging it. While the console is
// open it swallows every pointer press and the board's keyboard play rests;
// Escape stays the game's back key.
//
// Create() puts the game watch (GameWatch.h), which writes the lines test
// scripts read, on the console's object.
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvents.h"

class ObjectFinder;
class PlayControl;
class ViewsControl;
namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

class DevConsole : public engine::ComponentOf<DevConsole>, public engine::PointerHandler {
public:
    static constexpr int kObjectRows = 26;
    static constexpr int kComponentRows = 10;

    // The console's object, a canvas root of its own, closed, with the game
    // watch of `views` and `play`; made last so that it draws over the
    // screens made before it.
    static DevConsole& Create(ViewsControl* views, PlayControl* play);

    void update() override;
    // Closed, it waits for its key, which comes as input.
    bool needsFrames() const override { return open_; }

    bool isOpen() const { return open_; }
    void setOpen(bool open);
    // What the console lists now: object names in finder order, and the
    // type names of the picked object's components.
    const std::vector<engine::Ref<engine::GameObject>>& listedObjects() const { return objects_; }
    int pickedObject() const { return objectIndex_; }
    int firstShownObject() const { return objectTop_; }
    engine::GameObject* openedObject() const { return opened_.get(); }
    std::vector<std::string> componentNames() const;
    // Moves the pick in the focused list; opens the object or ticks `go`.
    void movePick(int by);
    void choose();
    void back();
    void scrollObjects(int rows);

    bool handlesPointer(engine::PointerEventKind kind) const override;
    void onPointer(engine::PointerEventKind kind, const engine::PointerEventData& data) override;

private:
    enum class Focus { Objects, Components };

    void build();
    void refreshList();
    void takeFinderResult();
    void redraw();
    void restBoardKeyboard(bool rest);
    void clickRow(engine::GameObject* hit);

    bool open_ = false;
    Focus focus_ = Focus::Objects;
    engine::Ref<ObjectFinder> finder_;
    bool waitingForFinder_ = false;
    int refreshIn_ = -1;  // frames until the list is asked for again; -1: not asked
    std::vector<engine::Ref<engine::GameObject>> objects_;
    int objectIndex_ = 0;
    int objectTop_ = 0;
    engine::Ref<engine::GameObject> opened_;
    int componentIndex_ = 0;
    float dragCarry_ = 0;  // world units dragged that are not a whole row yet
    std::string status_;

    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> componentTitle_;
    engine::Ref<engine::Text> statusText_;
    std::vector<engine::Ref<engine::GameObject>> objectRows_;
    std::vector<engine::Ref<engine::GameObject>> componentRows_;
    std::vector<engine::Ref<engine::Component>> rested_;
};
