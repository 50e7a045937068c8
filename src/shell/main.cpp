#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/display.h"
#include "display/key_presses.h"
#include "play/game_loop.h"
#include "play/input.h"
#include "play/presses.h"
#include "play/screen_layout.h"
#include "record/record_reader.h"
#include "rules/log.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "shell/menu.h"
#include "shell/pages.h"
#include "shell/pointer_arrow.h"
#include "shell/run_lock.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "window_icon.h"

// The library's X port reads its window's icon from here when it starts.
extern "C" {
extern void *allegro_icon;
}

static constexpr const char *SCREEN_SETTING = "screen";
static constexpr const char *SCREEN_FULL = "full";
static constexpr const char *SCREEN_WINDOW = "window";
static constexpr int LARGEST_SCALE = 16;

// --mute: this run is silent, whatever the settings keep.
static bool muted = false;

// Without a display the library does not start, and its input drivers would crash if installed.
// The library gives no reason when it finds no display.
static void start_library() {
    allegro_icon = const_cast<char **>(WINDOW_ICON_XPM);
    if (allegro_init() != 0) {
        const char *reason = allegro_error[0] != '\0' ? allegro_error : "no display found";
        char message[ALLEGRO_ERROR_SIZE + 64];
        std::snprintf(message, sizeof message, "Couldn't initialise the Allegro library: %s",
                      reason);
        std::fprintf(stderr, "%s\n", message);
        log_line(message);
        std::exit(1);
    }
    install_keyboard();
    install_mouse();
    install_timer();
    start_sound(muted);
    mouse_callback = note_mouse_event;
    keyboard_lowlevel_callback = note_key_event;
}

// Before anything is written, so that the copy already running keeps its files as they are.
static void make_sure_no_other_copy_runs() {
    if (take_run_lock()) {
        return;
    }
    const char *message = "Stenvarda is already running";
    std::fprintf(stderr, "%s\n", message);
    // Without a display stderr is all there is.
    if (allegro_init() == 0) {
        allegro_message("%s", message);
    }
    std::exit(1);
}

[[noreturn]] static void refuse_arguments(const char *why) {
    std::fprintf(stderr, "stenvarda: %s\n", why);
    std::exit(2);
}

// A record named by --open, shown first instead of the title screen.
static const char *open_path = nullptr;

// Read before the screen opens, so that a record that cannot be shown is told on the terminal.
static void check_record_to_open() {
    const char *why = read_record(open_path);
    if (why != nullptr) {
        refuse_arguments((std::string(open_path) + ": cannot be read: " + why).c_str());
    }
}

// Arguments choose this run's screen, a record to open, and may silence it; the settings file
// keeps the last screen switched to with F11.
static ScreenChoice screen_choice(int argc, char **argv) {
    ScreenChoice choice{true, 0};
    const std::string remembered = setting(SCREEN_SETTING);
    if (remembered == SCREEN_WINDOW) {
        choice.full_screen = false;
    } else if (!remembered.empty() && remembered != SCREEN_FULL) {
        log_line(("unknown screen setting '" + remembered + "'; using full screen").c_str());
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            choice.full_screen = false;
        } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
            choice.full_screen = true;
        } else if (std::strcmp(argv[i], "--mute") == 0) {
            muted = true;
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            char *end = nullptr;
            const long scale = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || scale < 1 || scale > LARGEST_SCALE) {
                char why[64];
                std::snprintf(why, sizeof why, "--scale takes a whole number from 1 to %d",
                              LARGEST_SCALE);
                refuse_arguments(why);
            }
            choice.scale = static_cast<int>(scale);
        } else if (std::strcmp(argv[i], "--open") == 0 && i + 1 < argc) {
            open_path = argv[++i];
        } else {
            refuse_arguments("unknown argument (try --window, --fullscreen, --scale N, --open FILE "
                             "or --mute)");
        }
    }
    return choice;
}

static void remember_screen(bool full_screen) {
    set_setting(SCREEN_SETTING, full_screen ? SCREEN_FULL : SCREEN_WINDOW);
    save_settings(settings_path());
}

// No graphics mode was set, so there is none to leave before the message.
static void set_graphics_mode(const ScreenChoice &choice) {
    prepare_window();
    set_color_depth(8);
    open_screen_or_die(choice);
    on_screen_switched = remember_screen;
    hook_gui_pointer();
}

// ESC or a button already down ends the screen before anything is drawn; a press of either,
// however short, ends it.
static bool title_answered(unsigned presses_before) {
    const bool escape_pressed = take_key_press(KEY_ESC) == 1;
    return escape_pressed || key[KEY_ESC] || button_down_on_picture() ||
           button_presses.load() != presses_before;
}

static void show_title_screen() {
    forget_key_presses();
    const unsigned presses_before = button_presses.load();
    begin_screen();
    while (!title_answered(presses_before) && close_requested.load() == 0) {
        wait_for_frame();
        present_with_arrow(asset_bitmap(ASSET_BACKDROP));
    }
    // Keys typed on the title screen must not reach the menu, nor the repeats of a held ESC.
    wait_for_key_release(KEY_ESC);
    rest(SCREEN_PAUSE_MS);
    clear_keybuf();
}

static void shut_down() {
    destroy_blank();
    if (back_buffer != nullptr) {
        destroy_bitmap(back_buffer);
    }
    destroy_pages();
    destroy_arrow_frame();
    unload_datafile(assets);
    allegro_exit();
}

int main(int argc, char **argv) {
    // A signal at any moment from here on ends the run through its shutdown.
    catch_close_signals();
    make_sure_no_other_copy_runs();
    empty_log();
    load_settings(settings_path());
    const ScreenChoice choice = screen_choice(argc, argv);
    if (open_path != nullptr) {
        check_record_to_open();
    }
    hold_close_signals();
    start_library();
    set_graphics_mode(choice);
    release_close_signals();
    create_pages();
    load_assets();
    set_palette(asset_palette());
    compose_pages();
    if (open_path == nullptr || !play_saved_game(open_path)) {
        show_title_screen();
    }
    run_main_menu();
    // Closed by a signal, the program leaves without its farewell.
    if (close_requested.load() == 0) {
        show_page(info_page_1);
    }
    shut_down();
    return 0;
}
END_OF_MAIN()
