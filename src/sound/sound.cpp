#include "sound.h"

#include <allegro.h>

#include <cstdlib>
#include <string>

#include "play/screen_layout.h"
#include "rules/log.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "shell/settings.h"

static constexpr const char *SOUND_SETTING = "sound";
static constexpr const char *VOLUME_SETTING = "volume";
static constexpr const char *SOUND_ON = "on";
static constexpr const char *SOUND_OFF = "off";
static constexpr int VOLUME_DEFAULT = 70;
static constexpr int VOLUME_MAX = 100;
static constexpr int CENTRE_PAN = 128;
static constexpr int SAME_PITCH = 1000;

static bool device_ready = false;
static bool enabled = true;
// The library's voice volume, 0..255.
static int voice_volume = 0;

static int volume_from_settings() {
    const std::string text = setting(VOLUME_SETTING);
    if (text.empty()) {
        return VOLUME_DEFAULT;
    }
    char *end = nullptr;
    const long volume = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || volume < 0 || volume > VOLUME_MAX) {
        log_line(("unknown volume setting '" + text + "'; using " + std::to_string(VOLUME_DEFAULT))
                     .c_str());
        return VOLUME_DEFAULT;
    }
    return static_cast<int>(volume);
}

static bool enabled_from_settings() {
    const std::string text = setting(SOUND_SETTING);
    if (!text.empty() && text != SOUND_ON && text != SOUND_OFF) {
        log_line(("unknown sound setting '" + text + "'; sound on").c_str());
    }
    return text != SOUND_OFF;
}

void start_sound(bool muted) {
    enabled = enabled_from_settings() && !muted;
    voice_volume = volume_from_settings() * 255 / VOLUME_MAX;
    // With no device the library falls back on its silent driver and says why in allegro_error;
    // no driver waits for a device.
    allegro_error[0] = '\0';
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0 || digi_card == DIGI_NONE) {
        const std::string why = allegro_error[0] != '\0' ? allegro_error : "none found";
        log_line(("no sound device, the game is silent: " + why).c_str());
        return;
    }
    device_ready = true;
}

bool sound_on() {
    return enabled;
}

void toggle_sound() {
    enabled = !enabled;
    set_setting(SOUND_SETTING, enabled ? SOUND_ON : SOUND_OFF);
    save_settings(settings_path());
}

static SAMPLE *sample_at(int asset) {
    return static_cast<SAMPLE *>(assets[asset].dat);
}

void play_sound(int asset) {
    if (device_ready && enabled) {
        play_sample(sample_at(asset), voice_volume, CENTRE_PAN, SAME_PITCH, 0);
    }
}

// Each knock starts its own voice inside the sample's lead of silence, the first at its end, so
// the knocks follow each other by a gap without anything waiting for them.
static void play_knocks(int count) {
    SAMPLE *knock = sample_at(ASSET_KNOCK_SOUND);
    for (int i = 0; i < count && i < KNOCKS_STAGGERED; i++) {
        const int voice = allocate_voice(knock);
        if (voice < 0) {
            return;
        }
        voice_set_volume(voice, voice_volume);
        voice_set_pan(voice, CENTRE_PAN);
        voice_set_position(voice, KNOCK_LEAD_FRAMES - i * KNOCK_GAP_FRAMES);
        voice_start(voice);
        release_voice(voice);
    }
}

void play_move_sounds(int captured, bool won) {
    if (!device_ready || !enabled) {
        return;
    }
    play_sound(ASSET_TAP_SOUND);
    play_knocks(captured);
    if (won) {
        play_sound(ASSET_WIN_SOUND);
    }
}

// Right of the game's name in the panel, in colours apart from the selection outline's.
static constexpr int MARK_LEFT = 598;
static constexpr int MARK_TOP = 384;

void draw_speaker_mark(BITMAP *bmp) {
    const int x = MARK_LEFT;
    const int y = MARK_TOP;
    rectfill(bmp, x, y + 4, x + 3, y + 9, COLOUR_NOTICE);
    triangle(bmp, x + 3, y + 6, x + 8, y, x + 8, y + 13, COLOUR_NOTICE);
    triangle(bmp, x + 3, y + 7, x + 8, y, x + 8, y + 13, COLOUR_NOTICE);
    if (enabled) {
        // From 40 below the right to 40 above it, of the library's 256 to a turn; itofix shifts, so
        // the start is given as a positive angle.
        constexpr int WAVE_FROM = 256 - 40;
        constexpr int WAVE_TO = 40;
        arc(bmp, x + 8, y + 6, itofix(WAVE_FROM), itofix(WAVE_TO), 4, COLOUR_NOTICE);
        arc(bmp, x + 8, y + 6, itofix(WAVE_FROM), itofix(WAVE_TO), 7, COLOUR_NOTICE);
    } else {
        line(bmp, x + 11, y + 3, x + 17, y + 10, COLOUR_EVENT);
        line(bmp, x + 11, y + 10, x + 17, y + 3, COLOUR_EVENT);
    }
}
