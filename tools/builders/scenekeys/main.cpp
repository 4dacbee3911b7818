// kindred-scene-keys OUT.cpp ASSETS: builds the game's scenes headless, as
// the game does with no window and no sound, and writes what they ask of the
// translation tables (every translated label's key and where it sits, the
// pack screen's difficulty captions, the language manager's resource tags)
// into a C++ source for kindred-tool, as JSON text. The tool then checks any
// assets folder against the screens of the code it was built with, without
// carrying the scenes, the widgets and the renderer itself. The keys come from
// the code alone, so ASSETS may be an empty folder; what the scenes log about
// the missing pictures and sounds is shown only when they cannot be built.
// Exit 1 when the scenes cannot be built or hold no language manager or pack
// screen.
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "localization/LanguageManager.h"
#include "localization/TranstatedText.h"
#include "menus/UILevelPackManager.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/store/Storage.h"
#include "platform/system/PushService.h"
#include "scenes/GameScenes.h"

namespace fs = std::filesystem;

namespace {

// A private data folder for the headless game, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "kindred-scene-keys-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// "Pause/Panel/Title": where a label sits in its scene.
std::string objectPath(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

// The keys of both scenes; throws when they cannot be built.
nlohmann::json readSceneKeys(const std::string& root, const std::string& scratch) {
    engine::NullRenderer renderer;
    engine::NullAudioDevice audio;
    engine::Media::setAssetsRoot(root);
    engine::Media::setRenderer(&renderer);
    engine::Media::setAudioDevice(&audio);
    nlohmann::json labels = nlohmann::json::object(), difficulties = nlohmann::json::array(),
                   tags = nlohmann::json::object();
    {
        engine::Engine engine;
        engine::Storage storage({scratch + "/config", scratch + "/data", root});
        LanguageManager::OverrideDeviceLanguage("English");
        // No push messaging: its requests would finish on worker threads that
        // nothing here waits for.
        engine::push::PushSettings push = engine::push::PushService::instance().settings();
        push.dependencyStatus = static_cast<int>(engine::push::ErrorCode::Unavailable);
        engine::push::PushService::instance().configure(push);
        scenes::registerGameScenes(engine, {});
        for (const char* scene : {"Loading", "FullGameStd"}) {
            engine.loadScene(scene);
            for (TranstatedText* label : engine.findObjectsOfType<TranstatedText>(true))
                if (!labels.contains(label->key))
                    labels[label->key] = std::string(scene) + " " + objectPath(label->gameObject());
            if (UILevelPackManager* packs = engine.findObjectOfType<UILevelPackManager>(true))
                difficulties = {LowerCased(packs->easyString), LowerCased(packs->mediumString),
                                LowerCased(packs->hardString)};
            if (LanguageManager* manager = engine.findObjectOfType<LanguageManager>(true))
                for (const auto& [language, tag] : manager->languageTags) tags[language] = tag;
        }
        engine::push::PushService::shutdown();
    }
    LanguageManager::resetSources();
    engine::Media::setRenderer(nullptr);
    engine::Media::setAudioDevice(nullptr);
    if (tags.empty()) throw std::runtime_error("the game's scenes hold no language manager");
    if (difficulties.empty()) throw std::runtime_error("the game's scenes hold no pack screen");
    return {{"labels", labels}, {"difficultyKeys", difficulties}, {"languageTags", tags}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kindred-scene-keys OUT.cpp ASSETS\n");
        return 2;
    }
    ScratchDir scratch;
    if (scratch.path().empty()) {
        std::fprintf(stderr, "kindred-scene-keys: no temporary folder\n");
        return 1;
    }
    nlohmann::json keys;
    {
        engine::LogCapture log;
        engine::Log::setEcho(false);
        try {
            keys = readSceneKeys(argv[2], scratch.path());
        } catch (const std::exception& e) {
            for (const std::string& line : log.texts()) std::fprintf(stderr, "%s\n", line.c_str());
            std::fprintf(stderr, "kindred-scene-keys: the game's scenes cannot be built: %s\n", e.what());
            return 1;
        }
    }
    const std::string text = keys.dump(1);
    if (text.find(")keys\"") != std::string::npos) {
        std::fprintf(stderr, "kindred-scene-keys: a key holds the literal's closing mark\n");
        return 1;
    }
    const std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << "// Written by kindred-scene-keys from the game's scenes; not to be edited.\n"
               "extern const char* const kSceneKeysJson;\n"
               "const char* const kSceneKeysJson = R\"keys("
            << text << ")keys\";\n";
        if (!out.flush()) {
            std::fprintf(stderr, "kindred-scene-keys: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(tmp, argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "kindred-scene-keys: cannot write %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    return 0;
}
