// The running game's storage: where its files live, its preference store and
// its packaged resources, reachable from any component.
//
// The app makes one Storage from the resolved paths before the first scene
// loads; tests make their own over a temporary folder. While a Storage lives
// it is the current one; destroying it flushes the preferences and restores
// the one before it.
#pragma once

#include <memory>
#include <string>

#include "platform/store/Paths.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Resources.h"

namespace engine {

class Storage {
public:
    explicit Storage(Paths paths);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    static Storage& current();
    static bool exists();

    const Paths& paths() const { return paths_; }
    // The private data directory (no trailing slash).
    const std::string& dataDir() const { return paths_.dataDir; }
    PreferenceStore& prefs() { return *prefs_; }
    Resources& resources() { return *resources_; }

private:
    Paths paths_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Resources> resources_;
    Storage* previous_ = nullptr;
};

// The current preference store, as game code reaches it.
inline PreferenceStore& Prefs() { return Storage::current().prefs(); }

}  // namespace engine
