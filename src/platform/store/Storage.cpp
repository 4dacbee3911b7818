/*
 * Ties the preference store and the resources to one set of paths and keeps a pointer to the
 * current Storage, with each object remembering the one it replaced.
 */
#include "platform/store/Storage.h"

#include <stdexcept>

namespace engine {

namespace {
Storage* currentStorage = nullptr;
}

Storage::Storage(Paths paths)
    : paths_(std::move(paths)),
      prefs_(std::make_unique<PreferenceStore>(paths_.preferencesFile())),
      resources_(std::make_unique<Resources>(paths_.assetsRoot)),
      previous_(currentStorage) {
    currentStorage = this;
}

Storage::~Storage() {
    prefs_->flush();
    // A Storage that is no longer the current one leaves the pointer alone.
    if (currentStorage == this) currentStorage = previous_;
}

Storage& Storage::current() {
    if (!currentStorage) throw std::logic_error("no storage is open");
    return *currentStorage;
}

bool Storage::exists() { return currentStorage != nullptr; }

}  // namespace engine
