// kindred-crash-writer DIR fast|frame: saves the preferences and the progress
// over and over, as the game does, until it is killed.
//
// It opens the game's storage over DIR, reads both files back through the
// game's own readers and carries on from the save number the preferences
// hold. Each round stores the next save number in the preferences and
// flushes them, then raises every pack's unlocked count and saves the
// progress through PlayerData, then reports the round on standard output.
// "fast" goes straight on to the next round, so a kill most likely lands
// inside a write; "frame" waits a frame (16 ms) between rounds, as the game
// flushes at most once per frame.
//
// Standard output, one line each, written unbuffered so that a kill loses
// none: "start P Q" (the save numbers read at start, -1 for no file), then
// "done N" after every finished round. Any failure to read or write exits
// with status 3 and a message on standard error.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "scenes/GameWiring.h"
#include "SavedState.h"
#include "data/PlayerData.h"
#include "levels/LevelsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Storage.h"
#include "shell/GameControl.h"

namespace {

void report(const std::string& line) {
    std::string text = line + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

int fail(const std::string& why) {
    std::fprintf(stderr, "kindred-crash-writer: %s\n", why.c_str());
    return 3;
}

int run(const std::string& dir, bool fast) {
    engine::Engine engine;
    engine::Storage storage(engine::Paths{dir, dir, dir + "/assets"});
    scenes::GameParts parts = scenes::wireGame(engine::GameObject::create("GameControl"));
    GameControl& control = *parts.game;
    LevelsLoader& loader = *parts.loader;
    PlayerData& player = *parts.player;
    for (int i = 0; i < crash::kPacks; ++i) {
        LevelPack pack;
        pack.id = i;
        pack.name = crash::packNameFor(i);
        pack.no_levels = 100;
        pack.no_levelsUnlocked = -1 - i;
        loader.LevelPacks.push_back(pack);
    }
    control.levelsLoaded = true;

    engine::PreferenceStore& prefs = storage.prefs();
    int counter = prefs.hasKey(crash::kCounterKey) ? prefs.getInt(crash::kCounterKey) : -1;
    try {
        player.LoadData();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // A pack the file did not set keeps -1 - i, so "no progress yet" reads -1.
    report("start " + std::to_string(counter) + " " + std::to_string(loader.LevelPacks[0].no_levelsUnlocked));

    for (;;) {
        ++counter;
        prefs.setInt(crash::kCounterKey, counter);
        prefs.setString(crash::kTextKey, crash::textFor(counter));
        if (!prefs.flush()) return fail("the preferences were not saved");
        for (int i = 0; i < crash::kPacks; ++i)
            loader.LevelPacks[static_cast<std::size_t>(i)].no_levelsUnlocked = counter + i;
        if (!player.SaveData()) return fail("the progress was not saved");
        report("done " + std::to_string(counter));
        if (!fast) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc == 3 ? argv[2] : "";
    if (mode != "fast" && mode != "frame") {
        std::fprintf(stderr, "usage: kindred-crash-writer DIR fast|frame\n");
        return 2;
    }
    engine::Log::setEcho(true);
    return run(argv[1], mode == "fast");
}
