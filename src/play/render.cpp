#include "render.h"

#include "display/display.h"

#include "play/board_cursor.h"
#include "play/game_loop.h"
#include "play/hint.h"
#include "play/legal_marks.h"
#include "play/particles.h"
#include "play/play_state.h"
#include "play/result_banner.h"
#include "play/screen_layout.h"
#include "record/history.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "sound/sound.h"

#include <cstring>

// The library's default text colour.
static constexpr int DEFAULT_COLOUR = -1;

static BITMAP *piece_sprite(int piece) {
    switch (piece) {
    case PIECE_BROWN:
        return asset_bitmap(ASSET_BROWN_PIECE);
    case PIECE_KING:
        return asset_bitmap(ASSET_KING);
    default:
        return asset_bitmap(ASSET_WHITE_PIECE);
    }
}

static void draw_highlight() {
    if (++highlight_colour > COLOUR_HIGHLIGHT_LAST) {
        highlight_colour = COLOUR_HIGHLIGHT_FIRST;
    }
    const int left = (highlight_x - BOARD_LEFT) / SQUARE_PIXELS * SQUARE_PIXELS + BOARD_LEFT;
    const int top = (highlight_y - BOARD_TOP) / SQUARE_PIXELS * SQUARE_PIXELS + BOARD_TOP;
    rect(back_buffer, left, top, left + SQUARE_PIXELS, top + SQUARE_PIXELS, highlight_colour);
    // Some of the cycling colours are as bright as the wood, magenta most; a black line inside
    // keeps the outline seen in every one of them, whatever colours a player tells apart.
    rect(back_buffer, left + 1, top + 1, left + SQUARE_PIXELS - 1, top + SQUARE_PIXELS - 1,
         COLOUR_LAST_MOVE_EDGE);
}

// Thick brackets in the corners of the square, bright gold edged in black, so that they stand out
// on light and dark wood alike; clear of the selection's one-pixel outline on the square's edge.
static void mark_square(int square) {
    constexpr int INSET = 2;
    constexpr int ARM = 9;
    constexpr int BRIGHT = 2;
    const int left = BOARD_LEFT + square_column(square) * SQUARE_PIXELS + INSET;
    const int top = BOARD_TOP + square_row(square) * SQUARE_PIXELS + INSET;
    const int right = left + SQUARE_PIXELS - 1 - 2 * INSET;
    const int bottom = top + SQUARE_PIXELS - 1 - 2 * INSET;
    for (const int x : {left, right}) {
        const int in_x = x == left ? 1 : -1;
        for (const int y : {top, bottom}) {
            const int in_y = y == top ? 1 : -1;
            // The black edge first, one pixel wider all round; the gold over it.
            for (int edge = -1; edge <= 0; ++edge) {
                const int colour = edge < 0 ? COLOUR_LAST_MOVE_EDGE : COLOUR_LAST_MOVE;
                const int width = BRIGHT - 2 * edge;
                const int arm = ARM - edge;
                const int x0 = x + edge * in_x;
                const int y0 = y + edge * in_y;
                rectfill(back_buffer, x0, y0, x0 + in_x * (arm - 1), y0 + in_y * (width - 1),
                         colour);
                rectfill(back_buffer, x0, y0, x0 + in_x * (width - 1), y0 + in_y * (arm - 1),
                         colour);
            }
        }
    }
}

static void draw_last_move() {
    const Move &move = history_moves[history_length - 1];
    mark_square(move.from);
    mark_square(move.to);
}

// A whole frame four pixels thick, two of white between black lines, inside the square: unlike the
// selection's thin outline, the last move's corner brackets and the dots of legal moves by shape,
// and brighter than all but the outline's white flash.
static void draw_board_cursor() {
    constexpr int INSET = 1;
    constexpr int BAND = 4;
    const int left = BOARD_LEFT + square_column(cursor_square) * SQUARE_PIXELS + INSET;
    const int top = BOARD_TOP + square_row(cursor_square) * SQUARE_PIXELS + INSET;
    const int far = SQUARE_PIXELS - 1 - 2 * INSET;
    for (int ring = 0; ring < BAND; ++ring) {
        const int colour = ring == 0 || ring == BAND - 1 ? COLOUR_LAST_MOVE_EDGE : COLOUR_FONT;
        rect(back_buffer, left + ring, top + ring, left + far - ring, top + far - ring, colour);
    }
}

