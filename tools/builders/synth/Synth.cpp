/*
 * Renders notes as samples and sums them in two double-precision channel buffers. Mix::add builds
 * each note alone in mono, as waveform times envelope times gain, then addPanned places it, wraps
 * it round a looping mix and weights the two sides; addSignal takes the same path for ready-made
 * signals. Both echo and fadeOut work on what the buffers hold when called, so they must follow
 * the notes they should affect. The stereo and mono exports do not clamp, which leaves the final
 * level to normalise.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One cycle of a waveform made of a few harmonics, looked up with linear
// interpolation; the phase is in cycles. Few harmonics keep every voice far
// below the Nyquist frequency, so nothing aliases.
class Wave {
public:
    Wave(std::initializer_list<double> harmonics) {
        for (size_t i = 0; i < table_.size(); ++i) {
            double x = 2 * kPi * static_cast<double>(i) / kSize;
            double v = 0.0;
            int h = 1;
            for (double a : harmonics) v += a * std::sin(h++ * x);
            table_[i] = v;
        }
    }

    // The cast truncates towards zero, so a negative phase needs one more step down: -0.25 becomes
    // whole = -1 and reads the table at 0.75 of a cycle, entry 3072.
    double operator()(double phase) const {
        int64_t whole = static_cast<int64_t>(phase);
        if (phase < static_cast<double>(whole)) --whole;
        double x = (phase - static_cast<double>(whole)) * kSize;
        int i = static_cast<int>(x);
        return table_[i] + (table_[i + 1] - table_[i]) * (x - i);
    }

private:
    static constexpr int kSize = 4096;
    // The extra entry repeats the start of the cycle, so interpolating from entry 4095 can read
    // its right-hand neighbour without wrapping.
    std::array<double, kSize + 1> table_;
};

const Wave sine{1.0};
const Wave padWave{1.0, 0.22, 0.07};
const Wave bassWave{1.0, 0.3, 0.06};
const Wave leadWave{1.0, 0.14, 0.05, 0.02};

// Smooth steps between 0 and 1 (raised cosines): no corner, so no click.
double rampUp(double t, double time) { return t >= time ? 1.0 : 0.5 - 0.5 * sine(0.5 * t / time + 0.25); }
// Starts a quarter cycle in, at the sine's peak: x = 0 gives 1, x = 0.5 gives 0.5, and x = 1 meets
// the trough, which is 0.
double cosineFall(double x) { return x >= 1.0 ? 0.0 : 0.5 + 0.5 * sine(0.5 * x + 0.25); }

struct Envelope {
    double attack;   // seconds of the smooth rise
    double tau;      // time constant of the fall from 1 to `sustain`
    double sustain;  // level held until the release
    double release;  // seconds of the smooth fall to zero
};

Envelope envelopeOf(Timbre timbre) {
    switch (timbre) {
        case Timbre::Pad:
            return {0.9, 1.6, 0.75, 1.6};
        case Timbre::Bass:
            return {0.02, 0.7, 0.6, 0.35};
        case Timbre::Lead:
            return {0.07, 0.5, 0.72, 0.45};
        case Timbre::Mallet:
            // With sustain 0 a struck note dies away even while held; its length only decides when
            // the release cuts the ring short.
            return {0.004, 0.8, 0.0, 0.25};
        case Timbre::Bell:
            return {0.003, 1.1, 0.0, 0.35};
        case Timbre::Brass:
            return {0.045, 0.35, 0.75, 0.3};
    }
    return {0.01, 1, 1, 0.1};
}

}  // namespace

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Mix::Mix(int rate, double seconds, bool looping)
    : rate_(rate),
      looping_(looping),
      left_(static_cast<size_t>(std::llround(seconds * rate)), 0.0),
      right_(left_.size(), 0.0) {}

void Mix::addPanned(int64_t first, const std::vector<double>& signal, double pan) {
    // Equal-power panning: the squares of the two gains add up to 2 at every position. Pan 0 gives
    // 1 on both sides, pan -1 gives 1.41 and 0.
    const double theta = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    const double gl = std::cos(theta) * std::sqrt(2.0), gr = std::sin(theta) * std::sqrt(2.0);
    const int64_t n = static_cast<int64_t>(left_.size());
    size_t from = 0;
    int64_t at = first;
    if (looping_) {
        // The % operator keeps the sign of a negative start, hence the second step: -3 in a loop
        // of 10 frames becomes 7. The loop must have at least one frame.
        at = ((first % n) + n) % n;
    } else if (at < 0) {
        // A one-shot signal that starts before time zero loses its early part, so the rest stays
        // in time: a start of -3 puts signal[3] on frame 0.
        from = static_cast<size_t>(-at);
        at = 0;
    }
    for (size_t i = from; i < signal.size(); ++i, ++at) {
        if (at == n) {
            if (!looping_) return;
            at = 0;
        }
        left_[at] += signal[i] * gl;
        right_[at] += signal[i] * gr;
    }
}

void Mix::add(const Note& note) {
    const Envelope env = envelopeOf(note.timbre);
    const double f = midiToHz(note.midi);
    const double dt = 1.0 / rate_;
    const size_t count = static_cast<size_t>(std::ceil((note.length + env.release) * rate_));
    const size_t attackEnd = static_cast<size_t>(env.attack * rate_);
    // The length must not be negative, because the result is unsigned.
    const size_t releaseStart = static_cast<size_t>(note.length * rate_);

    // Exponential curves advance by a constant factor per sample, so the loop
    // needs no exp(); sines and cosines come from the table.
    const double fallStep = std::exp(-dt / env.tau);
    double fall = 1.0;
    double releaseFrom = 0.0;
    const double fmStep = std::exp(-dt / (note.timbre == Timbre::Mallet ? 0.12 : 0.25));
    double fm = 1.0;
    const double partialStep = std::exp(-dt / 0.4);
    double partial = 1.0;

    std::vector<double> out(count);
    double phase = 0.0;  // the lead's phase is integrated because of its vibrato
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) * dt;
        double ramp = i < attackEnd ? rampUp(t, env.attack) : 1.0;
        if (i >= attackEnd) fall *= fallStep;
        // Falls from 1 towards the sustain level. A held bass note, 0.7 s after its attack, is at
        // 0.6 + 0.4 * 0.37 = 0.75.
        double amp = ramp * (env.sustain + (1.0 - env.sustain) * fall);
        // The release starts from the level reached, not from the sustain level, so a note shorter
        // than its attack does not jump. A pad released at 0.45 s of its 0.9 s attack falls from
        // 0.5.
        if (i == releaseStart) releaseFrom = amp;
        if (i >= releaseStart) amp = releaseFrom * cosineFall(static_cast<double>(i - releaseStart) * dt / env.release);

        double p = f * t;
        double v = 0.0;
        switch (note.timbre) {
            case Timbre::Pad: {
                // Two voices seven cents either side of the pitch beat slowly and gently.
                const double spread = 0.004;
                // The voices lie 0.8% apart, so a 220 Hz tone beats 1.76 times a second and higher
                // notes beat faster.
                v = 0.5 * (padWave(p * (1.0 - spread)) + padWave(p * (1.0 + spread)));
                break;
            }
            case Timbre::Bass:
                v = bassWave(p);
                break;
            case Timbre::Lead: {
                // Vibrato waits 0.25 s, then takes 0.4 s to reach 0.3% of the pitch. Without the
                // max, rampUp would get a negative time and return about 0.69 at the note's start.
                double depth = 0.003 * rampUp(std::max(0.0, t - 0.25), 0.4);
                phase += f * (1.0 + depth * sine(5.2 * t)) * dt;
                v = leadWave(phase);
                break;
            }
            case Timbre::Mallet: {
                double index = 0.15 + 1.1 * fm;
                // The index is in radians but Wave counts cycles, hence the division by 2 pi. As
                // the index decays from 1.25 to 0.15 the tone loses its overtones and nears a
                // plain sine.
                v = sine(p + index / (2 * kPi) * sine(p));
                break;
            }
            case Timbre::Bell: {
                double index = 0.25 + 1.0 * fm;
                v = sine(p + index / (2 * kPi) * sine(2 * p)) + 0.15 * sine(3 * p) * partial;
                break;
            }
            case Timbre::Brass: {
                // Brightness opens with the attack, as a horn's does.
                double bright = 0.35 + 0.25 * rampUp(t, 0.08);
                double weight = 1.0;
                for (int h = 1; h <= 8; ++h) {
                    // Harmonic h has the weight bright^(h-1) / h. Once bright reaches 0.6 the
                    // first four are 1, 0.3, 0.12 and 0.054.
                    v += weight / h * sine(h * p);
                    weight *= bright;
                }
                v *= 0.7;
                break;
            }
        }
        fm *= fmStep;
        partial *= partialStep;
        out[i] = v * amp * note.gain;
    }
    addPanned(std::llround(note.start * rate_), out, note.pan);
}

void Mix::addSignal(const std::vector<double>& signal, double start, double pan) {
    addPanned(std::llround(start * rate_), signal, pan);
}

void Mix::echo(double delay, double feedback, double wet, double darkenHz) {
    const size_t n = left_.size();
    const int64_t d = std::llround(delay * rate_);
    // Low-pass coefficient for the cutoff: 2500 Hz at a rate of 44100 gives about 0.30, the share
    // of the remaining difference the state covers per sample.
    const double a = 1.0 - std::exp(-2 * kPi * darkenHz / rate_);
    std::vector<double> tap(n);
    for (size_t i = 0; i < n; ++i) tap[i] = 0.5 * (left_[i] + right_[i]);
    std::vector<double> outL(n, 0.0), outR(n, 0.0);
    double gain = wet;
    // Stops once a repeat is below -80 dB: wet 0.25 with feedback 0.35 gives eight repeats.
    // Feedback must stay below 1, or a loop would never get there.
    for (int repeat = 1; gain > 1e-4; ++repeat, gain *= feedback) {
        // Darken this repeat with a one-pole low-pass; on a loop the filter
        // runs twice round so that its state at the start is the one the end
        // leaves behind.
        double state = 0.0;
        for (int pass = looping_ ? 0 : 1; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                state += a * (tap[i] - state);
                // Storing during the warm-up pass too would filter this repeat twice. The result
                // stays in tap, so the next repeat is darkened further.
                if (pass == 1) tap[i] = state;
            }
        std::vector<double>& side = repeat % 2 ? outL : outR;
        size_t shift = static_cast<size_t>(d) * static_cast<size_t>(repeat);
        if (looping_)
            shift %= n;
        else if (shift >= n)
            break;
        size_t j = shift;
        for (size_t i = 0; i < n; ++i, ++j) {
            if (j == n) {
                if (!looping_) break;
                j = 0;
            }
            side[j] += gain * tap[i];
        }
    }
    for (size_t i = 0; i < n; ++i) {
        left_[i] += outL[i];
        right_[i] += outR[i];
    }
}

void normalise(Sound& sound, double peakDb) {
    float peak = 0.0f;
    for (float s : sound.samples) peak = std::max(peak, std::fabs(s));
    // Silent or empty sound is left alone, as there is no peak to divide by.
    if (peak == 0.0f) return;
    float scale = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : sound.samples) s *= scale;
}

void Mix::fadeOut(double seconds) {
    size_t count = std::min(left_.size(), static_cast<size_t>(seconds * rate_));
    size_t from = left_.size() - count;
    for (size_t i = 0; i < count; ++i) {
        // Counting from i + 1 puts the last frame at exactly cos(pi), so the fade ends on zero:
        // four frames get 0.85, 0.5, 0.15 and 0.
        double g = 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i + 1) / static_cast<double>(count));
        left_[from + i] *= g;
        right_[from + i] *= g;
    }
}

Sound Mix::stereo() const {
    Sound s;
    s.rate = rate_;
    s.channels = 2;
    s.samples.resize(left_.size() * 2);
    for (size_t i = 0; i < left_.size(); ++i) {
        s.samples[2 * i] = static_cast<float>(left_[i]);
        s.samples[2 * i + 1] = static_cast<float>(right_[i]);
    }
    return s;
}

Sound Mix::mono() const {
    Sound s;
    s.rate = rate_;
    s.channels = 1;
    s.samples.resize(left_.size());
    for (size_t i = 0; i < left_.size(); ++i) s.samples[i] = static_cast<float>(0.5 * (left_[i] + right_[i]));
    return s;
}

// The seed must not be zero: shifts and xors keep a zero state at zero, and each call would then
// return -1.
double Noise::next() {
    // xorshift32: tiny, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}
