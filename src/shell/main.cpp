#include <allegro.h>

#include <cstdio>
#include <cstdlib>

#include "display/display.h"
#include "play/game_loop.h"
#include "play/input.h"
#include "play/screen_layout.h"
#include "rules/log.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "shell/menu.h"
#include "shell/pages.h"
#include "shell/run_lock.h"

// Without a display the library does not start, and its input drivers would crash if installed.
// The library gives no reason when it finds no display.
static void start_library() {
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
    mouse_callback = note_mouse_event;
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

// No graphics mode was set, so there is none to leave before the message.
static void set_graphics_mode() {
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) < 0) {
        allegro_message("Oops, couldn't initialise gfx_mode");
        log_line("failed to set gfx_mode:");
        log_line(allegro_error);
        std::exit(1);
    }
}

static void show_title_screen() {
    begin_screen();
    while (!key[KEY_ESC] && mouse_b == 0 && close_requested.load() == 0) {
        wait_for_frame();
        present_picture(asset_bitmap(ASSET_BACKDROP));
    }
    // Keys typed on the title screen must not reach the menu, nor the repeats of a held ESC.
    wait_for_esc_release();
    rest(SCREEN_PAUSE_MS);
    clear_keybuf();
}

static void shut_down() {
    destroy_blank();
    if (back_buffer != nullptr) {
        destroy_bitmap(back_buffer);
    }
    destroy_pages();
    unload_datafile(assets);
    allegro_exit();
}

int main() {
    make_sure_no_other_copy_runs();
    empty_log();
    start_library();
    set_graphics_mode();
    catch_close_signals();
    create_pages();
    load_assets();
    set_palette(asset_palette());
    compose_pages();
    show_title_screen();
    run_main_menu();
    // Closed by a signal, the program leaves without its farewell.
    if (close_requested.load() == 0) {
        show_page(info_page_1);
    }
    shut_down();
    return 0;
}
END_OF_MAIN()
