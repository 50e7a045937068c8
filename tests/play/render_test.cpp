/*
 * Draws whole frames with render_frame and reads single pixels back, from the 8-bit back buffer
 * and at times from the screen, to pin down where each layer lands and which one covers which. One
 * window, one back buffer and a few solid-colour sprites serve the whole suite. SetUp puts the
 * shared globals back to an empty scene, so a test sets only what it wants to see, renders, then
 * looks. The later tests select a piece through marked_squares, which renders by itself, and
 * compare the legal-move dots with lists worked out by hand and with the engine's move generator.
 */
#include "play/render.h"

#include "display/display.h"

#include "engine/position.h"
#include "play/game_loop.h"
#include "play/legal_marks.h"
#include "play/particles.h"
#include "play/play_state.h"
#include "play/screen_layout.h"
#include "rules/board.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

#include "play/board_cursor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

namespace {

// Plain colours so that every pixel tells which layer drew it.
constexpr int BACKGROUND_COLOUR = 3;
// The piece colours lie apart from the background and from the highlight's 20 to 24, so one pixel
// is enough to name the layer that drew it.
constexpr int BROWN_COLOUR = 100;
constexpr int KING_COLOUR = 110;
constexpr int WHITE_COLOUR = 120;
// Allegro's masked drawing skips index 0 in 8-bit mode; a plain copy writes it like any other
// colour.
constexpr int MASK_COLOUR = 0;
// What the built-in font draws for colour -1 in 8-bit mode.
constexpr int DEFAULT_TEXT_COLOUR = 255;
// The palette's black and white, which edge the marks on the board.
constexpr int BLACK = 251;
constexpr int WHITE = 255;

// One entry more than there are assets, for the end marker that closes an Allegro datafile.
// Entries that are never filled stay zero.
DATAFILE fake_assets[ASSET_COUNT + 1];

// A solid sprite whose top-left pixel is the mask colour, to tell masked from unmasked drawing.
BITMAP *make_sprite(int colour) {
    // The bitmap takes the current colour depth, so set_color_depth(8) must have run before this.
    // The caller owns the result; TearDownTestSuite destroys it.
    BITMAP *sprite = create_bitmap(SQUARE_PIXELS, SQUARE_PIXELS);
    clear_to_color(sprite, colour);
    putpixel(sprite, 0, 0, MASK_COLOUR);
    return sprite;
}

// The pace's clock stands still unless a test moves it.
long long clock_now = 0;
// SetUp installs this as pace_clock. It counts microseconds: the readout test moves clock_now by
// 1000000 for each second.
long long stopped_clock() {
    return clock_now;
}

// Puts the whole swarm at -100,-100, off the bitmap, where clipping hides it. The third and fourth
// values of a Particle are its position and the last is its colour, which the tests below rely on.
// The array must hold SWARM_SIZE particles.
void park_swarm(Particle *swarm) {
    for (int i = 0; i < SWARM_SIZE; ++i) {
        swarm[i] = Particle{1.0f, 0.0f, -100.0f, -100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0};
    }
}

// Window, sprites and back buffer live as long as the suite; everything a frame reads from the
// game is reset before each test, since it sits in globals that the previous test has changed.
class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(allegro_init(), 0);
        // Must come before set_gfx_mode and the first bitmap, because both take the depth in force
        // when they are called. At another depth the colour numbers here would not be palette
        // indexes.
        set_color_depth(8);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0), 0)
            << allegro_error;
        fake_assets[ASSET_COUNT].type = DAT_END;
        background = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        clear_to_color(background, BACKGROUND_COLOUR);
        fake_assets[ASSET_BACKGROUND].dat = background;
        fake_assets[ASSET_BROWN_PIECE].dat = make_sprite(BROWN_COLOUR);
        fake_assets[ASSET_KING].dat = make_sprite(KING_COLOUR);
        fake_assets[ASSET_WHITE_PIECE].dat = make_sprite(WHITE_COLOUR);
        assets = fake_assets;
        back_buffer = create_system_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        ASSERT_NE(back_buffer, nullptr);
    }

    // Four asset bitmaps were made above and the loop frees all four, the background included,
    // since it is also stored in its asset slot. The bitmaps go before allegro_exit.
    static void TearDownTestSuite() {
        destroy_bitmap(back_buffer);
        for (int index : {ASSET_BACKGROUND, ASSET_BROWN_PIECE, ASSET_KING, ASSET_WHITE_PIECE}) {
            destroy_bitmap(static_cast<BITMAP *>(fake_assets[index].dat));
        }
        allegro_exit();
    }

    // An empty board with home positions, no highlight, slide, trays, text or particles on screen.
    void SetUp() override {
        // Run for the home positions of the squares; the starting pieces it also places are taken
        // off again by the loop.
        setup_board();
        for (Cell &cell : board) {
            cell.piece = PIECE_NONE;
        }
        // A highlight_x of 0 means that no square is highlighted, whatever highlight_y holds.
        highlight_x = highlight_y = 0;
        reset_board_cursor();
        slide_kind = SLIDE_NONE;
        from_square = 0;
        piece_selected = 0;
        legal_marks_shown = 1;
        brown_taken = white_taken = 0;
        // An empty string is enough to hide a line: nothing is drawn for it, not even its box.
        for (char *line : {turn_line, result_line, event_line, notice_line}) {
            line[0] = '\0';
        }
        // The clock is replaced and set to 0 before start_pace, so that no reading of real time
        // can enter the frame count.
        pace_clock = stopped_clock;
        clock_now = 0;
        start_pace(0, 0);
        // Parks the cursor dot in the lower right, clear of the board, the trays and the text
        // lines, so that it spoils no pixel another test reads.
        cursor_x = 620;
        cursor_y = 460;
        park_swarm(first_swarm);
        park_swarm(second_swarm);
        first_steering = second_steering = 0;
    }

    // Shows what the last render_frame left in the back buffer. Outside the bitmap getpixel gives
    // -1, which equals none of the colours here.
    static int pixel(int x, int y) { return getpixel(back_buffer, x, y); }

    // True when no pixel of the box has a colour from first to last.
    static bool box_free_of(int left, int top, int right, int bottom, int first, int last) {
        // The right and bottom edges are outside the box, while the colours first and last both
        // count as hits.
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (pixel(x, y) >= first && pixel(x, y) <= last) {
                    return false;
                }
            }
        }
        return true;
    }
};

