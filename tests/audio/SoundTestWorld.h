// A small world for sound tests: an engine, the null back end's recording
// audio device and the game's storage in a temporary folder; a sound manager
// made as the scene makes it.
#pragma once

#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "data/SaveData.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Media.h"
#include "platform/store/Storage.h"
#include "store/TempDir.h"

struct SoundTestWorld {
    TempDir dir;
    engine::Engine engine;
    engine::NullAudioDevice audio;
    std::unique_ptr<engine::Storage> storage;
    engine::PreferenceStore* prefs = nullptr;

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

    void openStore() {
        storage = std::make_unique<engine::Storage>(engine::Paths{dir.path(), dir.path(), dir.path()});
        prefs = &storage->prefs();
    }
    void closeStore() {
        prefs = nullptr;
        storage.reset();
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
