// The game's storage for one test: preferences, packaged resources and a
// private data directory under a fresh temporary folder, current while the
// fixture lives.
#pragma once

#include <memory>
#include <string>

#include "platform/store/Storage.h"
#include "store/TempDir.h"

class TestStorage {
public:
    TestStorage()
        : storage_(std::make_unique<engine::Storage>(engine::Paths{dir / "config", dir / "data", dir / "assets"})) {}
    TestStorage(const TestStorage&) = delete;
    TestStorage& operator=(const TestStorage&) = delete;

    engine::PreferenceStore& prefs() { return storage_->prefs(); }
    std::string dataDir() const { return dir / "data"; }
    std::string assetsDir() const { return dir / "assets"; }
    // A packaged resource file, e.g. asset("Levels/easy.json", text).
    std::string asset(const std::string& path, const std::string& text) const {
        return dir.write("assets/" + path, text);
    }
    // A file below the private data directory.
    std::string dataFile(const std::string& path, const std::string& text) const {
        return dir.write("data/" + path, text);
    }

    TempDir dir;

private:
    std::unique_ptr<engine::Storage> storage_;
};