// Squares from the top row, the middle and the last corner. With the board's corner at 40,40 and
// 32 pixels to a square, the throne in column 5 and row 5 has its home at 40 + 5 * 32 = 200 both
// ways.
TEST_F(RenderTest, PiecesStandMaskedAtTheirHomes) {
    struct Case {
        int square;
        int piece;
        int colour;
    };
    const Case cases[] = {{3, PIECE_BROWN, BROWN_COLOUR},
                          {THRONE, PIECE_KING, KING_COLOUR},
                          {120, PIECE_WHITE, WHITE_COLOUR}};
    for (const Case &c : cases) {
        board[c.square].piece = c.piece;
    }
    render_frame();
    for (const Case &c : cases) {
        const Cell &cell = board[c.square];
        SCOPED_TRACE(c.square);
        // The sprite's top-left pixel has the mask colour, so the background must show through; an
        // unmasked copy would leave 0 here.
        EXPECT_EQ(pixel(cell.home_x, cell.home_y), BACKGROUND_COLOUR);
        EXPECT_EQ(pixel(cell.home_x + 1, cell.home_y), c.colour);
        EXPECT_EQ(pixel(cell.home_x + 31, cell.home_y + 31), c.colour);
        // The sprite ends at offset 31, so 32 is the first pixel beyond it.
        EXPECT_EQ(pixel(cell.home_x + 32, cell.home_y + 32), BACKGROUND_COLOUR);
    }
    // The finished frame must also have been copied from the back buffer to the screen.
    EXPECT_EQ(getpixel(screen, board[THRONE].home_x + 5, board[THRONE].home_y + 5), KING_COLOUR);
}

