#include <vector>

#include "Compositions.h"
#include "Synth.h"

namespace {

struct Chord {
    double beats;
    std::vector<int> pad;  // held chord tones
    int bass;
    std::vector<int> arp;  // four tones the broken chord walks through, low to high
};

struct Step {
    double beats;
    int midi;  // 0: a rest
};

struct Arpeggio {
    Timbre timbre;
    double every;              // beats between notes
    std::vector<int> pattern;  // indices into the chord's arp tones
    double ring;               // seconds each note rings before its release
    double gain;
    double pan;
};

// Places notes on a beat grid at a fixed tempo.
class Score {
public:
    Score(Mix& mix, double bpm) : mix_(mix), beat_(60.0 / bpm) {}

    // Chords from `startBeat` on; returns the beat after the last chord.
    double chords(const std::vector<Chord>& progression, double startBeat, double padGain, double bassGain,
                  const Arpeggio* arp) {
        double at = startBeat;
        for (const Chord& chord : progression) {
            double seconds = chord.beats * beat_;
            // Pads overlap into the next chord through their release: no gap.
            for (size_t i = 0; i < chord.pad.size(); ++i) {
                // Spread the chord from a little left to a little right.
                double pan = chord.pad.size() > 1
                                 ? -0.3 + 0.6 * static_cast<double>(i) / static_cast<double>(chord.pad.size() - 1)
                                 : 0.0;
                mix_.add({Timbre::Pad, at * beat_, seconds, static_cast<double>(chord.pad[i]), padGain, pan});
            }
            mix_.add({Timbre::Bass, at * beat_, seconds - 0.15, static_cast<double>(chord.bass), bassGain, 0.0});
            if (arp) {
                int count = static_cast<int>(chord.beats / arp->every + 0.5);
                for (int k = 0; k < count; ++k) {
                    int tone = chord.arp[arp->pattern[k % arp->pattern.size()] % chord.arp.size()];
                    // The first note of a chord a touch stronger, the rest alike.
                    double gain = arp->gain * (k == 0 ? 1.15 : 1.0);
                    mix_.add({arp->timbre, (at + k * arp->every) * beat_, arp->ring, static_cast<double>(tone), gain,
                              arp->pan});
                }
            }
            at += chord.beats;
        }
        return at;
    }

    void melody(const std::vector<Step>& steps, double startBeat, Timbre timbre, double gain, double pan) {
        double at = startBeat;
        for (const Step& step : steps) {
            if (step.midi > 0) {
                // Legato, but each note released just before the next begins.
                double length = step.beats * beat_ - 0.08;
                mix_.add({timbre, at * beat_, length, static_cast<double>(step.midi), gain, pan});
            }
            at += step.beats;
        }
    }

    double beat() const { return beat_; }

private:
    Mix& mix_;
    double beat_;
};

}  // namespace

Sound menuMusic() {
    // F major, 80 bpm: 24 bars of 3 s, 72 s. A beat is a whole number of
    // samples (33075), so every note starts exactly on the grid.
    const double bpm = 80;
    const double bars = 24;
    Mix mix(kSampleRate, bars * 4 * 60.0 / bpm, true);
    Score score(mix, bpm);

    const Chord Fmaj7{4, {57, 60, 64}, 41, {65, 69, 72, 76}};
    const Chord Dm7{4, {57, 60, 65}, 38, {62, 65, 69, 72}};
    const Chord Bbmaj7{4, {57, 62, 65}, 46, {58, 62, 65, 69}};
    const Chord Csus4{2, {55, 60, 65}, 48, {60, 65, 67, 72}};
    const Chord C{2, {55, 60, 64}, 48, {60, 64, 67, 72}};
    const Chord Am7{4, {55, 60, 64}, 45, {57, 60, 64, 67}};
    const Chord Cwhole{4, {55, 60, 64}, 48, {60, 64, 67, 72}};
    const Chord Gm7{4, {53, 58, 62}, 43, {55, 58, 62, 65}};
    const Chord C7{4, {55, 58, 64}, 48, {60, 64, 67, 70}};
    const Chord F{4, {57, 60, 65}, 41, {65, 69, 72, 77}};
    const Chord CoverE{4, {55, 60, 64}, 40, {60, 64, 67, 72}};

    const std::vector<Chord> verse{Fmaj7, Dm7, Bbmaj7, Csus4, C, Fmaj7, Am7, Bbmaj7, Csus4, C};
    const std::vector<Chord> bridge{Bbmaj7, Cwhole, Am7, Dm7, Gm7, C7, F, CoverE};

    const Arpeggio quarters{Timbre::Mallet, 1.0, {0, 1, 2, 1}, 0.9, 0.085, -0.35};
    const Arpeggio eighths{Timbre::Mallet, 0.5, {0, 1, 2, 3, 2, 1, 2, 1}, 0.7, 0.065, -0.35};
    const Arpeggio rolling{Timbre::Mallet, 0.5, {0, 2, 1, 3, 0, 2, 1, 2}, 0.7, 0.06, -0.35};

    double at = score.chords(verse, 0, 0.065, 0.14, &quarters);
    at = score.chords(verse, at, 0.065, 0.14, &eighths);
    score.chords(bridge, at, 0.06, 0.13, &rolling);

    const std::vector<Step> first{
        {1.5, 76}, {0.5, 74}, {2, 72}, {1, 69}, {1, 72}, {2, 74}, {1.5, 77}, {0.5, 76}, {1, 74},
        {1, 72},   {1, 74},   {1, 72}, {2, 67}, {1, 69}, {1, 72}, {2, 77},   {1.5, 76}, {0.5, 74},
        {1, 72},   {1, 76},   {2, 74}, {1, 77}, {1, 74}, {3, 72}, {1, 0},
    };
    const std::vector<Step> second{
        {1, 72},   {1, 77},   {1, 76},   {1, 72},   {2, 74},   {1, 69},   {1, 72}, {1, 74}, {1, 77},
        {1.5, 81}, {0.5, 79}, {2, 79},   {2, 76},   {1.5, 77}, {0.5, 76}, {2, 72}, {1, 76}, {1, 79},
        {1, 76},   {1, 72},   {1.5, 74}, {0.5, 72}, {1, 69},   {1, 74},   {4, 72},
    };
    const std::vector<Step> answer{
        {2, 74}, {2, 77}, {3, 76}, {1, 0},  {2, 72}, {1, 76}, {1, 74}, {4, 69}, {2, 70},
        {1, 74}, {1, 77}, {2, 76}, {2, 79}, {1, 77}, {1, 76}, {2, 72}, {2, 67}, {2, 0},
    };
    score.melody(first, 0, Timbre::Lead, 0.2, 0.25);
    score.melody(second, 32, Timbre::Lead, 0.2, 0.25);
    score.melody(answer, 64, Timbre::Bell, 0.28, 0.2);

    mix.echo(0.75 * score.beat(), 0.35, 0.25, 2500);
    Sound sound = mix.stereo();
    normalise(sound, -6.0);
    return sound;
}

