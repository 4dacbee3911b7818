// A small world for sound tests: an engine, the null back end's recording
// audio device and the game's settings over a preference store in a
// temporary folder; a sound manager made as the scene makes it.
#pragma once

#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "data/GameStorage.h"
#include "data/SaveData.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Media.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Resources.h"
#include "store/TempDir.h"

struct SoundTestWorld {
    TempDir dir;
    engine::Engine engine;
    engine::NullAudioDevice audio;
    engine::Resources resources{dir.path()};
    std::unique_ptr<engine::PreferenceStore> prefs;

    SoundTestWorld() {
        engine::Media::setAudioDevice(&audio);
        openStore();
    }
    ~SoundTestWorld() {
        engine::Media::setAudioDevice(nullptr);
        closeStore();
    }
    SoundTestWorld(const SoundTestWorld&) = delete;
    SoundTestWorld& operator=(const SoundTestWorld&) = delete;

    std::string preferencesFile() const { return dir / "preferences.txt"; }
    void openStore() {
        prefs = std::make_unique<engine::PreferenceStore>(preferencesFile());
        GameStorage::Connect(*prefs, resources, dir.path());
    }
    void closeStore() {
        GameStorage::Disconnect();
        prefs.reset();
    }
    // As at the next start of the game: the file is written and read again.
    void reopenStore() {
        closeStore();
        openStore();
    }

    Varnox::Utils::SoundManager& createManager() {
        Varnox::Utils::SoundManager* made = nullptr;
        engine.buildScene([&] {
            auto& object = engine::GameObject::create("SoundManager");
            made = &object.addComponent<Varnox::Utils::SoundManager>();
            made->data = std::make_shared<Varnox::Utils::SaveData>();
        });
        return *made;
    }

    // Every live object of that name.
    int countObjects(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* o : engine.allObjects())
            if (o->name() == name) ++n;
        return n;
    }
};
