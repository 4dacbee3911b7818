/*
 * Reads and changes the stored hint count; Add() computes the new value, stores it, and only then
 * updates the label and progress.
 */
#include "play/BoardHints.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "data/PlayerData.h"
#include "platform/core/Log.h"
#include "platform/store/Storage.h"
#include "platform/ui/Text.h"

namespace hints {

int Counter() { return engine::Prefs().getInt(kCounterKey); }

int Add(int amount, bool logCounter, engine::Text* label, PlayerData* progress) {
    int counter = Counter();
    if (logCounter) engine::Log::info(std::to_string(counter));
    // Summed in 64 bits so the addition cannot overflow before the clamp: 2147483647 plus 1
    // becomes 2147483648, then is stored as 2147483647.
    std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
    int updated = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    engine::Prefs().setInt(kCounterKey, updated);
    if (label) label->text = std::to_string(updated);
    if (progress) {
        progress->UpdatePlayerData();
        progress->WritePlayerData();
    }
    return updated;
}

}  // namespace hints
