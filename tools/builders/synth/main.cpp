// Writes the game's music and sound effects as 16-bit WAV files.
//
//   kindred-synth OUT_DIR
//
// OUT_DIR receives menu.wav and board.wav (44100 Hz stereo, looping) and
// tap.wav, swap.wav, solved.wav, won.wav and no.wav (44100 Hz mono one-shots).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "Compositions.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kindred-synth OUT_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::vector<std::pair<const char*, std::function<Sound()>>> sounds{
        {"menu.wav", menuMusic},     {"board.wav", boardMusic}, {"tap.wav", tapSound}, {"swap.wav", swapSound},
        {"solved.wav", solvedSound}, {"won.wav", wonSound},     {"no.wav", noSound},
    };
    try {
        // The sounds are independent: render them side by side.
        std::vector<std::future<void>> jobs;
        for (const auto& [name, make] : sounds)
            jobs.push_back(std::async(std::launch::async,
                                      [&out, name = name, make = make] { writeWav(make(), (out / name).string()); }));
        for (auto& job : jobs) job.get();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kindred-synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