TEST_F(RenderTest, SlidingPieceIsDrawnAtItsSlidePosition) {
    Cell &from = board[THRONE];
    const Cell &to = board[THRONE + 2];
    from.piece = PIECE_KING;
    from.draw_x = from.home_x + 13;
    from.draw_y = from.home_y;
    from.target_x = to.home_x;
    from.target_y = to.home_y;
    board[38].piece = PIECE_WHITE;
    // A misleading draw position on a piece that is not sliding. Only the piece on from_square may
    // be drawn at draw_x and draw_y, so this one must still show at its home.
    board[38].draw_x = board[38].draw_y = 0;
    from_square = THRONE;
    slide_kind = SLIDE_KING;
    render_frame();
    // The king now covers offsets 13 to 44 from its home. Offset 5 is therefore empty, and so is
    // the target, whose checked pixel lies at 64 + 20 = 84.
    EXPECT_EQ(pixel(from.home_x + 5, from.home_y + 5), BACKGROUND_COLOUR);
    EXPECT_EQ(pixel(from.draw_x + 5, from.draw_y + 5), KING_COLOUR);
    EXPECT_EQ(pixel(from.draw_x + 31, from.draw_y + 31), KING_COLOUR);
    EXPECT_EQ(pixel(to.home_x + 20, to.home_y + 5), BACKGROUND_COLOUR);
    EXPECT_EQ(pixel(board[38].home_x + 5, board[38].home_y + 5), WHITE_COLOUR);

    // The draw position is left as it was: once no slide runs it must be ignored and the king
    // drawn at home.
    slide_kind = SLIDE_NONE;
    render_frame();
    EXPECT_EQ(pixel(from.home_x + 5, from.home_y + 5), KING_COLOUR);
    EXPECT_EQ(pixel(from.draw_x + 31, from.draw_y + 31), BACKGROUND_COLOUR);

    // Partly off the bitmap the sprite is clipped, not dropped.
    from.draw_x = -16;
    slide_kind = SLIDE_KING;
    render_frame();
    // From -16 the sprite's columns 16 to 31 land on screen columns 0 to 15, which makes column 16
    // the first free one.
    EXPECT_EQ(pixel(0, from.draw_y), KING_COLOUR);
    EXPECT_EQ(pixel(15, from.draw_y + 31), KING_COLOUR);
    EXPECT_EQ(pixel(16, from.draw_y + 5), BACKGROUND_COLOUR);
}

TEST_F(RenderTest, HighlightOutlinesTheClickedSquareInCyclingColours) {
    struct Case {
        int click;
        int corner;
    };
    // The clicked pixel is rounded down to its square's corner: 100 gives 40 + 32 * 1 = 72, while
    // 71 is the last pixel of the first square and still gives 40. 391 is the last pixel of the
    // board and gives 360.
    for (const Case &c : {Case{100, 72}, Case{40, 40}, Case{71, 40}, Case{391, 360}}) {
        SCOPED_TRACE(c.click);
        highlight_x = highlight_y = c.click;
        highlight_colour = 20;
        render_frame();
        // The outline ends at corner + 32, one pixel past the square's own last one, so it is 33
        // pixels wide and touches the next square.
        const int far = c.corner + SQUARE_PIXELS;
        for (int along : {c.corner, c.corner + 16, far}) {
            // The colour advances before it is drawn, so a frame that starts at 20 shows 21.
            EXPECT_EQ(pixel(along, c.corner), 21);
            EXPECT_EQ(pixel(along, far), 21);
            EXPECT_EQ(pixel(c.corner, along), 21);
            EXPECT_EQ(pixel(far, along), 21);
        }
        // Backed inside by black, so that it shows whichever colour it flashes.
        for (int along : {c.corner + 1, c.corner + 16, far - 1}) {
            EXPECT_EQ(pixel(along, c.corner + 1), BLACK);
            EXPECT_EQ(pixel(c.corner + 1, along), BLACK);
            EXPECT_EQ(pixel(along, far - 1), BLACK);
            EXPECT_EQ(pixel(far - 1, along), BLACK);
        }
        EXPECT_EQ(pixel(c.corner + 2, c.corner + 2), BACKGROUND_COLOUR);
        EXPECT_EQ(pixel(c.corner - 1, c.corner - 1), BACKGROUND_COLOUR);
        EXPECT_EQ(pixel(far + 1, far + 1), BACKGROUND_COLOUR);
    }

    highlight_x = highlight_y = 100;
    highlight_colour = 22;
    // Starting from 22, the colour runs up to 24 and wraps to 20. The pixel read is the lower left
    // corner of the outline, 72 and 72 + 32.
    for (int expected : {23, 24, 20, 21, 22}) {
        render_frame();
        EXPECT_EQ(highlight_colour, expected);
        EXPECT_EQ(pixel(72, 104), expected);
    }
}

