// A small additive and FM synthesiser for the game's music and effects.
//
// A Mix is a stereo buffer of a fixed length. A looping mix is circular: a
// note or an echo that runs past the end continues from the start, so the last
// sample leads into the first exactly as any two neighbours do and the loop
// has no seam. A one-shot mix simply ends; its notes must finish inside it.
//
// Every voice starts and ends at zero through smooth (raised-cosine) attack and
// release ramps, tunings are equal-tempered on A = 440 Hz, and nothing depends
// on a clock or on unseeded randomness: the same score gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

#include "Wav.h"

enum class Timbre {
    Pad,     // soft detuned chord tones, slow attack
    Bass,    // round sine bass with a little second harmonic
    Lead,    // flute-like melody with delayed vibrato
    Mallet,  // electric-piano pluck (FM, carrier to modulator 1:1)
    Bell,    // glassy bell (FM 1:2), long ring
    Brass,   // bright additive horn for the fanfare
};

struct Note {
    Timbre timbre = Timbre::Lead;
    double start = 0;   // seconds
    double length = 0;  // seconds until the release begins
    double midi = 69;   // pitch as a MIDI note number (69 = A 440 Hz)
    double gain = 0.2;
    double pan = 0;  // -1 left, 0 centre, +1 right
};

double midiToHz(double midi);

class Mix {
public:
    Mix(int rate, double seconds, bool looping);

    int rate() const { return rate_; }
    size_t frames() const { return left_.size(); }

    void add(const Note& note);
    // Adds a mono signal at `start` seconds, panned like a note.
    void addSignal(const std::vector<double>& signal, double start, double pan);

    // A ping-pong echo: repeats every `delay` seconds, each `feedback` times
    // quieter and a little darker than the one before, alternating sides.
    void echo(double delay, double feedback, double wet, double darkenHz);

    // Fades the last `seconds` to silence (one-shots only).
    void fadeOut(double seconds);

    Sound stereo() const;
    Sound mono() const;

private:
    void addPanned(int64_t first, const std::vector<double>& signal, double pan);

    int rate_;
    bool looping_;
    std::vector<double> left_, right_;
};

// Scales so that the loudest sample sits at `peakDb` dBFS.
void normalise(Sound& sound, double peakDb);

// A deterministic noise source for the effects (uniform in [-1, 1]).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next();

private:
    uint32_t state_;
};
