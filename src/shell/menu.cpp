#include "menu.h"

#include <cstdlib>

#include "asset_table.h"
#include "assets.h"
#include "display/display.h"
#include "display/key_presses.h"
#include "fatal.h"
#include "pages.h"
#include "play/game_loop.h"
#include "play/play_state.h"
#include "play/presses.h"
#include "pointer_arrow.h"
#include "rules/log.h"
#include "sound/sound.h"

int palautusarvo = 0;

// Images (dp) are filled in by reset_menu_images once the datafile is loaded.
DIALOG main_menu[] = {
    // proc, x, y, w, h, fg, bg, key, flags, d1, d2, dp, dp2, dp3
    {d_clear_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {backdrop_proc, 0, 0, 640, 480, 0, 0, 0, 0, 1, 0, nullptr, nullptr, nullptr},
    {image_button_proc, 50, 150, 92, 29, 0, 0, 0, D_EXIT, MENU_RULES, ASSET_RULES_BUTTON_LIT,
     nullptr, nullptr, nullptr},
    {image_button_proc, 75, 200, 207, 35, 0, 0, 0, D_EXIT, MENU_PLAY, ASSET_PLAY_BUTTON_LIT,
     nullptr, nullptr, nullptr},
    {image_button_proc, 100, 250, 205, 35, 0, 0, 0, D_EXIT, MENU_HOW_TO_PLAY,
     ASSET_HOW_TO_PLAY_BUTTON_LIT, nullptr, nullptr, nullptr},
    {image_button_proc, 75, 300, 146, 29, 0, 0, 0, D_EXIT, MENU_CONTROLS, ASSET_CONTROLS_BUTTON_LIT,
     nullptr, nullptr, nullptr},
    {image_button_proc, 50, 350, 87, 30, 0, 0, 0, D_EXIT, MENU_ABOUT, ASSET_ABOUT_BUTTON_LIT,
     nullptr, nullptr, nullptr},
    {image_button_proc, 580, 440, 52, 32, 0, 0, 0, D_EXIT, MENU_QUIT, ASSET_QUIT_BUTTON_LIT,
     nullptr, nullptr, nullptr},
    {image_button_proc, 75, 400, 146, 29, 0, 0, 0, D_EXIT, MENU_COMPUTER, ASSET_COMPUTER_BUTTON_LIT,
     nullptr, nullptr, nullptr},
    {pace_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

int backdrop_proc(int msg, DIALOG *d, int) {
    if (msg == MSG_DRAW) {
        blit(static_cast<BITMAP *>(d->dp), gui_get_screen(), 0, 0, d->x, d->y, d->w, d->h);
    }
    return D_O_K;
}

// The press the pacing entry took at the end of the last pass, at click_x, click_y; the buttons,
// which come before it in the table, look at it in this pass.
static int press_waiting = 0;

// The one lit button, lit by the mouse over it or by the keys; 0 for none.
static int lit_entry = MENU_PLAY;
// The button Enter or Space pressed; it closes the dialog at its next idle pass.
static int entry_pressed = 0;

// The buttons from the top of the screen down, as the keys step through them.
static constexpr int SCREEN_ORDER[] = {MENU_RULES, MENU_PLAY,     MENU_HOW_TO_PLAY, MENU_CONTROLS,
                                       MENU_ABOUT, MENU_COMPUTER, MENU_QUIT};
static constexpr int BUTTON_COUNT = sizeof SCREEN_ORDER / sizeof SCREEN_ORDER[0];

static void light(int entry) {
    if (lit_entry != 0) {
        main_menu[lit_entry].dp = asset_bitmap(main_menu[lit_entry].d2 + 1);
    }
    lit_entry = entry;
    if (entry != 0) {
        main_menu[entry].dp = asset_bitmap(main_menu[entry].d2);
    }
}

// From no lit button, a step down lights the top one and a step up the bottom one; the ends wrap.
static void step_lit(int step) {
    int at = step > 0 ? -1 : 0;
    for (int k = 0; k < BUTTON_COUNT; ++k) {
        if (SCREEN_ORDER[k] == lit_entry) {
            at = k;
        }
    }
    light(SCREEN_ORDER[(at + step + BUTTON_COUNT) % BUTTON_COUNT]);
}

// Up, Down, Tab and Shift+Tab step the lit button; Enter or Space press it. Any other key,
// ESC among them, is left to the dialog manager.
static int menu_key(int code) {
    const int scancode = code >> 8;
    const bool shift = (key_shifts & KB_SHIFT_FLAG) != 0;
    switch (scancode) {
    case KEY_UP:
        step_lit(-1);
        return D_REDRAW | D_USED_CHAR;
    case KEY_DOWN:
        step_lit(1);
        return D_REDRAW | D_USED_CHAR;
    case KEY_TAB:
        step_lit(shift ? -1 : 1);
        return D_REDRAW | D_USED_CHAR;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
    case KEY_SPACE:
        if (is_screen_switch_key(scancode, key_shifts)) {
            return D_O_K;
        }
        entry_pressed = lit_entry;
        return D_USED_CHAR;
    default:
        return D_O_K;
    }
}

static bool press_on(const DIALOG *d) {
    return press_waiting == 1 && click_x >= d->x && click_x < d->x + d->w && click_y >= d->y &&
           click_y < d->y + d->h;
}

int image_button_proc(int msg, DIALOG *d, int) {
    BITMAP *image = static_cast<BITMAP *>(d->dp);
    switch (msg) {
    case MSG_DRAW:
        masked_blit(image, gui_get_screen(), 0, 0, d->x, d->y, d->w, d->h);
        return D_O_K;
    case MSG_IDLE:
        // Every press counts, however short, and closes on the press itself, not on the release.
        // The dialog manager's own clicks go unanswered: it sees only the button held at a pass.
        return press_on(d) || entry_pressed == d->d1 ? D_CLOSE : D_O_K;
    case MSG_GOTMOUSE:
        // The button the keys lit goes out.
        light(d->d1);
        return D_REDRAW;
    case MSG_LOSTMOUSE:
        if (lit_entry == d->d1) {
            light(0);
        }
        return D_REDRAWME;
    default:
        return D_O_K;
    }
}

// The dialog manager draws into `picture`; each frame shows it with the arrow on top.
static BITMAP *picture = nullptr;

static BITMAP *create_picture() {
    BITMAP *bitmap = create_bitmap(DISPLAY_WIDTH, DISPLAY_HEIGHT);
    if (bitmap == nullptr) {
        die_in_text_mode("Couldn't create the menu's picture");
    }
    clear_bitmap(bitmap);
    return bitmap;
}

// The dialog manager puts the library's pointer on its picture before the dialog starts; the
// library cannot keep it there while the dialog draws into a bitmap off the screen, so it comes off
// before anything is drawn, and every frame draws the game's arrow instead.
int pace_proc(int msg, DIALOG *, int c) {
    switch (msg) {
    case MSG_START:
        show_mouse(nullptr);
        // Presses made before the menu came back, on a page or in a game, choose nothing here.
        forget_presses();
        press_waiting = 0;
        entry_pressed = 0;
        light(lit_entry);
        begin_screen();
        return D_O_K;
    case MSG_XCHAR:
        return menu_key(c);
    case MSG_IDLE:
        present_with_arrow(picture);
        wait_for_frame();
        press_waiting = take_press();
        if (take_key_press(KEY_M) == 1) {
            toggle_sound();
        }
        return close_requested.load() == 0 ? D_O_K : D_CLOSE;
    default:
        return D_O_K;
    }
}

void reset_menu_images() {
    main_menu[1].dp = asset_bitmap(ASSET_BACKDROP);
    for (int entry = MENU_RULES; entry <= MENU_COMPUTER; entry++) {
        main_menu[entry].dp = asset_bitmap(main_menu[entry].d2 + 1);
    }
}

// A page left by the player clicks as a menu button does.
static void show_page_with_click(BITMAP *page) {
    show_page(page);
    if (close_requested.load() == 0) {
        play_sound(ASSET_CLICK_SOUND);
    }
}

static void start_game(void (*game)()) {
    log_line("now we go to the game (almost 100% implemented)");
    present_blank();
    rest(SCREEN_PAUSE_MS);
    game();
}

// Entries 0 and 1 never close the dialog, so any other result means the table is broken.
[[noreturn]] static void die_of_menu_result() {
    log_line("something went wrong!");
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    allegro_message("died in while(palautusarvo != 4) lus... :(");
    std::exit(1);
}

void run_main_menu() {
    picture = create_picture();
    gui_set_screen(picture);
    reset_menu_images();
    lit_entry = MENU_PLAY;
    do {
        palautusarvo = do_dialog(main_menu, -1);
        if (palautusarvo >= MENU_RULES && palautusarvo <= MENU_COMPUTER) {
            play_sound(ASSET_CLICK_SOUND);
        }
        switch (palautusarvo) {
        case MENU_ESCAPED:
        case MENU_QUIT:
        case MENU_CLOSED:
            break;
        case MENU_RULES:
        case MENU_HOW_TO_PLAY:
            show_page_with_click(info_page_3);
            break;
        case MENU_PLAY:
            start_game(play_game);
            break;
        case MENU_COMPUTER:
            start_game(play_computer_game);
            break;
        case MENU_CONTROLS:
            show_page_with_click(info_page_2);
            break;
        case MENU_ABOUT:
            show_page_with_click(info_page_1);
            break;
        default:
            die_of_menu_result();
        }
        // The button that closed the dialog is lit again when the menu comes back.
        reset_menu_images();
    } while (palautusarvo != MENU_QUIT && palautusarvo != MENU_ESCAPED &&
             close_requested.load() == 0);
    gui_set_screen(nullptr);
    destroy_bitmap(picture);
    picture = nullptr;
}