TEST_F(RenderTest, BoardCursorIsAFrameOfWhiteBetweenBlackOverThePieceOnlyWhileShown) {
    // The throne's square, 200 to 231 both ways, with the king on it.
    constexpr int LEFT = 200;
    board[THRONE].piece = PIECE_KING;
    cursor_square = THRONE;
    render_frame();
    EXPECT_EQ(pixel(LEFT + 2, LEFT + 16), KING_COLOUR) << "a hidden cursor draws nothing";

    cursor_shown = true;
    render_frame();
    // From the square's edge inwards on each side: the king, black, white, white, black, the king.
    const int across[] = {KING_COLOUR, BLACK, WHITE, WHITE, BLACK, KING_COLOUR};
    for (int inset = 0; inset < 6; ++inset) {
        SCOPED_TRACE(inset);
        // 5 and 26 are the nearest places to the corners where all six depths belong to one side.
        // At 4 the deepest check would hit the black ring of the adjoining side instead of the
        // king.
        for (int along : {LEFT + 5, LEFT + 16, LEFT + 26}) {
            EXPECT_EQ(pixel(LEFT + inset, along), across[inset]);
            EXPECT_EQ(pixel(LEFT + 31 - inset, along), across[inset]);
            EXPECT_EQ(pixel(along, LEFT + inset), across[inset]);
            EXPECT_EQ(pixel(along, LEFT + 31 - inset), across[inset]);
        }
    }
    EXPECT_EQ(pixel(LEFT - 1, LEFT + 16), BACKGROUND_COLOUR) << "nothing outside its square";
}

TEST_F(RenderTest, NoHighlightLeavesColourAndBoardAlone) {
    highlight_colour = 23;
    // Only y is set and x stays 0, so this must still count as no highlight; the colour may not
    // advance either.
    highlight_y = 100;
    render_frame();
    EXPECT_EQ(highlight_colour, 23);
    EXPECT_TRUE(box_free_of(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 20, 24));
}

TEST_F(RenderTest, TraysFillRowsOfFiveWithUnmaskedSprites) {
    struct Case {
        int brown;
        int white;
    };
    // The counts try both sides of a row's end: five fill one row and leave slot 5 empty, seven
    // spill over into the second. A count of 0 must leave its tray bare.
    for (const Case &c : {Case{7, 0}, Case{5, 1}, Case{24, 12}, Case{0, 5}}) {
        SCOPED_TRACE(testing::Message() << c.brown << " brown, " << c.white << " white");
        brown_taken = c.brown;
        white_taken = c.white;
        render_frame();
        struct Tray {
            int count;
            int slots;
            int top;
            int colour;
        };
        for (const Tray &tray :
             {Tray{c.brown, 25, 70, BROWN_COLOUR}, Tray{c.white, 15, 270, WHITE_COLOUR}}) {
            for (int k = 0; k < tray.slots; ++k) {
                // Slot k sits in column k % 5 and row k / 5. The seventh brown piece, k = 6, is at
                // 450 + 32 = 482 across and 70 + 32 = 102 down.
                const int x = 450 + 32 * (k % 5);
                const int y = tray.top + 32 * (k / 5);
                SCOPED_TRACE(testing::Message() << "slot at " << x << "," << y);
                const bool filled = k < tray.count;
                // A filled slot shows the sprite's mask-coloured corner as it is, since the trays
                // copy without masking, unlike the board.
                EXPECT_EQ(pixel(x, y), filled ? MASK_COLOUR : BACKGROUND_COLOUR);
                EXPECT_EQ(pixel(x + 31, y + 31), filled ? tray.colour : BACKGROUND_COLOUR);
            }
        }
    }
}

