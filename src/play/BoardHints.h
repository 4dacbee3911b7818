// The hint counter: how many hints the player has, refilled from the refill
// panel and by sharing, kept in the preference store under "hintsNo".
//
// Promises: the counter saturates instead of wrapping around; every change is
// shown on the board's label and followed by a save of the progress file.
#pragma once

class PlayerData;
namespace engine {
class Text;
}

namespace hints {

inline constexpr const char* kCounterKey = "hintsNo";

// The stored count (0 when none is stored).
int Counter();
// Adds `amount` to the count, shows the new count on `label` and saves
// through `progress` (either may be null); `logCounter` logs the count
// before the change. Answers the new count.
int Add(int amount, bool logCounter, engine::Text* label, PlayerData* progress);

}  // namespace hints
