/*
 * Shows a titled sheet of text lines, taller than the screen if need be, and returns the line
 * picked or LINE_PAGE_LEFT. show_line_page owns the sheet bitmap and runs the loop; a View holds
 * the scroll position and the mark that keys, presses and the wheel change. Each pass waits for a
 * frame, answers keys first, then presses, then the wheel, and draws last, so the picture shows
 * the state just reached. Input queues are emptied on the way in and on the way out.
 */
#include "line_page.h"

#include <algorithm>

#include <allegro.h>

#include "art/page_frame.h"
#include "art/palette.h"
#include "display/display.h"
#include "display/key_presses.h"
#include "game_loop.h"
#include "input.h"
#include "play_state.h"
#include "presses.h"
#include "render.h"
#include "screen_layout.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "shell/fatal.h"

static constexpr int SHEET_X = (SCREEN_WIDTH - OVERLAY_WIDTH) / 2;
static constexpr int SHEET_Y = (SCREEN_HEIGHT - PAGE_VISIBLE_HEIGHT) / 2;
static constexpr int LINE_HEIGHT = 12;
// Room for the footer under the lines.
static constexpr int LINES_BOTTOM = PAGE_VISIBLE_HEIGHT - 34;
// A notch of the wheel scrolls this many lines.
static constexpr int WHEEL_LINES = 3;

namespace {
// Borrows the caller's lines, which must outlive the page. A marked index outside the list
// highlights nothing.
struct View {
    const std::vector<PageLine> *lines;
    int marked;
    int top;     // the first line shown
    int visible; // how many lines fit
};
} // namespace

// Never below 0, so a list shorter than the page stays at the top and scroll_to's clamp gets a
// valid range. With 30 lines and 20 visible it is 10.
static int last_top(const View &view) {
    return std::max(0, static_cast<int>(view.lines->size()) - view.visible);
}

static void scroll_to(View &view, int top) {
    view.top = std::clamp(top, 0, last_top(view));
}

// Keeps the marked line in sight.
static void show_marked(View &view) {
    if (view.marked < view.top) {
        view.top = view.marked;
    } else if (view.marked >= view.top + view.visible) {
        view.top = view.marked - view.visible + 1;
    }
    scroll_to(view, view.top);
}

static void move_mark(View &view, int by) {
    const int count = static_cast<int>(view.lines->size());
    // An empty list would give the clamp an upper bound of -1, below its lower one, which
    // std::clamp does not allow.
    if (count > 0) {
        view.marked = std::clamp(view.marked + by, 0, count - 1);
        show_marked(view);
    }
}