Sound boardMusic() {
    // D major, 90 bpm: 24 bars of 2.67 s, 64 s; a beat is 29400 samples.
    // The first eight bars have no tune at all, and the tune that follows is
    // slow and soft: this plays while the player thinks.
    const double bpm = 90;
    const double bars = 24;
    Mix mix(kSampleRate, bars * 4 * 60.0 / bpm, true);
    Score score(mix, bpm);

    const Chord Dmaj7{4, {54, 57, 61}, 38, {74, 76, 78, 81}};
    const Chord Fsm7{4, {57, 61, 64}, 42, {73, 76, 78, 81}};
    const Chord Gmaj7{4, {54, 59, 62}, 43, {74, 78, 79, 83}};
    const Chord Asus4{2, {57, 62, 64}, 45, {69, 74, 76, 81}};
    const Chord A{2, {57, 61, 64}, 45, {69, 73, 76, 81}};
    const Chord Bm7{4, {54, 57, 62}, 47, {74, 78, 81, 83}};
    const Chord Em7{4, {55, 59, 62}, 40, {71, 74, 76, 79}};
    const std::vector<Chord> cycle{Dmaj7, Fsm7, Gmaj7, Asus4, A, Bm7, Gmaj7, Em7, Asus4, A};

    const Arpeggio still{Timbre::Bell, 1.0, {0, 2, 1, 3}, 1.2, 0.05, 0.3};
    const Arpeggio moving{Timbre::Bell, 0.5, {0, 1, 2, 3, 2, 1, 2, 3}, 0.9, 0.04, 0.3};
    const Arpeggio turning{Timbre::Bell, 0.5, {0, 2, 1, 3, 2, 0, 3, 1}, 0.9, 0.038, 0.3};

    double at = score.chords(cycle, 0, 0.06, 0.13, &still);
    at = score.chords(cycle, at, 0.06, 0.13, &moving);
    score.chords(cycle, at, 0.06, 0.13, &turning);

    const std::vector<Step> tune{
        {2, 69}, {2, 76}, {3, 73}, {1, 0},  {1, 71}, {1, 74}, {2, 78}, {4, 76}, {1.5, 74}, {0.5, 73},
        {2, 71}, {1, 74}, {1, 71}, {2, 74}, {2, 79}, {1, 78}, {1, 76}, {2, 76}, {2, 73},
    };
    const std::vector<Step> reply{
        {2, 78}, {1, 76}, {1, 74}, {2, 73}, {2, 69}, {1.5, 71}, {0.5, 74}, {2, 79}, {2, 74}, {2, 76},
        {2, 74}, {1, 78}, {1, 81}, {2, 79}, {2, 74}, {1, 76},   {1, 78},   {2, 79}, {4, 76},
    };
    score.melody(tune, 32, Timbre::Lead, 0.15, -0.2);
    score.melody(reply, 64, Timbre::Lead, 0.15, -0.2);

    mix.echo(0.75 * score.beat(), 0.3, 0.22, 2200);
    Sound sound = mix.stereo();
    normalise(sound, -6.0);
    return sound;
}
