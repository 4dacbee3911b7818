// Frame benchmark: what a board costs to draw in a real window, how much CPU
// an idle screen burns, and how long the app takes to its first frame, for
// the software and the OpenGL renderer.
//
// The board is drawn straight through the Renderer, as the widgets would: a
// background, four rounded column headers with words, sixteen rounded cards
// (half pictures from the packaged atlas, half words) and one dragged card
// that moves every frame. Each figure comes from a fresh child process, so
// every start-up is cold and SDL's drivers do not mix.
//
// Frame times are without vsync. The idle run is the real app (App) showing
// the still board: its CPU use, the time from process start to the first
// presented frame, to the pictures being in (the atlas loads in the
// background), the redraws while idle (should be none) and the loop's rate.
//
// Run under Xvfb (DISPLAY=:99) or SDL_VIDEODRIVER=offscreen:
//   build/bench/bench_frame [--frames N] [--idle SECONDS] [--shots DIR]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/DrawList.h"
#include "platform/media/Media.h"
#include "platform/media/PngCodec.h"

namespace {

using namespace engine;

std::string executableDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

std::string assetsRoot() {
    for (const char* rel : {"/../assets", "/assets"}) {
        std::string dir = executableDir() + rel;
        if (std::filesystem::is_directory(dir)) return dir;
    }
    return "assets";
}

// The board at `scale` canvas-to-pixel, the dragged card at phase `t`.
class Board {
public:
    void load() { take(Media::loadAtlas("Atlases/ImgBasePack")); }
    void take(SpriteAtlasPtr atlas) {
        atlas_ = std::move(atlas);
        if (!atlas_) Log::warning("bench: no picture atlas; cards show words only");
    }

    void record(DrawList& list, int width, int height, float t) const {
        float s = std::min(width / 1080.0f, height / 1920.0f);
        float ox = (width - 1080 * s) / 2, oy = (height - 1920 * s) / 2;
        auto rect = [&](float x, float y, float w, float h) { return Rect{ox + x * s, oy + y * s, w * s, h * s}; };
        const Color card = Color::rgb255(250, 248, 240), ink = Color::rgb255(40, 40, 52);
        const char* words[] = {"river", "castle", "Wolke", "pomme", "zucchero", "sol", "lune", "Brücke"};
        const char* headers[] = {"FRUIT", "WEATHER", "ANIMALS", "TOOLS"};

        list.fill(rect(0, 0, 1080, 1920), Color::rgb255(36, 40, 56), 0);
        list.text(Font::bold(), 72 * s, "Level 12", {ox + 380 * s, oy + 1740 * s}, Color::white());
        for (int c = 0; c < 4; ++c) {
            float x = 40 + c * 255.0f;
            list.fill(rect(x, 1480, 235, 140), Color::rgb255(90, 120, 200), 28 * s);
            list.text(Font::bold(), 40 * s, headers[c], {ox + (x + 24) * s, oy + 1525 * s}, Color::white());
            for (int r = 0; r < 4; ++r) {
                float y = 1160 - r * 300.0f;
                Rect box = rect(x, y, 235, 280);
                list.fill(box, card, 24 * s);
                int i = c * 4 + r;
                SpritePtr sprite = atlas_ && i % 2 == 0 && atlas_->spriteCount() > i ? atlas_->sprite(i) : nullptr;
                if (sprite)
                    list.texture(sprite->texture, *sprite->texture, sprite->region, rect(x + 30, y + 50, 175, 175),
                                 Color::white());
                else
                    list.text(Font::defaultFont(), 44 * s, words[i % 8], {ox + (x + 30) * s, oy + (y + 110) * s}, ink);
            }
        }
        // The card under the finger, lifted above the others with a shadow.
        float dx = 400 + 300 * std::sin(t), dy = 700 + 200 * std::cos(t * 1.3f);
        list.fill(rect(dx + 10, dy - 12, 235, 280), Color{0, 0, 0, 0.3f}, 24 * s);
        list.fill(rect(dx, dy, 235, 280), card, 24 * s);
        if (SpritePtr sprite = atlas_ && atlas_->spriteCount() > 20 ? atlas_->sprite(20) : nullptr)
            list.texture(sprite->texture, *sprite->texture, sprite->region, rect(dx + 30, dy + 50, 175, 175),
                         Color::white());
    }

private:
    SpriteAtlasPtr atlas_;
};

struct Stats {
    double median = 0, p99 = 0, max = 0;
};

Stats stats(std::vector<double> ms) {
    Stats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    s.p99 = ms[static_cast<std::size_t>(std::ceil(0.99 * double(ms.size()))) - 1];
    s.max = ms.back();
    return s;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Child: draws `frames` frames of the moving board as fast as it can.
int childFrames(int width, int height, int frames, const std::string& shot) {
    std::string error;
    sdl::BackendOptions options;
    options.width = width;
    options.height = height;
    options.audio = false;
    auto backend = sdl::SdlBackend::open(options, error);
    if (!backend) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return 1;
    }
    Media::setAssetsRoot(assetsRoot());
    Media::setRenderer(&backend->renderer());
    backend->showWindow();
    Board board;
    board.load();
    Engine engine;
    Renderer& r = backend->renderer();
    std::vector<double> ms;
    DrawList list, last;
    for (int i = -30; i < frames; ++i) {
        double t0 = sdl::SdlBackend::now();
        backend->pollEvents(engine.input());
        list.clear();
        board.record(list, backend->pixelWidth(), backend->pixelHeight(), float(i) * 0.05f);
        if (!(list == last)) {
            r.beginFrame(Color{0, 0, 0, 1});
            list.replay(r);
            r.endFrame();
            std::swap(list, last);
        }
        double t1 = sdl::SdlBackend::now();
        if (i >= 0) ms.push_back((t1 - t0) * 1000);
    }
    if (!shot.empty()) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        if (r.readPixels(rgba, w, h)) writePngFile(shot, rgba, w, h, error);
    }
    Stats s = stats(ms);
    std::printf("%s %.3f %.3f %.3f\n", backend->rendererName().c_str(), s.median, s.p99, s.max);
    std::fflush(stdout);
    // Leaves the last frame on screen for a look from outside (KINDRED_BENCH_HOLD seconds).
    if (const char* hold = std::getenv("KINDRED_BENCH_HOLD"))
        for (double end = sdl::SdlBackend::now() + std::atof(hold); sdl::SdlBackend::now() < end;) {
            backend->pollEvents(engine.input());
            backend->afterFrame();
            usleep(10000);
        }
    Media::setRenderer(nullptr);
    return 0;
}

