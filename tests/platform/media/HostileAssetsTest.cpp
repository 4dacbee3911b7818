// The asset folder is the player's to change (--assets, the developer packs):
// whatever stands where a file should be, every loader answers empty at
// once, logs one error naming the file, and never blocks on it or reads it
// into memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "platform/anim/AnimationClip.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/store/Files.h"
#include "platform/store/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Hostile {
    const char* what;
    // Puts the hostile thing at `path`; false when this machine cannot (a
    // file mode 000 is readable to root).
    std::function<bool(const fs::path& path)> make;
};

const Hostile kHostiles[] = {
    {"a FIFO with no writer", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    {"a link to /dev/zero",
     [](const fs::path& p) {
         std::error_code ec;
         fs::create_symlink("/dev/zero", p, ec);
         return !ec;
     }},
    {"a folder", [](const fs::path& p) { return fs::create_directory(p); }},
    {"a file that may not be read",
     [](const fs::path& p) {
         std::ofstream(p) << "{}";
         return ::chmod(p.c_str(), 0) == 0 && ::geteuid() != 0;
     }},
    {"a file larger than the reader's limit",
     [](const fs::path& p) {
         std::ofstream(p) << "{";
         std::error_code ec;
         fs::resize_file(p, files::kDefaultReadLimit + 1, ec);  // sparse: no disk used
         return !ec;
     }},
};

struct Loader {
    const char* what;
    const char* file;  // below the assets folder
    // Loads it; true when the loader answered empty.
    std::function<bool(const fs::path& root)> load;
    // A folder there is a subfolder to walk, not a fault.
    bool walksFolders = false;
};

const Loader kLoaders[] = {
    {"a text resource (settings, translation)", "Settings/links.txt",
     [](const fs::path& root) { return !Resources(root.string()).loadText("Settings/links"); }},
    {"every text of a folder (the packs)", "Levels/bad.json",
     [](const fs::path& root) {
         std::vector<TextResource> texts = Resources(root.string()).loadAllTexts("Levels");
         return texts.size() == 1 && texts[0].name == "Levels/good";
     },
     true},
    {"an atlas index", "Atlases/A.json", [](const fs::path&) { return !Media::loadAtlas("Atlases/A"); }},
    {"an atlas picture", "Atlases/A.png", [](const fs::path&) { return !Media::loadAtlas("Atlases/A"); }},
    {"an animation", "Animations/Wave.json", [](const fs::path&) { return !AnimationClip::load("Wave"); }},
    {"a sprite", "Pictures/p.png", [](const fs::path&) { return !Media::loadSprite("Pictures/p"); }},
    {"a sound", "Sounds/tap.wav", [](const fs::path&) { return !Media::loadClip("Sounds/tap"); }},
};

class HostileAssetsTest : public ::testing::Test {
public:
    HostileAssetsTest() {
        savedRoot = Media::assetsRoot();
        Media::setRenderer(&renderer);
        Media::setAudioDevice(&audio);
    }
    ~HostileAssetsTest() override {
        Media::setRenderer(nullptr);
        Media::setAudioDevice(nullptr);
        Media::setAssetsRoot(savedRoot);
    }
    // A fresh assets folder with the well-formed neighbours the loaders expect.
    fs::path freshRoot(int n) {
        fs::path root =
            fs::temp_directory_path() / ("kindred-hostile-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        fs::remove_all(root);
        for (const char* dir : {"Settings", "Levels", "Atlases", "Animations", "Pictures", "Sounds"})
            fs::create_directories(root / dir);
        std::ofstream(root / "Levels/good.json") << "{}";
        std::ofstream(root / "Atlases/A.json") << R"({"sprites": []})";
        std::ofstream(root / "Atlases/A.png") << "not read: the index or the picture is the hostile one";
        Media::setAssetsRoot(root.string());
        return root;
    }

    std::string savedRoot;
    Engine engine;
    NullRenderer renderer;
    NullAudioDevice audio;
};

}  // namespace

TEST_F(HostileAssetsTest, EveryLoaderRefusesWhatIsNoSaneFileAtOnceAndSaysSo) {
    int n = 0;
    for (const Loader& loader : kLoaders) {
        for (const Hostile& hostile : kHostiles) {
            SCOPED_TRACE(std::string(loader.what) + ", " + hostile.what);
            fs::path root = freshRoot(++n);
            fs::path target = root / loader.file;
            fs::remove(target);
            if (!hostile.make(target)) {
                fs::remove_all(root);
                continue;
            }
            LogCapture log;
            std::future<bool> answer = std::async(std::launch::async, loader.load, root);
            if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                ADD_FAILURE() << "the loader blocks";
                // A writer end lets a reader stuck on the FIFO go.
                int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            EXPECT_TRUE(answer.get()) << "the loader answers empty";
            if (!(loader.walksFolders && fs::is_directory(target))) {
                EXPECT_TRUE(log.contains(target.string())) << "an error names the file";
                EXPECT_GE(log.errorCount(), 1);
            }
            ::chmod(target.c_str(), 0644);
            fs::remove_all(root);
        }
    }
}
