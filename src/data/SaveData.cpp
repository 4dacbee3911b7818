/*
 * Reads and writes typed settings by key in the current storage's preference store. The type held
 * by the caller's slot picks the store call, and a value read passes through ConvertValue before
 * it reaches the slot. A read that finds no key copies the default into the slot and hands it to
 * SetKeyValue to be stored too.
 */
#include "data/SaveData.h"

#include <charconv>
#include <type_traits>
#include <variant>

#include "platform/core/NumberText.h"
#include "platform/store/Storage.h"

namespace Varnox::Utils {

template <class T>
T SaveData::ConvertValue(const engine::PreferenceStore::Value& value) {
    return std::visit(
        [](const auto& held) -> T {
            using H = std::decay_t<decltype(held)>;
            // The same-type case has to come first: a string wanted as a string would otherwise
            // reach std::to_string, which has no overload for it.
            if constexpr (std::is_same_v<H, T>) {
                return held;
            } else if constexpr (std::is_same_v<T, std::string>) {
                // A float gets six decimals, so 1.5 becomes "1.500000".
                return std::to_string(held);
            } else if constexpr (std::is_same_v<H, std::string>) {
                T out{};
                engine::fromChars(held.data(), held.data() + held.size(), out);
                return out;
            } else {
                // The cast drops the fraction: 2.9 read as an integer gives 2.
                return static_cast<T>(held);
            }
        },
        value);
}

void SaveData::GetKeyValue(const std::string& key, ValueSlot value, ValueSlot defValue) {
    engine::PreferenceStore& store = engine::Storage::current().prefs();
    if (value.is<std::int32_t>()) {
        // hasKey is asked first, so a stored 0 counts as a value and isn't replaced by the
        // default.
        if (store.hasKey(key)) {
            value.as<std::int32_t>() = ConvertValue<std::int32_t>(store.getInt(key));
        } else {
            value.as<std::int32_t>() = defValue.as<std::int32_t>();
            SetKeyValue(key, defValue);
        }
    }
    if (value.is<float>()) {
        if (store.hasKey(key)) {
            value.as<float>() = ConvertValue<float>(store.getFloat(key));
        } else {
            value.as<float>() = defValue.as<float>();
            SetKeyValue(key, defValue);
        }
    }
    if (value.is<std::string>()) {
        if (store.hasKey(key)) {
            value.as<std::string>() = ConvertValue<std::string>(store.getString(key));
        } else {
            value.as<std::string>() = defValue.as<std::string>();
            SetKeyValue(key, defValue);
        }
    }
}

void SaveData::SetKeyValue(const std::string& key, ValueSlot value) {
    engine::PreferenceStore& store = engine::Storage::current().prefs();
    if (value.is<std::int32_t>()) store.setInt(key, ConvertValue<std::int32_t>(value.as<std::int32_t>()));
    if (value.is<float>()) store.setFloat(key, ConvertValue<float>(value.as<float>()));
    if (value.is<std::string>()) store.setString(key, ConvertValue<std::string>(value.as<std::string>()));
}

}  // namespace Varnox::Utils