static void draw_page(BITMAP *sheet, int body_top, const View &view, const char *footer) {
    acquire_bitmap(back_buffer);
    blit(asset_bitmap(ASSET_BACKDROP), back_buffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    masked_blit(sheet, back_buffer, 0, 0, SHEET_X, SHEET_Y, sheet->w, sheet->h);
    const int count = static_cast<int>(view.lines->size());
    for (int row = 0; row < view.visible && view.top + row < count; ++row) {
        const int line = view.top + row;
        const int y = SHEET_Y + body_top + row * LINE_HEIGHT;
        // The bar spans y - 2 to y + 9, a full LINE_HEIGHT, so it meets the neighbouring rows
        // without a gap; line_at uses the same offset of 2.
        if (line == view.marked) {
            rectfill(back_buffer, SHEET_X + PAGE_MARGIN - 4, y - 2,
                     SHEET_X + sheet->w - PAGE_MARGIN + 4, y + LINE_HEIGHT - 3, shade(GOLD, 0.8));
        }
        const PageLine &text = (*view.lines)[line];
        draw_text(back_buffer, text.text.c_str(), SHEET_X + PAGE_MARGIN, y,
                  text.quiet ? quiet_text() : body_text());
    }
    draw_text_centred(back_buffer, footer, SCREEN_WIDTH / 2, SHEET_Y + PAGE_VISIBLE_HEIGHT - 24,
                      quiet_text());
    pointer_position(&cursor_x, &cursor_y);
    draw_cursor();
    release_bitmap(back_buffer);
    present_picture(back_buffer);
}

// The line under a click, or -1.
static int line_at(const View &view, int body_top, int x, int y) {
    const int row = (y - SHEET_Y - body_top + 2) / LINE_HEIGHT;
    // The test on y is needed because integer division rounds towards zero: a click a few pixels
    // above the first row would otherwise count as row 0.
    const bool inside = x >= SHEET_X && x < SHEET_X + OVERLAY_WIDTH && y >= SHEET_Y + body_top - 2;
    const int line = view.top + row;
    return inside && row < view.visible && line < static_cast<int>(view.lines->size()) ? line : -1;
}

static bool usable(const View &view, int line) {
    return line >= 0 && line < static_cast<int>(view.lines->size()) && !(*view.lines)[line].quiet;
}

// Differs from any line index and from line_at's -1, so the loop can tell that nothing has been
// answered yet.
static constexpr int STILL_SHOWN = -2;

// `back` counts only once the key that opened the page has been let go: its repeats do not close
// the page again.
static int answer_key(View &view, int scancode, bool choosing, int back) {
    switch (scancode) {
    case KEY_ESC:
        return LINE_PAGE_LEFT;
    case KEY_UP:
    case KEY_DOWN: {
        const int by = scancode == KEY_UP ? -1 : 1;
        // Without a choice to make there is no mark to move, so the keys scroll the view itself.
        choosing ? move_mark(view, by) : scroll_to(view, view.top + by);
        break;
    }
    case KEY_PGUP:
    case KEY_PGDN: {
        const int by = scancode == KEY_PGUP ? -view.visible : view.visible;
        choosing ? move_mark(view, by) : scroll_to(view, view.top + by);
        break;
    }
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        // An Enter that belongs to the screen switch picks nothing, and a quiet line cannot be
        // picked.
        if (choosing && usable(view, view.marked) && !is_screen_switch_key(scancode, key_shifts)) {
            return view.marked;
        }
        break;
    default:
        if (back != 0 && scancode == back) {
            return LINE_PAGE_LEFT;
        }
        break;
    }
    return STILL_SHOWN;
}

int show_line_page(const char *title, const std::vector<PageLine> &lines, int marked, bool choosing,
                   int back, const char *footer) {
    BITMAP *sheet = create_bitmap_ex(8, OVERLAY_WIDTH, PAGE_VISIBLE_HEIGHT);
    if (sheet == nullptr) {
        die_in_text_mode("Couldn't create a page's bitmap");
    }
    const int body_top = draw_page_sheet(sheet, title);
    View view{&lines, marked, 0, (LINES_BOTTOM - body_top) / LINE_HEIGHT};
    show_marked(view);
    clear_keybuf();
    forget_presses();
    // mouse_z is a running total, so only its change since the last pass counts as scrolling.
    int wheel = mouse_z;
    int answer = STILL_SHOWN;
    bool back_held = back != 0 && key[back] != 0;
    begin_screen();
    while (answer == STILL_SHOWN && close_requested.load() == 0) {
        wait_for_frame();
        while (answer == STILL_SHOWN && keypressed()) {
            int scancode = 0;
            ureadkey(&scancode);
            answer = answer_key(view, scancode, choosing, back_held ? 0 : back);
        }
        // Cleared only after the queue is drained, so repeats typed before the release are still
        // ignored.
        back_held = back_held && key[back] != 0;
        while (answer == STILL_SHOWN && take_press() == 1) {
            const int line = line_at(view, body_top, click_x, click_y);
            if (choosing && usable(view, line)) {
                answer = line;
            }
        }
        const int notches = mouse_z - wheel;
        wheel = mouse_z;
        // Turning the wheel up raises mouse_z and so lowers top. The mark stays where it is,
        // perhaps out of sight, until a key moves it.
        scroll_to(view, view.top - notches * WHEEL_LINES);
        draw_page(sheet, body_top, view, footer);
    }
    destroy_bitmap(sheet);
    // Neither the ESC nor the key or press that left reaches the screen below.
    wait_for_key_release(KEY_ESC);
    clear_keybuf();
    forget_presses();
    forget_key_presses();
    // A close request ends the loop with no answer and counts as leaving the page.
    return answer == STILL_SHOWN ? LINE_PAGE_LEFT : answer;
}
