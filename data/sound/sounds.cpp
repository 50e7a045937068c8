/*
 * Builds each sound as a wave of doubles and turns it into 16-bit frames. A builder sizes its wave
 * first; the add_ functions then mix into it from a start frame and stop at its end, so layers may
 * overlap and their sum may pass 1.0. finish() brings the sum to its final loudness, which
 * make_sound picks along with the builder. Each builder that needs noise starts its own generator,
 * so a sound does not depend on which others were made before it.
 */
#include "sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "shell/asset_table.h"

namespace {

using Wave = std::vector<double>;

constexpr double PI = 3.14159265358979323846;

// Cuts off any part of a frame.
int frames(double seconds) {
    return static_cast<int>(seconds * SAMPLE_RATE);
}

double time_of(int frame) {
    return static_cast<double>(frame) / SAMPLE_RATE;
}

// A struck partial: starts at once and dies away.
void add_partial(Wave &wave, int start, double hz, double level, double decay_s) {
    for (int i = start; i < static_cast<int>(wave.size()); i++) {
        const double t = time_of(i - start);
        // decay_s is the time to fall to 1/e, about 37 %; after five times as long less than 1 %
        // is left.
        wave[i] += level * std::exp(-t / decay_s) * std::sin(2 * PI * hz * t);
    }
}

// A sung partial: a short rise, then a slow fall, so that it neither clicks nor rings on.
void add_note(Wave &wave, int start, double hz, double level, double length_s) {
    const int length = frames(length_s);
    const double rise_s = 0.008;
    for (int i = 0; i < length && start + i < static_cast<int>(wave.size()); i++) {
        const double t = time_of(i);
        const double rise = t < rise_s ? t / rise_s : 1.0;
        // The exponential alone would still be at e^-3, about 5 %, when the note ends; the linear
        // factor takes it down to nothing.
        const double fall = std::exp(-t / (length_s / 3)) * (1 - static_cast<double>(i) / length);
        wave[start + i] += level * rise * fall * std::sin(2 * PI * hz * t);
    }
}

// The same noise on every build.
struct Noise {
    uint32_t state = 0x5eed1234u;
    double next() {
        // The wrap at 32 bits is part of the generator.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits over 2^23 run from 0 to just under 2, so the result lies in [-1, 1).
        // The low bits are dropped because they repeat soonest in a generator of this kind.
        return static_cast<double>(state >> 8) / (1u << 23) - 1.0;
    }
};

void add_noise_burst(Wave &wave, Noise &noise, int start, double level, double decay_s) {
    for (int i = start; i < static_cast<int>(wave.size()); i++) {
        wave[i] += level * std::exp(-time_of(i - start) / decay_s) * noise.next();
    }
}

// Sparse grains that fade, like a fire's sparks.
void add_crackle(Wave &wave, Noise &noise, int start, double level, double length_s) {
    const int length = frames(length_s);
    for (int i = 0; i < length && start + i < static_cast<int>(wave.size()); i++) {
        // With values spread over [-1, 1), about 0.015 / 2 = 0.75 % of the frames start a grain.
        // The grain draws from the same generator, so changing its length also moves the sparks
        // after it.
        if (noise.next() > 0.985) {
            const double fade = 1 - static_cast<double>(i) / length;
            const int grain = frames(0.0015);
            for (int g = 0; g < grain && start + i + g < static_cast<int>(wave.size()); g++) {
                wave[start + i + g] +=
                    level * fade * (1 - static_cast<double>(g) / grain) * noise.next();
            }
        }
    }
}

Wave tap() {
    Wave wave(frames(0.09));
    Noise noise;
    add_noise_burst(wave, noise, 0, 0.25, 0.0015);
    add_partial(wave, 0, 820, 0.6, 0.012);
    add_partial(wave, 0, 1930, 0.3, 0.006);
    add_partial(wave, 0, 3150, 0.15, 0.004);
    return wave;
}

Wave knock() {
    // The wave is silent for KNOCK_LEAD_FRAMES; every layer must start after them to stay
    // together.
    Wave wave(KNOCK_LEAD_FRAMES + frames(0.3));
    Noise noise;
    add_noise_burst(wave, noise, KNOCK_LEAD_FRAMES, 0.3, 0.003);
    add_partial(wave, KNOCK_LEAD_FRAMES, 185, 0.7, 0.045);
    add_partial(wave, KNOCK_LEAD_FRAMES, 430, 0.45, 0.025);
    add_partial(wave, KNOCK_LEAD_FRAMES, 780, 0.25, 0.014);
    // Goes on from where the burst left the generator, so swapping the two calls would change
    // both.
    add_crackle(wave, noise, KNOCK_LEAD_FRAMES + frames(0.02), 0.5, 0.2);
    return wave;
}

// Four notes rising by a major chord to the octave, each with its octave above.
Wave win() {
    const double notes[] = {523.25, 659.26, 783.99, 1046.5};
    const double step_s = 0.15;
    Wave wave(frames(0.85));
    for (int n = 0; n < 4; n++) {
        const int start = frames(n * step_s);
        // The first three notes last 0.3 s and so overlap the next by one step; the last starts at
        // 0.45 s and gets the remaining 0.4 s.
        const double length_s = n == 3 ? 0.85 - 3 * step_s : 2 * step_s;
        add_note(wave, start, notes[n], 0.5, length_s);
        add_note(wave, start, 2 * notes[n], 0.12, length_s);
    }
    return wave;
}

Wave click() {
    Wave wave(frames(0.03));
    Noise noise;
    add_noise_burst(wave, noise, 0, 0.3, 0.001);
    add_partial(wave, 0, 2600, 0.5, 0.003);
    return wave;
}

Wave refused() {
    Wave wave(frames(0.28));
    // Whole multiples of 110 Hz, heard as one low tone.
    add_note(wave, 0, 110, 0.6, 0.28);
    add_note(wave, 0, 220, 0.25, 0.28);
    add_note(wave, 0, 330, 0.1, 0.28);
    return wave;
}

// A DC blocker, so that no sound leaves the speaker off its rest.
void remove_offset(Wave &wave) {
    double last_in = 0;
    double last_out = 0;
    for (double &x : wave) {
        // Passes changes and lets a constant die away: a steady input of 1 comes out as 1, 0.995,
        // 0.990 and so on.
        const double out = x - last_in + 0.995 * last_out;
        last_in = x;
        last_out = out;
        x = out;
    }
}

// Scaled so that its loudest frame is `peak` of full scale, and ended without a click.
std::vector<int16_t> finish(Wave wave, double peak) {
    // Filter, fade, then measure: the filter can leave the end off zero, and both change the
    // loudest frame.
    remove_offset(wave);
    const int fade = frames(0.005);
    // Counts back from the end, so the last frame becomes exactly 0.
    for (int i = 0; i < fade && i < static_cast<int>(wave.size()); i++) {
        wave[wave.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    double loudest = 0;
    for (double x : wave) {
        loudest = std::fmax(loudest, std::fabs(x));
    }
    std::vector<int16_t> out;
    out.reserve(wave.size());
    for (double x : wave) {
        // Needs a frame that is not zero, which the partials of each builder provide. At a peak of
        // 0.3 the loudest frame becomes 9830.
        out.push_back(static_cast<int16_t>(std::lround(x / loudest * peak * 32767)));
    }
    return out;
}

} // namespace

std::vector<int16_t> make_sound(int index) {
    switch (index) {
    case ASSET_TAP_SOUND:
        return finish(tap(), 0.3);
    case ASSET_KNOCK_SOUND:
        return finish(knock(), 0.6);
    case ASSET_WIN_SOUND:
        return finish(win(), 0.45);
    case ASSET_CLICK_SOUND:
        return finish(click(), 0.15);
    case ASSET_REFUSED_SOUND:
        return finish(refused(), 0.4);
    }
    return {};
}
