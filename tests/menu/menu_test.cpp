#include "shell/menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "play/presses.h"
#include "read_log.h"
#include "rules/log.h"
#include "shell/asset_table.h"
#include "shell/assets.h"

namespace {

constexpr int SCREEN_FILL = 200;
constexpr int NO_IMAGE = -1;

// Each fake asset is one flat colour with a transparent top-left pixel.
int asset_colour(int index) {
    return 10 + index;
}

DATAFILE fake_assets[ASSET_COUNT + 1];
PALETTE fake_palette;

void build_fake_assets() {
    for (int i = 0; i < ASSET_COUNT; i++) {
        const AssetSpec &expected = ASSET_TABLE[i];
        if (expected.kind == ASSET_KIND_PALETTE) {
            fake_assets[i] = {fake_palette, DAT_PALETTE, sizeof(PALETTE), nullptr};
            continue;
        }
        BITMAP *image = create_bitmap(expected.width, expected.height);
        clear_to_color(image, asset_colour(i));
        putpixel(image, 0, 0, 0);
        fake_assets[i] = {image, DAT_BITMAP, 0, nullptr};
    }
    fake_assets[ASSET_COUNT] = {nullptr, DAT_END, 0, nullptr};
    assets = fake_assets;
}

class MenuScreen : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_EQ(allegro_init(), 0);
        install_keyboard();
        install_mouse();
        install_timer();
        set_color_depth(8);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0), 0) << allegro_error;
        build_fake_assets();
    }
};

const auto *const menu_screen = ::testing::AddGlobalTestEnvironment(new MenuScreen);

int image_index(const void *dp) {
    for (int i = 0; i < ASSET_COUNT; i++) {
        if (fake_assets[i].dat == dp) {
            return i;
        }
    }
    return NO_IMAGE;
}

// Where every button stands, which image it shows and what it does is seen on the screen by the
// end-to-end menu test; here only how the images change.
struct ButtonImages {
    int entry;
    int lit;
    int normal;
};

const ButtonImages BUTTON_IMAGES[] = {
    {MENU_RULES, ASSET_RULES_BUTTON_LIT, ASSET_RULES_BUTTON},
    {MENU_PLAY, ASSET_PLAY_BUTTON_LIT, ASSET_PLAY_BUTTON},
    {MENU_HOW_TO_PLAY, ASSET_HOW_TO_PLAY_BUTTON_LIT, ASSET_HOW_TO_PLAY_BUTTON},
    {MENU_CONTROLS, ASSET_CONTROLS_BUTTON_LIT, ASSET_CONTROLS_BUTTON},
    {MENU_ABOUT, ASSET_ABOUT_BUTTON_LIT, ASSET_ABOUT_BUTTON},
    {MENU_QUIT, ASSET_QUIT_BUTTON_LIT, ASSET_QUIT_BUTTON},
    {MENU_COMPUTER, ASSET_COMPUTER_BUTTON_LIT, ASSET_COMPUTER_BUTTON},
};

// The backdrop behind buttons in their normal images; nothing on the first and last entries.
void expect_menu_at_rest() {
    EXPECT_EQ(image_index(main_menu[0].dp), NO_IMAGE);
    EXPECT_EQ(image_index(main_menu[1].dp), ASSET_BACKDROP);
    for (const ButtonImages &button : BUTTON_IMAGES) {
        EXPECT_EQ(image_index(main_menu[button.entry].dp), button.normal) << button.entry;
    }
    EXPECT_EQ(image_index(main_menu[MENU_CLOSED].dp), NO_IMAGE);
}

TEST(MainMenu, ResetShowsBackdropAndNormalImages) {
    for (const ButtonImages &button : BUTTON_IMAGES) {
        main_menu[button.entry].dp = asset_bitmap(button.lit);
    }
    reset_menu_images();
    expect_menu_at_rest();
}

class ImageButton : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_menu_images();
        clear_to_color(screen, SCREEN_FILL);
    }
};

