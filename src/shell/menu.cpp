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
        return press_on(d) ? D_CLOSE : D_O_K;
    case MSG_GOTMOUSE:
        main_menu[d->d1].dp = asset_bitmap(d->d2);
        return D_REDRAWME;
    case MSG_LOSTMOUSE:
        main_menu[d->d1].dp = asset_bitmap(d->d2 + 1);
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
int pace_proc(int msg, DIALOG *, int) {
    switch (msg) {
    case MSG_START:
        show_mouse(nullptr);
        // Presses made before the menu came back, on a page or in a game, choose nothing here.
        forget_presses();
        press_waiting = 0;
        begin_screen();
        return D_O_K;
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
        // The clicked button was lit when it closed the dialog.
        reset_menu_images();
    } while (palautusarvo != MENU_QUIT && palautusarvo != MENU_ESCAPED &&
             close_requested.load() == 0);
    gui_set_screen(nullptr);
    destroy_bitmap(picture);
    picture = nullptr;
}