TEST_F(RenderTest, CursorDotIsAFilledCircleOfRadiusFour) {
    cursor_x = 300;
    cursor_y = 200;
    render_frame();
    // Offset 4 is still inside the dot and 5 is outside. The point 4 across and 4 down is about
    // 5.7 from the centre, so it tells a circle from a square.
    for (int offset : {-4, 0, 4}) {
        EXPECT_EQ(pixel(300 + offset, 200), 250);
        EXPECT_EQ(pixel(300, 200 + offset), 250);
    }
    EXPECT_EQ(pixel(305, 200), BACKGROUND_COLOUR);
    EXPECT_EQ(pixel(300, 195), BACKGROUND_COLOUR);
    EXPECT_EQ(pixel(304, 204), BACKGROUND_COLOUR);
}

TEST_F(RenderTest, TextLinesAreCentredUnderTheBoardInTheirColours) {
    // The positions worked out below assume a font of 8 by 8 pixels, so the test stops here if
    // that does not hold.
    ASSERT_EQ(text_height(font), 8);
    ASSERT_EQ(text_length(font, "x"), 8);
    set_text_line(turn_line, "brown's turn");
    set_text_line(event_line, "you won't win by just selecting the king");
    set_text_line(notice_line, "dumped screenshot");
    render_frame();

    struct Case {
        const char *line;
        int y;
        int colour;
    };
    for (const Case &c : {Case{turn_line, 422, DEFAULT_TEXT_COLOUR}, Case{event_line, 438, 45},
                          Case{notice_line, 446, 12}}) {
        SCOPED_TRACE(c.line);
        const int width = 8 * static_cast<int>(std::strlen(c.line));
        // 216 is the middle of the board, 40 + 11 * 32 / 2. The 17 characters of "dumped
        // screenshot" are 136 pixels wide and so start at 216 - 68 = 148.
        const int left = 216 - width / 2;
        int glyph_pixels = 0;
        for (int y = c.y; y < c.y + 8; ++y) {
            for (int x = left; x < left + width; ++x) {
                const int p = pixel(x, y);
                // Text is drawn with an opaque background of 0, so each pixel of its box is either
                // the text colour or 0. The assertion stops at the first stray pixel instead of
                // reporting hundreds.
                ASSERT_TRUE(p == c.colour || p == 0) << x << "," << y << " is " << p;
                glyph_pixels += p == c.colour;
            }
        }
        EXPECT_GT(glyph_pixels, 0);
        EXPECT_EQ(pixel(left - 1, c.y + 4), BACKGROUND_COLOUR);
        EXPECT_EQ(pixel(left + width, c.y + 4), BACKGROUND_COLOUR);
    }
    // The result line's place is between rows 430 and 438. Any centred text would cross column
    // 216, so a narrow box around it is enough.
    EXPECT_TRUE(box_free_of(200, 430, 232, 438, 0, 0)) << "an empty result line draws nothing";
    EXPECT_TRUE(box_free_of(200, 430, 232, 438, DEFAULT_TEXT_COLOUR, DEFAULT_TEXT_COLOUR));
}

// The readout is hidden until a whole second has been counted, then right-aligned against the
// screen's edge with every pixel of it on the screen, however many digits.
TEST_F(RenderTest, FrameRateShowsOnlyOnceMeasuredAndWhollyOnScreen) {
    render_frame();
    EXPECT_TRUE(box_free_of(400, 0, SCREEN_WIDTH, 8, DEFAULT_TEXT_COLOUR, DEFAULT_TEXT_COLOUR));

    // A reference drawing of the same text, whose lit pixels are counted. If the readout on the
    // screen has fewer, some of it was cut off.
    BITMAP *scratch = create_bitmap(SCREEN_WIDTH, 8);
    ASSERT_NE(scratch, nullptr);
    for (const char *shown : {"60", "6179"}) {
        SCOPED_TRACE(shown);
        clear_to_color(scratch, BACKGROUND_COLOUR);
        textprintf_ex(scratch, font, 0, 0, -1, 0, "%s fps", shown);
        int glyph_pixels = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                glyph_pixels += getpixel(scratch, x, y) == DEFAULT_TEXT_COLOUR;
            }
        }
        // Written straight into the pace. The clock stands still, so no second ends during
        // render_frame and the number is drawn as set.
        pace.frames_last_second = std::atoi(shown);
        render_frame();
        int on_screen = 0;
        int rightmost = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                if (pixel(x, y) == DEFAULT_TEXT_COLOUR) {
                    ++on_screen;
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        EXPECT_EQ(on_screen, glyph_pixels) << "part of the readout is cut off";
        // The slack of 12 pixels allows for blank columns at the end of the last glyph and a small
        // margin.
        EXPECT_GE(rightmost, SCREEN_WIDTH - 12) << "the readout is not against the right edge";
    }
    destroy_bitmap(scratch);
}

