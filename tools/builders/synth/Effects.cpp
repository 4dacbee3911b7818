#include <cmath>
#include <vector>

#include "Compositions.h"
#include "Synth.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A soft pitched tick: a sine gliding down an octave's fraction, gone in a
// few hundredths of a second.
std::vector<double> tick(double fromHz, double toHz, double seconds) {
    std::vector<double> out(static_cast<size_t>(seconds * kSampleRate));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = toHz + (fromHz - toHz) * std::exp(-t / 0.02);
        phase += f / kSampleRate;
        double attack = t < 0.0015 ? 0.5 - 0.5 * std::cos(kPi * t / 0.0015) : 1.0;
        double v = std::sin(2 * kPi * phase) + 0.2 * std::sin(4 * kPi * phase);
        out[i] = v * attack * std::exp(-t / 0.028);
    }
    return out;
}

// Air moving: noise through a band-pass whose centre sweeps up and back down,
// under a smooth rise and fall.
std::vector<double> swish(double seconds, uint32_t seed) {
    Noise noise(seed);
    std::vector<double> out(static_cast<size_t>(seconds * kSampleRate));
    double low = 0.0, band = 0.0;  // state-variable filter
    for (size_t i = 0; i < out.size(); ++i) {
        double x = static_cast<double>(i) / static_cast<double>(out.size());
        double centre = 500.0 + 2200.0 * std::sin(kPi * x);
        double f = 2.0 * std::sin(kPi * centre / kSampleRate);
        double q = 0.7;
        double high = noise.next() - low - q * band;
        band += f * high;
        low += f * band;
        double shape = std::sin(kPi * x);
        out[i] = band * shape * shape;
    }
    return out;
}

}  // namespace

Sound tapSound() {
    Mix mix(kSampleRate, 0.2, false);
    mix.addSignal(tick(1500, 950, 0.18), 0.0, 0.0);
    mix.fadeOut(0.02);
    Sound sound = mix.mono();
    normalise(sound, -9.0);
    return sound;
}

Sound noSound() {
    // Two low, soft ticks falling a little: "not this one", never an alarm.
    Mix mix(kSampleRate, 0.3, false);
    mix.addSignal(tick(420, 330, 0.12), 0.0, 0.0);
    mix.addSignal(tick(360, 280, 0.14), 0.09, 0.0);
    mix.fadeOut(0.03);
    Sound sound = mix.mono();
    normalise(sound, -12.0);
    return sound;
}

Sound swapSound() {
    Mix mix(kSampleRate, 0.75, false);
    mix.addSignal(swish(0.24, 0x5A4Bu), 0.0, 0.0);
    // Two soft plucks, a fourth apart, as the cards land.
    mix.add({Timbre::Mallet, 0.07, 0.18, 81, 0.35, 0.0});
    mix.add({Timbre::Mallet, 0.14, 0.22, 86, 0.3, 0.0});
    mix.fadeOut(0.05);
    Sound sound = mix.mono();
    normalise(sound, -9.0);
    return sound;
}

Sound solvedSound() {
    // A rising D major chime (the board track's key) over a faint chord.
    Mix mix(kSampleRate, 2.2, false);
    const int chime[] = {81, 86, 90, 93};
    for (int i = 0; i < 4; ++i) mix.add({Timbre::Bell, 0.085 * i, 0.9, static_cast<double>(chime[i]), 0.3, 0.0});
    for (int tone : {62, 66, 69}) mix.add({Timbre::Pad, 0.0, 0.5, static_cast<double>(tone), 0.12, 0.0});
    mix.echo(0.18, 0.3, 0.2, 3000);
    mix.fadeOut(0.25);
    Sound sound = mix.mono();
    normalise(sound, -6.0);
    return sound;
}

Sound wonSound() {
    // Three quick horn notes up the D major chord, then the full chord held,
    // with bells sparkling above it.
    Mix mix(kSampleRate, 3.0, false);
    const int run[] = {62, 66, 69};
    for (int i = 0; i < 3; ++i) mix.add({Timbre::Brass, 0.13 * i, 0.1, static_cast<double>(run[i]), 0.28, 0.0});
    const double chordAt = 0.42;
    for (int tone : {62, 66, 69, 74}) mix.add({Timbre::Brass, chordAt, 1.05, static_cast<double>(tone), 0.2, 0.0});
    mix.add({Timbre::Bass, chordAt, 1.05, 50, 0.3, 0.0});
    const int sparkle[] = {86, 90, 93, 98};
    for (int i = 0; i < 4; ++i)
        mix.add({Timbre::Bell, chordAt + 0.07 * i, 0.7, static_cast<double>(sparkle[i]), 0.12, 0.0});
    mix.echo(0.16, 0.3, 0.18, 3000);
    mix.fadeOut(0.3);
    Sound sound = mix.mono();
    normalise(sound, -6.0);
    return sound;
}
