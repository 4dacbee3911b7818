// Plain 16-bit PCM WAV files: what the synthesiser writes and its check reads.
//
// Samples are floats in [-1, 1], interleaved by channel. Writing rounds to the
// nearest 16-bit step and clamps, so the same sound gives the same bytes, and
// goes through a temporary file renamed into place.
#pragma once

#include <string>
#include <vector>

struct Sound {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return static_cast<double>(frames()) / rate; }
};

// Throws std::runtime_error when the file cannot be written.
void writeWav(const Sound& sound, const std::string& path);

// Throws std::runtime_error when the file is missing or not 16-bit PCM.
Sound readWav(const std::string& path);