TEST_F(RenderTest, ParticlesTruncateTowardZeroAndAreClipped) {
    struct Case {
        float x;
        float y;
        int column;
        int row;
    };
    // Converting to int drops the fraction, so -0.5 becomes 0 and the particle stays visible;
    // rounding down would give -1 and lose it.
    const Case cases[] = {
        {-0.5f, 200.7f, 0, 200}, {10.9f, -0.9f, 10, 0}, {639.99f, 479.5f, 639, 479}};
    for (int i = 0; i < 3; ++i) {
        first_swarm[i].x = cases[i].x;
        first_swarm[i].y = cases[i].y;
        first_swarm[i].colour = 77;
    }
    // -1.5 becomes -1, which is off the bitmap. The particle must vanish and not be pushed into
    // column 0.
    second_swarm[0].x = -1.5f;
    second_swarm[0].y = 300.0f;
    second_swarm[0].colour = 88;
    render_frame();
    for (const Case &c : cases) {
        EXPECT_EQ(pixel(c.column, c.row), 77) << c.x << "," << c.y;
    }
    EXPECT_EQ(pixel(1, 200), BACKGROUND_COLOUR);
    EXPECT_EQ(pixel(0, 300), BACKGROUND_COLOUR);
}

TEST_F(RenderTest, LayersStackInDrawingOrder) {
    // Same pixel: particle i of the second swarm comes after particle i of the first, and before
    // particle i + 1 of the first.
    first_swarm[4] = first_swarm[5] = second_swarm[4] = Particle{1, 0, 300.5f, 300, 0, 0, 0, 0, 0};
    // Drawn in the order 60, 61, 62, so 62 must remain. If the first swarm were drawn whole before
    // the second, 61 would be on top.
    first_swarm[4].colour = 60;
    second_swarm[4].colour = 61;
    first_swarm[5].colour = 62;
    first_swarm[9] = Particle{1, 0, 320, 300, 0, 0, 0, 0, 64};
    second_swarm[9] = Particle{1, 0, 320, 300, 0, 0, 0, 0, 65};
    // Over the highlight, under a piece.
    highlight_x = highlight_y = 100;
    // A click at 100 outlines the square from 72 to 104, so this particle lies on the outline's
    // right edge and must cover it.
    first_swarm[10] = Particle{1, 0, 104, 80, 0, 0, 0, 0, 66};
    // Square 12 is in column 1 and row 1, with its home at 72,72, so the piece covers the particle
    // at 80,80.
    board[12].piece = PIECE_BROWN;
    first_swarm[11] = Particle{1, 0, 80, 80, 0, 0, 0, 0, 67};
    brown_taken = 1;
    // The first tray slot spans 450 to 481 across and 70 to 101 down, so the taken piece must hide
    // this particle.
    second_swarm[11] = Particle{1, 0, 460, 80, 0, 0, 0, 0, 68};
    cursor_x = 330;
    cursor_y = 300;
    first_swarm[12] = Particle{1, 0, 330, 300, 0, 0, 0, 0, 69};
    render_frame();
    EXPECT_EQ(pixel(300, 300), 62);
    EXPECT_EQ(pixel(320, 300), 65);
    EXPECT_EQ(pixel(104, 80), 66);
    EXPECT_EQ(pixel(80, 80), BROWN_COLOUR);
    EXPECT_EQ(pixel(460, 80), BROWN_COLOUR);
    EXPECT_EQ(pixel(330, 300), 250);
}

