// The widget gallery: a scene that shows every widget of the UI layer at
// once, for looking at it in a window (--gallery) and checking a back end.
#pragma once

namespace engine {
class Engine;
}

namespace app {

// The scene's name.
inline constexpr const char* kGalleryScene = "Gallery";

// Registers the "Gallery" scene with `engine`; load it by name afterwards.
void registerGalleryScene(engine::Engine& engine);

}  // namespace app