TEST_F(ImageButton, DrawMasksTheCurrentImageIntoItsBox) {
    DIALOG &play = main_menu[MENU_PLAY];
    play.dp = asset_bitmap(ASSET_PLAY_BUTTON_LIT);
    const int lit = asset_colour(ASSET_PLAY_BUTTON_LIT);

    EXPECT_EQ(image_button_proc(MSG_DRAW, &play, 0), D_O_K);

    const int right = play.x + play.w - 1;
    const int bottom = play.y + play.h - 1;
    EXPECT_EQ(getpixel(screen, play.x, play.y), SCREEN_FILL) << "index 0 is transparent";
    EXPECT_EQ(getpixel(screen, play.x + 1, play.y), lit);
    EXPECT_EQ(getpixel(screen, right, bottom), lit);
    EXPECT_EQ(getpixel(screen, right + 1, bottom), SCREEN_FILL);
    EXPECT_EQ(getpixel(screen, right, bottom + 1), SCREEN_FILL);
    EXPECT_EQ(getpixel(screen, play.x - 1, play.y + 1), SCREEN_FILL);
}

TEST_F(ImageButton, MouseOverSwapsTheImageOfEntryD1) {
    for (const ButtonImages &button : BUTTON_IMAGES) {
        SCOPED_TRACE("entry " + std::to_string(button.entry));
        // A copy shows that the proc changes the table entry named by d1, not its argument.
        DIALOG copy = main_menu[button.entry];
        // The whole dialog, as a button lit by the keys goes out.
        EXPECT_EQ(image_button_proc(MSG_GOTMOUSE, &copy, 0), D_REDRAW);
        EXPECT_EQ(image_index(main_menu[button.entry].dp), button.lit);
        EXPECT_EQ(image_index(copy.dp), button.normal);

        EXPECT_EQ(image_button_proc(MSG_LOSTMOUSE, &copy, 0), D_REDRAWME);
        EXPECT_EQ(image_index(main_menu[button.entry].dp), button.normal);
    }
    EXPECT_EQ(getpixel(screen, 51, 151), SCREEN_FILL) << "the dialog runner redraws, not the proc";
}

TEST_F(ImageButton, MouseOverPutsOutTheButtonTheKeysLit) {
    DIALOG &pace = main_menu[MENU_CLOSED];
    image_button_proc(MSG_GOTMOUSE, &main_menu[MENU_PLAY], 0);
    pace_proc(MSG_XCHAR, &pace, KEY_DOWN << 8);
    ASSERT_EQ(image_index(main_menu[MENU_HOW_TO_PLAY].dp), ASSET_HOW_TO_PLAY_BUTTON_LIT);
    image_button_proc(MSG_GOTMOUSE, &main_menu[MENU_ABOUT], 0);
    EXPECT_EQ(image_index(main_menu[MENU_HOW_TO_PLAY].dp), ASSET_HOW_TO_PLAY_BUTTON);
    EXPECT_EQ(image_index(main_menu[MENU_ABOUT].dp), ASSET_ABOUT_BUTTON_LIT);
    // The keys go on from the button the mouse lit.
    pace_proc(MSG_XCHAR, &pace, KEY_DOWN << 8);
    EXPECT_EQ(image_index(main_menu[MENU_COMPUTER].dp), ASSET_COMPUTER_BUTTON_LIT);
    EXPECT_EQ(image_index(main_menu[MENU_ABOUT].dp), ASSET_ABOUT_BUTTON);
}