// Drawing moves nothing: the particles advance by the clock's steps, not by frames.
// Drawing moves nothing: the particles advance by the clock's steps, not by frames.
TEST_F(RenderTest, FrameIsShownAndMovesNothing) {
    first_swarm[0] = Particle{1, 0, 10, 200, 1000, 0, 0, 0, 77};
    // The clock does not advance between the two frames, so the second must find the particle
    // exactly where the first drew it.
    for (int frame = 0; frame < 2; ++frame) {
        render_frame();
        EXPECT_EQ(pixel(10, 200), 77);
        EXPECT_EQ(getpixel(screen, 10, 200), 77);
        EXPECT_FLOAT_EQ(first_swarm[0].x, 10.0f);
    }
}

// The readout is the number of frames drawn in the last whole second of the clock. A frame shows
// what was counted before it.
TEST_F(RenderTest, FrameRateReadoutCountsTheFramesDrawn) {
    long long second_began = 0;
    // Spreads the frames evenly over one second: four frames fall at 0, 250000, 500000 and 750000
    // microseconds. The second is closed only by the first frame of the next call, which comes at
    // 1000000.
    auto draw_over_a_second = [&second_began](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            clock_now = second_began + 1000000LL * frame / frames;
            render_frame();
        }
        second_began += 1000000;
    };
    // Columns the readout covers on row 4, text and box.
    auto readout_width = []() {
        int width = 0;
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // Counting both the text colour and the 0 of its box makes every column of the readout
            // count, so the width is 8 times the number of characters.
            width += pixel(x, 4) == DEFAULT_TEXT_COLOUR || pixel(x, 4) == 0;
        }
        return width;
    };
    draw_over_a_second(37);
    EXPECT_EQ(readout_width(), 0) << "shown before a whole second was counted";
    draw_over_a_second(4);
    // The first of these four frames completes the second that held 37, and the later ones show
    // that number.
    EXPECT_EQ(pace.frames_last_second, 37);
    EXPECT_EQ(readout_width(), 8 * 6) << "not \"37 fps\"";
    draw_over_a_second(2);
    EXPECT_EQ(pace.frames_last_second, 4);
    EXPECT_EQ(readout_width(), 8 * 5) << "not \"4 fps\"";
}

} // namespace

namespace {

// The squares whose middle shows a legal-move dot in the frame drawn with `from` selected.
std::set<int> marked_squares(int from) {
    // Both globals stay set after the call, so a test that wants nothing selected must clear
    // piece_selected itself.
    from_square = from;
    piece_selected = 1;
    render_frame();
    std::set<int> marked;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        // The pixel just up and left of the square's centre: for square 0 it is 40 + 16 - 1 = 55
        // both ways.
        const int x = BOARD_LEFT + square_column(square) * SQUARE_PIXELS + SQUARE_PIXELS / 2 - 1;
        const int y = BOARD_TOP + square_row(square) * SQUARE_PIXELS + SQUARE_PIXELS / 2 - 1;
        if (getpixel(back_buffer, x, y) == COLOUR_LEGAL_MARK) {
            marked.insert(square);
        }
    }
    return marked;
}

struct MarksCase {
    const char *name;
    Picture position;
    int from;
    std::set<int> targets; // worked out by hand from the rules
};

// In the pictures B is the king, + a white piece, c a brown one and a dot an empty square. Squares
// count from 0 at the top left, eleven to a row, so the + in row 5, column 1 of the second case is
// square 5 * 11 + 1 = 56.
const MarksCase MARKS_CASES[] = {
    // The king on the top edge: both corners and, down its column, the throne.
    {"king_reaches_corners_and_throne",
     {". . . . . B . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . c . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . . ."},
     5,
     {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 16, 27, 38, 49, 60, 71, 82}},
    // A white piece crosses the empty throne but may not stop on it.
    {"white_crosses_the_empty_throne",
     {". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . . .", ". + . . . . . . c . .",
      ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . B ."},
     56,
     {55, 57, 58, 59, 61, 62, 1, 12, 23, 34, 45, 67, 78, 89, 100, 111}},
    // A brown piece beside a corner: the corners refused, a white piece ends its column.
    {"brown_beside_the_corners",
     {". c . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
      ". . . . . . . . . . .", ". + . . . . . . . . .", ". . . . . . . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . B ."},
     1,
     {2, 3, 4, 5, 6, 7, 8, 9, 12, 23, 34}},
    // The king on the throne, hemmed in on two sides.
    {"king_leaves_the_throne",
     {". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . c . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . B . + . . .",
      ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
      ". . . . . . . . . . .", ". . . . . . . . . . ."},
     THRONE,
     {55, 56, 57, 58, 59, 61, 38, 49, 71, 82, 93, 104, 115}},
};

} // namespace

