// The game's settings over the preference store: 32-bit integers, floats and
// strings. A read of a missing key answers the default and writes it into the
// store (through SetKey, so an override sees it); any other type reads and
// stores nothing. Booleans are passed as the integers 0 and 1.
#pragma once

#include <cstdint>
#include <string>

#include "data/ISaveData.h"
#include "platform/store/PreferenceStore.h"

namespace Varnox::Utils {

class SaveData : public ISaveData {
protected:
    void GetKeyValue(const std::string& key, ValueSlot value, ValueSlot defValue) override;
    void SetKeyValue(const std::string& key, ValueSlot value) override;

private:
    // A stored value as T; the kinds converted into one another as numbers
    // and texts do, though the game always reads a key with its own kind.
    template <class T>
    static T ConvertValue(const engine::PreferenceStore::Value& value);
};

}  // namespace Varnox::Utils
