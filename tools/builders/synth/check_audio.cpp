// Checks the generated sounds as the game will play them, reading the files
// back: levels sane (peak near -6 dBFS, RMS well below), looping tracks at
// least a minute long with no click and no jump in loudness where the end
// runs into the start, one-shots starting and ending in silence.
//
//   kindred-audio-check STAMP (--loop FILE | --once FILE)...
//
// Prints the figures of every file; any failed check fails the build. STAMP
// is written when all pass.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "Wav.h"

namespace {

double toDb(double v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; }

// The level that only one in a thousand of the values exceeds.
double percentile999(std::vector<double> values) {
    if (values.empty()) return 0.0;
    size_t k = values.size() - 1 - values.size() / 1000;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

double rmsOf(const std::vector<double>& x, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(count));
}

struct Report {
    std::string name;
    std::vector<std::string> failures;
    void require(bool ok, const std::string& what) {
        if (!ok) failures.push_back(what);
    }
};

bool check(const std::string& path, bool looping) {
    Sound sound = readWav(path);
    Report report{path, {}};
    const size_t n = sound.frames();
    const int channels = sound.channels;
    report.require(sound.rate == 44100 || sound.rate == 22050, "sample rate is " + std::to_string(sound.rate));
    report.require(n > 16, "too short to judge");
    if (n <= 16) {
        std::fprintf(stderr, "%s: too short to judge\n", path.c_str());
        return false;
    }

    double peak = 0.0, power = 0.0, worstDc = 0.0;
    std::vector<std::vector<double>> channel(channels, std::vector<double>(n));
    for (int c = 0; c < channels; ++c) {
        double sum = 0.0;
        for (size_t i = 0; i < n; ++i) {
            double v = sound.samples[i * channels + c];
            channel[c][i] = v;
            peak = std::max(peak, std::fabs(v));
            power += v * v;
            sum += v;
        }
        worstDc = std::max(worstDc, std::fabs(sum / static_cast<double>(n)));
    }
    double rms = std::sqrt(power / static_cast<double>(n * channels));
    double peakDb = toDb(peak), rmsDb = toDb(rms);
    report.require(peakDb >= -12.0 && peakDb <= -3.0, "peak " + std::to_string(peakDb) + " dBFS outside -12..-3");
    report.require(rmsDb <= peakDb - 8.0, "RMS too close to the peak (too loud, too dense)");
    report.require(rmsDb >= -45.0, "nearly silent");
    report.require(worstDc < 0.005, "DC offset " + std::to_string(worstDc));

    std::printf("%s: %.2f s, %d ch, %d Hz, peak %.2f dBFS, RMS %.2f dBFS", path.c_str(), sound.seconds(), channels,
                sound.rate, peakDb, rmsDb);

    if (looping) {
        report.require(channels == 2, "music should be stereo");
        report.require(sound.seconds() >= 60.0, "shorter than a minute");
        double worstStep = 0.0, worstStepLimit = 0.0, worstCurve = 0.0, worstCurveLimit = 0.0, worstJumpDb = -120.0;
        for (int c = 0; c < channels; ++c) {
            const std::vector<double>& x = channel[c];
            std::vector<double> steps(n - 1), curves(n - 2);
            for (size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(x[i + 1] - x[i]);
            for (size_t i = 0; i + 2 < n; ++i) curves[i] = std::fabs(x[i + 2] - 2 * x[i + 1] + x[i]);
            double stepLimit = percentile999(steps), curveLimit = percentile999(curves);
            // Across the seam the signal must move as it does anywhere else:
            // the same first step and the same bend.
            double step = std::fabs(x[0] - x[n - 1]);
            double curve = std::max(std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]), std::fabs(x[1] - 2 * x[0] + x[n - 1]));
            report.require(step <= stepLimit, "click at the loop point (step " + std::to_string(step) + ")");
            report.require(curve <= curveLimit, "kink at the loop point (bend " + std::to_string(curve) + ")");
            // A tail that was cut at the end instead of carried round to the
            // start leaves the first half-second much quieter than the last.
            // (Louder is fine: a phrase may begin there.)
            size_t window = static_cast<size_t>(sound.rate / 2);
            double jump = toDb(rmsOf(x, n - window, window)) - toDb(rmsOf(x, 0, window));
            report.require(jump <= 6.0, "the loop starts much quieter than it ends");
            if (step > worstStep) worstStep = step;
            worstStepLimit = std::max(worstStepLimit, stepLimit);
            worstCurve = std::max(worstCurve, curve);
            worstCurveLimit = std::max(worstCurveLimit, curveLimit);
            worstJumpDb = std::max(worstJumpDb, jump);
        }
        std::printf(
            ", seam step %.4f (99.9%% of steps below %.4f), bend %.5f (below %.5f), end louder than start by %.1f dB",
            worstStep, worstStepLimit, worstCurve, worstCurveLimit, worstJumpDb);
    } else {
        report.require(sound.seconds() <= 5.0, "longer than an effect should be");
        double edge = 0.0;
        for (int c = 0; c < channels; ++c)
            edge = std::max({edge, std::fabs(channel[c][0]), std::fabs(channel[c][n - 1])});
        report.require(edge <= 1.0 / 1024, "does not start and end in silence");
        std::printf(", ends at %.1f dBFS", toDb(edge));
    }
    std::printf("\n");
    for (const std::string& f : report.failures) std::fprintf(stderr, "%s: %s\n", path.c_str(), f.c_str());
    return report.failures.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: kindred-audio-check STAMP (--loop FILE | --once FILE)...\n", stderr);
        return 2;
    }
    bool ok = true;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string kind = argv[i];
        if (kind != "--loop" && kind != "--once") {
            std::fprintf(stderr, "kindred-audio-check: unknown option %s\n", kind.c_str());
            return 2;
        }
        try {
            ok = check(argv[i + 1], kind == "--loop") && ok;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kindred-audio-check: %s\n", e.what());
            ok = false;
        }
    }
    if (!ok) return 1;
    std::ofstream stamp(argv[1], std::ios::trunc);
    stamp << "sounds checked\n";
    return stamp ? 0 : 1;
}