static void draw_particles() {
    for (int i = 0; i < SWARM_SIZE; ++i) {
        const Particle &first = first_swarm[i];
        const Particle &second = second_swarm[i];
        putpixel(back_buffer, static_cast<int>(first.x), static_cast<int>(first.y), first.colour);
        putpixel(back_buffer, static_cast<int>(second.x), static_cast<int>(second.y),
                 second.colour);
    }
}

// The library's masked_blit branches on every pixel; a plain select over a row lets the compiler
// vectorise it. Clipped, non-memory or non-8-bit drawing takes the library's way.
static void draw_masked(BITMAP *sprite, int x, int y) {
    if (!is_memory_bitmap(sprite) || !is_memory_bitmap(back_buffer) ||
        bitmap_color_depth(sprite) != 8 || bitmap_color_depth(back_buffer) != 8 ||
        x < back_buffer->cl || y < back_buffer->ct || x + SQUARE_PIXELS > back_buffer->cr ||
        y + SQUARE_PIXELS > back_buffer->cb) {
        masked_blit(sprite, back_buffer, 0, 0, x, y, SQUARE_PIXELS, SQUARE_PIXELS);
        return;
    }
    const int mask = bitmap_mask_color(sprite);
    for (int row = 0; row < SQUARE_PIXELS; ++row) {
        const unsigned char *from = sprite->line[row];
        unsigned char pixels[SQUARE_PIXELS];
        std::memcpy(pixels, back_buffer->line[y + row] + x, SQUARE_PIXELS);
        for (int column = 0; column < SQUARE_PIXELS; ++column) {
            pixels[column] = from[column] != mask ? from[column] : pixels[column];
        }
        std::memcpy(back_buffer->line[y + row] + x, pixels, SQUARE_PIXELS);
    }
}

static void draw_pieces() {
    const bool sliding = slide_kind != SLIDE_NONE;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        const Cell &cell = board[square];
        if (cell.piece == PIECE_NONE) {
            continue;
        }
        const bool moving = sliding && square == from_square;
        draw_masked(piece_sprite(cell.piece), moving ? cell.draw_x : cell.home_x,
                    moving ? cell.draw_y : cell.home_y);
    }
}

static void draw_tray(int count, BITMAP *sprite, int top) {
    for (int k = 0; k < count; ++k) {
        blit(sprite, back_buffer, 0, 0, TRAY_LEFT + SQUARE_PIXELS * (k % TRAY_ROW_LENGTH),
             top + SQUARE_PIXELS * (k / TRAY_ROW_LENGTH), SQUARE_PIXELS, SQUARE_PIXELS);
    }
}

void draw_trays() {
    draw_tray(brown_taken, asset_bitmap(ASSET_BROWN_PIECE), BROWN_TRAY_TOP);
    draw_tray(white_taken, asset_bitmap(ASSET_WHITE_PIECE), WHITE_TRAY_TOP);
}

static void draw_text_lines() {
    struct TextLine {
        const char *text;
        int colour;
    };
    const TextLine lines[] = {{turn_line, DEFAULT_COLOUR},
                              {result_line, DEFAULT_COLOUR},
                              {event_line, COLOUR_EVENT},
                              {notice_line, COLOUR_NOTICE}};
    const int height = text_height(font);
    int y = TEXT_TOP;
    for (const TextLine &line : lines) {
        textout_ex(back_buffer, font, line.text, TEXT_CENTRE_X - text_length(font, line.text) / 2,
                   y, line.colour, COLOUR_MASK);
        y += height;
    }
}

void draw_cursor() {
    circlefill(back_buffer, cursor_x, cursor_y, CURSOR_RADIUS, COLOUR_CURSOR);
}

void render_frame() {
    acquire_bitmap(back_buffer);
    blit(background, back_buffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (history_length > 0) {
        draw_last_move();
    }
    if (highlight_x != 0) {
        draw_highlight();
    }
    draw_legal_marks();
    draw_particles();
    draw_pieces();
    // Over the pieces, as the move's piece stands on one of its squares.
    draw_hint();
    if (cursor_shown) {
        draw_board_cursor();
    }
    draw_trays();
    draw_speaker_mark(back_buffer);
    draw_text_lines();
    if (result_banner_shown()) {
        draw_result_banner();
    }
    if (pace.frames_last_second != 0) {
        textprintf_right_ex(back_buffer, font, FPS_RIGHT, FPS_Y, DEFAULT_COLOUR, COLOUR_MASK,
                            "%d fps", pace.frames_last_second);
    }
    draw_cursor();
    release_bitmap(back_buffer);
    present_picture(back_buffer);
}