// The button lit after each key, starting from Play: top to bottom as the buttons stand on the
// screen, Quit in the bottom-right corner last, wrapping at both ends.
TEST_F(ImageButton, KeysStepTheLitButtonInScreenOrder) {
    struct StepCase {
        const char *key;
        int code;
        int shifts;
        int lit_entry;
    };
    const StepCase steps[] = {
        {"Down", KEY_DOWN << 8, 0, MENU_HOW_TO_PLAY},
        {"Down", KEY_DOWN << 8, 0, MENU_CONTROLS},
        {"Tab", KEY_TAB << 8 | '\t', 0, MENU_ABOUT},
        {"Down", KEY_DOWN << 8, 0, MENU_COMPUTER},
        {"Tab", KEY_TAB << 8 | '\t', 0, MENU_QUIT},
        {"Down past the bottom", KEY_DOWN << 8, 0, MENU_RULES},
        {"Up past the top", KEY_UP << 8, 0, MENU_QUIT},
        {"Shift+Tab", KEY_TAB << 8 | '\t', KB_SHIFT_FLAG, MENU_COMPUTER},
        {"Up", KEY_UP << 8, 0, MENU_ABOUT},
    };
    DIALOG &pace = main_menu[MENU_CLOSED];
    image_button_proc(MSG_GOTMOUSE, &main_menu[MENU_PLAY], 0);
    for (const StepCase &step : steps) {
        SCOPED_TRACE(step.key);
        key_shifts = step.shifts;
        EXPECT_NE(pace_proc(MSG_XCHAR, &pace, step.code) & D_USED_CHAR, 0);
        key_shifts = 0;
        for (const ButtonImages &button : BUTTON_IMAGES) {
            EXPECT_EQ(image_index(main_menu[button.entry].dp),
                      button.entry == step.lit_entry ? button.lit : button.normal)
                << button.entry;
        }
    }
    EXPECT_EQ(pace_proc(MSG_XCHAR, &pace, KEY_ESC << 8 | 27), D_O_K) << "ESC is the dialog's";
}

TEST_F(ImageButton, IgnoresEveryOtherMessage) {
    // Refusing MSG_WANTFOCUS keeps the dialog manager's focus away; the keys are the pacing
    // entry's. The dialog manager's click is no press: a press comes from the queue at an idle
    // pass.
    for (int msg : {MSG_START, MSG_END, MSG_KEY, MSG_CHAR, MSG_UCHAR, MSG_XCHAR, MSG_WANTFOCUS,
                    MSG_GOTFOCUS, MSG_LOSTFOCUS, MSG_CLICK, MSG_DCLICK, MSG_IDLE, MSG_RADIO,
                    MSG_WHEEL, MSG_LPRESS, MSG_LRELEASE}) {
        SCOPED_TRACE("message " + std::to_string(msg));
        DIALOG &rules = main_menu[MENU_RULES];
        EXPECT_EQ(image_button_proc(msg, &rules, ' '), D_O_K);
        EXPECT_EQ(image_index(rules.dp), ASSET_RULES_BUTTON);
        EXPECT_EQ(getpixel(screen, rules.x + 1, rules.y + 1), SCREEN_FILL);
    }
}

TEST(Backdrop, DrawCopiesItsImageUnmaskedAndNothingElseDraws) {
    clear_to_color(screen, SCREEN_FILL);
    DIALOG box = {backdrop_proc, 10,     20, 30, 40, 0, 0, 0, 0, 1, 0, asset_bitmap(ASSET_BACKDROP),
                  nullptr,       nullptr};
    const int backdrop = asset_colour(ASSET_BACKDROP);

    for (int msg : {MSG_START, MSG_CLICK, MSG_GOTMOUSE, MSG_IDLE, MSG_END}) {
        EXPECT_EQ(backdrop_proc(msg, &box, 0), D_O_K);
    }
    EXPECT_EQ(getpixel(screen, 11, 21), SCREEN_FILL);

    EXPECT_EQ(backdrop_proc(MSG_DRAW, &box, 0), D_O_K);
    EXPECT_EQ(getpixel(screen, 10, 20), 0) << "index 0 is copied, not skipped";
    EXPECT_EQ(getpixel(screen, 11, 20), backdrop);
    EXPECT_EQ(getpixel(screen, 39, 59), backdrop);
    EXPECT_EQ(getpixel(screen, 40, 59), SCREEN_FILL);
    EXPECT_EQ(getpixel(screen, 39, 60), SCREEN_FILL);

    reset_menu_images();
    EXPECT_EQ(backdrop_proc(MSG_DRAW, &main_menu[1], 0), D_O_K);
    EXPECT_EQ(getpixel(screen, 639, 479), backdrop);
}

