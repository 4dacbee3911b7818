// The game's music and sound effects, written as scores for the synthesiser.
//
// The two tracks loop without a seam and last over a minute: the menu track is
// a warm F major tune at 80 beats a minute, the board track a lighter,
// sparser D major piece at 90 that stays out of the way of thinking. The
// effects are short one-shots that start and end in silence. Every sound is
// normalised to a fixed peak level, the same on every build.
#pragma once

#include "Wav.h"

constexpr int kSampleRate = 44100;

Sound menuMusic();
Sound boardMusic();

Sound tapSound();     // a button press
Sound noSound();      // a locked card that will not move
Sound swapSound();    // two cards changing places
Sound solvedSound();  // a column solved
Sound wonSound();     // a level won