double monotonic() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Child: the real app with the board standing still; CPU over `seconds` of
// idling, and the time from `spawned` (the parent's clock when it started
// this process) to the first presented frame. The atlas loads in the
// background, as the game's preloader does: cards show words until it is in.
int childIdle(int width, int height, double seconds, double spawned) {
    app::Options options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.dataDir = std::filesystem::temp_directory_path().string() + "/kindred-bench-" + std::to_string(getpid());
    options.assetsDir = assetsRoot();
    app::App application(options);
    Board board;
    DrawList last;
    int drawn = 0;
    long long idleFrames = 0;
    double idleStart = -1, cpuStart = 0, atlasReady = -1;
    std::shared_ptr<AtlasLoadOperation> atlas;
    application.addScene(
        "Board",
        [&] {
            atlas = Media::loadAtlasAsync("Atlases/ImgBasePack");
            Engine::current().addSystem(
                Engine::Phase::Render,
                [&] {
                    if (atlas && atlas->isDone()) {
                        board.take(atlas->result());
                        atlas.reset();
                        atlasReady = monotonic();
                    }
                    Renderer* r = Media::renderer();
                    Screen& screen = Engine::current().screen();
                    DrawList list;
                    board.record(list, screen.width, screen.height, 0);
                    if (r && (r->takeInvalidated() || !(list == last))) {
                        r->beginFrame(Color{0, 0, 0, 1});
                        list.replay(*r);
                        r->endFrame();
                        last = list;
                        ++drawn;
                    }
                    double now = monotonic();
                    // Idling starts once the pictures are in and a few frames have settled.
                    if (idleStart < 0 && atlasReady > 0 && now - atlasReady > 0.5) {
                        idleStart = now;
                        cpuStart = cpuSeconds();
                        drawn = 0;
                    }
                    if (idleStart > 0) ++idleFrames;
                    if (idleStart > 0 && now - idleStart >= seconds) application.stop();
                },
                // Frames until the pictures are in and settled, then one at the end of the idle time.
                [&] { return idleStart < 0 ? 0.0 : std::max(0.0, seconds - (monotonic() - idleStart)); });
        },
        true);
    double runStart = monotonic();
    int status = application.run();
    double cpu = cpuSeconds() - cpuStart;
    double wall = monotonic() - idleStart;
    std::filesystem::remove_all(options.dataDir);
    double first = runStart + application.firstFrameSeconds() - spawned;
    std::printf("%.3f %.3f %.3f %d %.3f\n", 100.0 * cpu / wall, first * 1000, (atlasReady - spawned) * 1000, drawn,
                double(idleFrames) / wall);
    return status;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    double idle = 10;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--child-frames" && i + 4 < argc)
            return childFrames(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                               std::string(argv[i + 4]) == "-" ? "" : argv[i + 4]);
        if (a == "--child-idle" && i + 4 < argc)
            return childIdle(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atof(argv[i + 3]),
                             std::atof(argv[i + 4]));
        if (a == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (a == "--idle" && i + 1 < argc)
            idle = std::atof(argv[++i]);
        else if (a == "--shots" && i + 1 < argc)
            shots = argv[++i];
    }
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const char* video = std::getenv("SDL_VIDEODRIVER");
    std::printf("frame benchmark on %s (%d frames, %.0f s idle)\n\n", video ? video : "x11", frames, idle);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const char* drivers[] = {"software", "opengl"};
    const int sizes[][2] = {{540, 960}, {1080, 1920}};

    std::printf("%-9s %-10s %9s %9s %9s\n", "renderer", "size", "median ms", "p99 ms", "max ms");
    for (const char* d : drivers) {
        for (auto& size : sizes) {
            std::string shot = shots.empty() ? "-" : shots + "/board-" + d + "-" + std::to_string(size[0]) + ".png";
            std::string env = std::string("SDL_RENDER_DRIVER=") + d + " SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy ";
            std::string out =
                run(env + "'" + self + "' --child-frames " + std::to_string(size[0]) + " " + std::to_string(size[1]) +
                    " " + std::to_string(frames) + " '" + shot + "' 2>/dev/null");
            char name[64] = "";
            double med = 0, p99 = 0, max = 0;
            if (std::sscanf(out.c_str(), "%63s %lf %lf %lf", name, &med, &p99, &max) != 4) {
                std::printf("%-9s %dx%-6d failed\n", d, size[0], size[1]);
                continue;
            }
            std::printf("%-9s %dx%-6d %9.2f %9.2f %9.2f\n", name, size[0], size[1], med, p99, max);
        }
    }
    std::printf("\n%-9s %-10s %10s %14s %14s %7s %9s\n", "renderer", "size", "idle CPU %", "first frame ms",
                "pictures ms", "redraws", "ticks/s");
    for (const char* d : drivers) {
        for (auto& size : sizes) {
            std::string env = std::string("SDL_RENDER_DRIVER=") + d + " SDL_AUDIODRIVER=dummy ";
            char spawned[64];
            std::snprintf(spawned, sizeof spawned, "%.6f", monotonic());
            std::string out =
                run(env + "'" + self + "' --child-idle " + std::to_string(size[0]) + " " + std::to_string(size[1]) +
                    " " + std::to_string(idle) + " " + spawned + " 2>/dev/null");
            double cpu = 0, first = 0, pictures = 0, rate = 0;
            int drawn = 0;
            if (std::sscanf(out.c_str(), "%lf %lf %lf %d %lf", &cpu, &first, &pictures, &drawn, &rate) != 5) {
                std::printf("%-9s %dx%-6d failed\n", d, size[0], size[1]);
                continue;
            }
            std::printf("%-9s %dx%-6d %10.2f %14.1f %14.1f %7d %9.1f\n", d, size[0], size[1], cpu, first, pictures,
                        drawn, rate);
        }
    }
    return 0;
}