TEST(RunMainMenu, EscapeEndsTheMenuWithAllButtonsNormal) {
    clear_keybuf();
    simulate_keypress((KEY_ESC << 8) | 27);
    run_main_menu();
    EXPECT_EQ(palautusarvo, MENU_ESCAPED);
    expect_menu_at_rest();
}

// Stands in for the first entry: queues a press at the first idle pass, as the mouse callback
// would while the menu runs, and types ESC some passes later in case the press chose nothing.
constexpr int PASSES_BEFORE_ESCAPE = 10;
int press_x = 0;
int press_y = 0;
int idle_passes = 0;

int press_when_idle(int msg, DIALOG *, int) {
    if (msg == MSG_IDLE) {
        ++idle_passes;
        if (idle_passes == 1) {
            record_press(press_x, press_y);
        } else if (idle_passes == PASSES_BEFORE_ESCAPE) {
            simulate_keypress((KEY_ESC << 8) | 27);
        }
    }
    return D_O_K;
}

struct PressCase {
    const char *where;
    int x;
    int y;
    int result;
};

TEST(RunMainMenu, APressOnAButtonClosesTheMenuWithItsEntry) {
    const DIALOG &quit = main_menu[MENU_QUIT];
    const int right = quit.x + quit.w - 1;
    const int bottom = quit.y + quit.h - 1;
    const PressCase cases[] = {
        {"top-left corner", quit.x, quit.y, MENU_QUIT},
        {"bottom-right corner", right, bottom, MENU_QUIT},
        {"left of the button", quit.x - 1, quit.y, MENU_ESCAPED},
        {"above the button", quit.x, quit.y - 1, MENU_ESCAPED},
        {"right of the button", right + 1, bottom, MENU_ESCAPED},
        {"below the button", right, bottom + 1, MENU_ESCAPED},
    };
    main_menu[0].proc = press_when_idle;
    for (const PressCase &c : cases) {
        SCOPED_TRACE(c.where);
        clear_keybuf();
        press_x = c.x;
        press_y = c.y;
        idle_passes = 0;
        run_main_menu();
        EXPECT_EQ(palautusarvo, c.result);
        expect_menu_at_rest();
    }
    main_menu[0].proc = d_clear_proc;
}

TEST(RunMainMenu, PressesQueuedBeforeTheMenuChooseNothing) {
    const DIALOG &quit = main_menu[MENU_QUIT];
    clear_keybuf();
    // Made on a page or in a game, before the menu came back.
    record_press(quit.x + 1, quit.y + 1);
    press_x = 600;
    press_y = 60;
    idle_passes = 0;
    main_menu[0].proc = press_when_idle;
    run_main_menu();
    main_menu[0].proc = d_clear_proc;
    EXPECT_EQ(palautusarvo, MENU_ESCAPED);
}

int close_when_idle(int msg, DIALOG *, int) {
    return msg == MSG_IDLE ? D_CLOSE : D_O_K;
}

TEST(RunMainMenuDeathTest, ResultFromANonButtonEntryIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    empty_log();
    EXPECT_EXIT(
        {
            // Without xmessage on the path the library prints the message to stdout instead.
            setenv("PATH", "", 1);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            main_menu[0].proc = close_when_idle;
            run_main_menu();
        },
        ::testing::ExitedWithCode(1), "died in while\\(palautusarvo != 4\\) lus\\.\\.\\. :\\(");
    EXPECT_EQ(read_log(), std::vector<std::string>{"something went wrong!"});
}

} // namespace