// The sets must be equal, so a missing dot fails as surely as one too many.
TEST_F(RenderTest, LegalMarksAreExactlyTheRulesTargets) {
    for (const MarksCase &c : MARKS_CASES) {
        SCOPED_TRACE(c.name);
        load_picture(c.position);
        EXPECT_EQ(marked_squares(c.from), c.targets);
    }
}

// Over random games, every piece of the side to move: the dots are the engine's own move list,
// which is written apart from the rules the game plays by.
TEST_F(RenderTest, LegalMarksMatchTheEnginesMovesOverRandomGames) {
    // Fills the engine's tables before the first position is set up and its moves generated.
    init_position_tables();
    // The fixed seed gives the same random numbers in each run, so a failure can be repeated from
    // the game and ply in its message.
    std::mt19937 random(2501);
    for (int game = 0; game < 4; ++game) {
        load_picture(START_POSITION);
        // The previous game may have ended with either side to move and with a result, which would
        // stop this one at once.
        brown_to_move = 0;
        game_result = RESULT_NONE;
        for (int ply = 0; ply < 40 && game_result == RESULT_NONE; ++ply) {
            Position position;
            ASSERT_TRUE(set_position(position, board, brown_to_move));
            Move moves[MOVES_MAX];
            const int count = generate_moves(position, moves);
            for (int square = 0; square < SQUARE_COUNT; ++square) {
                if (!belongs_to_mover(board[square].piece)) {
                    continue;
                }
                // Stays empty for a piece that cannot move; then no dot may be drawn either.
                std::set<int> expected;
                for (int i = 0; i < count; ++i) {
                    if (move_from(moves[i]) == square) {
                        expected.insert(move_to(moves[i]));
                    }
                }
                SCOPED_TRACE(testing::Message()
                             << "game " << game << ", ply " << ply << ", square " << square);
                ASSERT_EQ(marked_squares(square), expected);
            }
            int from = 0;
            int to = 0;
            // False means that no move was found, so the game ends here.
            if (!random_move(random, from, to)) {
                break;
            }
            // The next ply starts from the board, side to move and result that this leaves behind.
            commit(from, to);
        }
    }
}

TEST_F(RenderTest, LegalMarksFollowTheSettingAndWaitForTheSlide) {
    load_picture(START_POSITION);
    // Makes sure that the piece on 58 has moves at all; otherwise the empty sets below would prove
    // nothing.
    ASSERT_FALSE(marked_squares(58).empty());

    // The parsed text takes effect on the drawing only after load_legal_marks_choice, so the two
    // calls go together in this order.
    ASSERT_TRUE(parse_settings("legal_moves=off\n"));
    load_legal_marks_choice();
    EXPECT_TRUE(marked_squares(58).empty()) << "turned off in the settings";
    // With no entry in the text the default applies, which also undoes the "off" from above.
    ASSERT_TRUE(parse_settings(""));
    load_legal_marks_choice();
    EXPECT_FALSE(marked_squares(58).empty()) << "on by default";

    // The piece is still selected here, so only the running slide can hide the dots.
    slide_kind = SLIDE_WHITE;
    EXPECT_TRUE(marked_squares(58).empty()) << "none while the piece glides";
    slide_kind = SLIDE_NONE;
    piece_selected = 0;
    render_frame();
    EXPECT_TRUE(box_free_of(BOARD_LEFT, BOARD_TOP, BOARD_LEFT + BOARD_SIDE * SQUARE_PIXELS,
                            BOARD_TOP + BOARD_SIDE * SQUARE_PIXELS, COLOUR_LEGAL_MARK,
                            COLOUR_LEGAL_MARK))
        << "nothing selected";
}
