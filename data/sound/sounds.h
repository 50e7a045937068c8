#pragma once

#include <cstdint>
#include <vector>

// The game's sounds, made from envelopes, noise and a few partials: signed 16-bit mono frames
// at SAMPLE_RATE, the same every time.

// The sound at a sample's position in the asset table; empty for any other position.
std::vector<int16_t> make_sound(int index);
