// Loads the built asset datafile with the library itself, with no display, and checks what the
// game relies on: the objects by position, and the colours its own drawing needs.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include <allegro.h>
#include <gtest/gtest.h>

#include "play/screen_layout.h"
#include "rules/board.h"
#include "shell/asset_table.h"

namespace {

class Datafile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        assets = load_datafile(STENVARDA_DAT_PATH);
    }

    static void TearDownTestSuite() {
        if (assets)
            unload_datafile(assets);
        assets = nullptr;
        allegro_exit();
    }

    void SetUp() override { ASSERT_NE(assets, nullptr) << "cannot load " STENVARDA_DAT_PATH; }

    static BITMAP *bitmap(int index) { return static_cast<BITMAP *>(assets[index].dat); }

    static DATAFILE *assets;
};

DATAFILE *Datafile::assets = nullptr;

TEST_F(Datafile, EveryObjectHasTheKindAndSizeOfTheAssetTable) {
    int count = 0;
    while (assets[count].type != DAT_END)
        count++;
    ASSERT_GE(count, ASSET_COUNT);
    for (int i = 0; i < ASSET_COUNT; i++) {
        SCOPED_TRACE(i);
        const AssetSpec &expected = ASSET_TABLE[i];
        if (expected.kind == ASSET_KIND_PALETTE) {
            EXPECT_EQ(assets[i].type, DAT_PALETTE);
            EXPECT_EQ(assets[i].size,
                      static_cast<long>(sizeof(RGB)) * expected.width * expected.height);
            continue;
        }
        if (expected.kind == ASSET_KIND_SAMPLE) {
            EXPECT_EQ(assets[i].type, DAT_SAMPLE);
            continue;
        }
        ASSERT_EQ(assets[i].type, DAT_BITMAP);
        EXPECT_EQ(bitmap(i)->w, expected.width);
        EXPECT_EQ(bitmap(i)->h, expected.height);
        EXPECT_EQ(bitmap_color_depth(bitmap(i)), 8);
    }
}

TEST_F(Datafile, PaletteIsSixBitWithClearedPadding) {
    const RGB *palette = static_cast<const RGB *>(assets[ASSET_PALETTE].dat);
    for (int i = 0; i < PAL_SIZE; i++) {
        SCOPED_TRACE(i);
        EXPECT_LE(palette[i].r, 63);
        EXPECT_LE(palette[i].g, 63);
        EXPECT_LE(palette[i].b, 63);
        // Padding left to chance would make every build of the file differ.
        EXPECT_EQ(palette[i].filler, 0);
    }
}

// The text lines are drawn on boxes of colour 0 and the trays copy sprites unmasked, so these
// areas must be plain colour 0 for the boxes and the sprites' corners not to show.
TEST_F(Datafile, TextAreaAndTraysArePlainMaskColour) {
    struct Area {
        const char *name;
        int left, top, right, bottom;
    };
    const Area areas[] = {
        {"text lines", 40, 422, 391, 460},
        {"brown tray", 450, 70, 609, 229},
        {"white tray", 450, 270, 609, 365},
    };
    BITMAP *background = bitmap(ASSET_BACKGROUND);
    for (const Area &area : areas) {
        SCOPED_TRACE(area.name);
        int stray = 0;
        for (int y = area.top; y <= area.bottom; y++)
            for (int x = area.left; x <= area.right; x++)
                stray += getpixel(background, x, y) != COLOUR_MASK;
        EXPECT_EQ(stray, 0);
    }
}

// Each page ends in a footer line telling how to leave it; the body's last line must stand
// clear of it, with blank parchment between, inside the rows that reach the screen.
TEST_F(Datafile, EveryPagesTextEndsClearOfItsFooter) {
    constexpr int VISIBLE_ROWS = 380;
    constexpr int BORDER = 16; // the sheet's frame and its darkened edge
    constexpr int BLANK_ROWS_ABOVE_FOOTER = 4;
    constexpr int LETTERING_ROWS = 10; // the page font's height, with room for its shadow
    const RGB *palette = static_cast<const RGB *>(assets[ASSET_PALETTE].dat);
    // Lettering is dark on light parchment.
    auto ink = [palette](int colour) {
        const RGB &c = palette[colour];
        return colour != COLOUR_MASK && c.r * 3 + c.g * 6 + c.b < 10 * 36;
    };
    for (int page : {ASSET_PAGE_1_OVERLAY, ASSET_PAGE_2_OVERLAY, ASSET_PAGE_3_OVERLAY}) {
        SCOPED_TRACE(page);
        BITMAP *overlay = bitmap(page);
        auto inked = [&](int y) {
            for (int x = BORDER; x < overlay->w - BORDER; x++)
                if (ink(getpixel(overlay, x, y)))
                    return true;
            return false;
        };
        // From the bottom: the footer's rows, the blank rows above it, then the body.
        int y = VISIBLE_ROWS - BORDER;
        while (y > 0 && !inked(y))
            y--;
        ASSERT_GT(y, VISIBLE_ROWS / 2) << "no footer";
        const int footer_bottom = y;
        while (y > 0 && inked(y))
            y--;
        // One line of lettering, not two run together.
        EXPECT_LE(footer_bottom - y, LETTERING_ROWS)
            << "ink runs on into the footer from row " << y;
        int blank = 0;
        while (y > 0 && !inked(y)) {
            y--;
            blank++;
        }
        EXPECT_GE(blank, BLANK_ROWS_ABOVE_FOOTER) << "the body reaches row " << y;
    }
}

TEST_F(Datafile, PiecesAreDistinctSpritesWithTransparentCorners) {
    const int pieces[] = {ASSET_BROWN_PIECE, ASSET_KING, ASSET_WHITE_PIECE};
    for (int piece : pieces) {
        SCOPED_TRACE(piece);
        BITMAP *sprite = bitmap(piece);
        EXPECT_EQ(getpixel(sprite, 0, 0), COLOUR_MASK);
        EXPECT_EQ(getpixel(sprite, 31, 0), COLOUR_MASK);
        EXPECT_EQ(getpixel(sprite, 0, 31), COLOUR_MASK);
        EXPECT_NE(getpixel(sprite, 16, 16), COLOUR_MASK);
    }
    for (int a = 0; a < 3; a++) {
        for (int b = a + 1; b < 3; b++) {
            int differing = 0;
            for (int y = 0; y < 32; y++)
                for (int x = 0; x < 32; x++)
                    differing +=
                        getpixel(bitmap(pieces[a]), x, y) != getpixel(bitmap(pieces[b]), x, y);
            EXPECT_GT(differing, 100) << pieces[a] << " and " << pieces[b] << " look alike";
        }
    }
}

// The cycling selection outline is only visible if no square or piece is painted in its colours.
TEST_F(Datafile, SelectionColoursAppearOnNoSquareOrPiece) {
    std::set<int> used;
    BITMAP *background = bitmap(ASSET_BACKGROUND);
    int board_end = BOARD_LEFT + BOARD_SIDE * SQUARE_PIXELS;
    for (int y = BOARD_TOP; y < board_end; y++)
        for (int x = BOARD_LEFT; x < board_end; x++)
            used.insert(getpixel(background, x, y));
    for (int piece : {ASSET_BROWN_PIECE, ASSET_KING, ASSET_WHITE_PIECE})
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                used.insert(getpixel(bitmap(piece), x, y));
    for (int colour = COLOUR_HIGHLIGHT_FIRST; colour <= COLOUR_HIGHLIGHT_LAST; colour++)
        EXPECT_EQ(used.count(colour), 0u) << colour;
}

// The dots on a selected piece's legal squares, and a hint's marks, are a light disc in a dark
// ring: neither colour is painted on a square or a piece, and on every square, light or dark wood,
// the throne or a corner, the disc is lighter and the ring darker than the square is on the whole.
TEST_F(Datafile, LegalMarksStandOutOnEverySquare) {
    BITMAP *background = bitmap(ASSET_BACKGROUND);
    const RGB *palette = static_cast<const RGB *>(assets[ASSET_PALETTE].dat);
    auto brightness = [palette](int colour) {
        return palette[colour].r + palette[colour].g + palette[colour].b;
    };
    for (int square = 0; square < SQUARE_COUNT; square++) {
        SCOPED_TRACE(square);
        const int left = BOARD_LEFT + square_column(square) * SQUARE_PIXELS;
        const int top = BOARD_TOP + square_row(square) * SQUARE_PIXELS;
        long total = 0;
        for (int y = top; y < top + SQUARE_PIXELS; y++) {
            for (int x = left; x < left + SQUARE_PIXELS; x++) {
                const int colour = getpixel(background, x, y);
                ASSERT_NE(colour, COLOUR_LEGAL_MARK);
                ASSERT_NE(colour, COLOUR_LEGAL_MARK_EDGE);
                total += brightness(colour);
            }
        }
        const long mean = total / (SQUARE_PIXELS * SQUARE_PIXELS);
        EXPECT_GT(brightness(COLOUR_LEGAL_MARK), mean + 30);
        EXPECT_LT(brightness(COLOUR_LEGAL_MARK_EDGE), mean - 30);
    }
    for (int piece : {ASSET_BROWN_PIECE, ASSET_KING, ASSET_WHITE_PIECE})
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                EXPECT_NE(getpixel(bitmap(piece), x, y), COLOUR_LEGAL_MARK) << piece;
}

// The tip is where the pointer acts, so it is the top-left pixel. A light arrow with a dark rim
// shows on the night sky of the menu and on the pale pages alike.
TEST_F(Datafile, PointerIsALightArrowWithADarkRimAndItsTipAtTheTopLeft) {
    BITMAP *arrow = bitmap(ASSET_POINTER);
    const RGB *palette = static_cast<const RGB *>(assets[ASSET_PALETTE].dat);
    // Of 3 x 63 at full white.
    auto brightness = [palette](int colour) {
        return palette[colour].r + palette[colour].g + palette[colour].b;
    };
    auto opaque = [arrow](int x, int y) {
        return x >= 0 && y >= 0 && x < arrow->w && y < arrow->h &&
               getpixel(arrow, x, y) != COLOUR_MASK;
    };
    EXPECT_TRUE(opaque(0, 0)) << "the tip";
    EXPECT_FALSE(opaque(arrow->w - 1, 0));
    EXPECT_FALSE(opaque(0, arrow->h - 1));
    int body = 0;
    bool reaches_right = false;
    bool reaches_bottom = false;
    for (int y = 0; y < arrow->h; y++) {
        for (int x = 0; x < arrow->w; x++) {
            if (!opaque(x, y))
                continue;
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            reaches_right = reaches_right || x == arrow->w - 1;
            reaches_bottom = reaches_bottom || y == arrow->h - 1;
            const int colour = getpixel(arrow, x, y);
            if (opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1)) {
                EXPECT_GT(brightness(colour), 2 * 63) << "the body";
                body++;
            } else {
                EXPECT_LT(brightness(colour), 63) << "the rim";
            }
        }
    }
    EXPECT_GT(body, 40) << "a filled arrow, not an outline";
    EXPECT_TRUE(reaches_right && reaches_bottom) << "the arrow fills its 11 x 18 box";
}

// What a player hears, from the samples' own data: the library keeps 16-bit samples as unsigned
// values around 0x8000.
struct Heard {
    double seconds;
    long bytes;
    double peak; // of full scale
    double mean; // of full scale
    double rms;  // of full scale
    std::vector<double> wave;

    // Zero crossings a second between two fractions of the sound: twice its pitch, for a tone.
    double crossings_per_second(double from, double to) const {
        const size_t first = static_cast<size_t>(from * wave.size());
        const size_t last = static_cast<size_t>(to * wave.size());
        int crossings = 0;
        for (size_t i = first + 1; i < last; i++)
            crossings += (wave[i - 1] < 0) != (wave[i] < 0);
        return crossings / (static_cast<double>(last - first) / SAMPLE_RATE);
    }
};

Heard hear(const SAMPLE *sample) {
    Heard heard{};
    const uint16_t *data = static_cast<const uint16_t *>(sample->data);
    const int channels = sample->stereo ? 2 : 1;
    heard.seconds = static_cast<double>(sample->len) / sample->freq;
    heard.bytes = static_cast<long>(sample->len) * channels * sample->bits / 8;
    double sum = 0;
    double squares = 0;
    for (unsigned long i = 0; i < sample->len * channels; i++) {
        const double x = (static_cast<int>(data[i]) - 0x8000) / 32768.0;
        heard.wave.push_back(x);
        heard.peak = std::fmax(heard.peak, std::fabs(x));
        sum += x;
        squares += x * x;
    }
    heard.mean = sum / heard.wave.size();
    heard.rms = std::sqrt(squares / heard.wave.size());
    return heard;
}

TEST_F(Datafile, SoundsAreShortCentredAndLeaveHeadroom) {
    constexpr double HEADROOM_PEAK = 0.708; // 3 dB below full scale
    constexpr double AUDIBLE_PEAK = 0.03;   // 30 dB below
    constexpr double LARGEST_OFFSET = 0.002;
    long total = 0;
    for (int i = 0; i < ASSET_COUNT; i++) {
        if (ASSET_TABLE[i].kind != ASSET_KIND_SAMPLE)
            continue;
        SCOPED_TRACE(i);
        ASSERT_EQ(assets[i].type, DAT_SAMPLE);
        const SAMPLE *sample = static_cast<const SAMPLE *>(assets[i].dat);
        EXPECT_EQ(sample->bits, 16);
        EXPECT_EQ(sample->stereo, 0);
        const Heard heard = hear(sample);
        EXPECT_LT(heard.seconds, 1.0);
        EXPECT_LT(heard.peak, HEADROOM_PEAK);
        EXPECT_GT(heard.peak, AUDIBLE_PEAK);
        EXPECT_LT(std::fabs(heard.mean), LARGEST_OFFSET);
        total += heard.bytes;
    }
    EXPECT_LT(total, 300 * 1024);
}

TEST_F(Datafile, EachSoundIsHeardAsItsEventCallsFor) {
    auto heard = [](int asset) { return hear(static_cast<const SAMPLE *>(assets[asset].dat)); };
    const Heard tap = heard(ASSET_TAP_SOUND);
    const Heard knock = heard(ASSET_KNOCK_SOUND);
    const Heard click = heard(ASSET_CLICK_SOUND);
    const Heard win = heard(ASSET_WIN_SOUND);
    const Heard refused = heard(ASSET_REFUSED_SOUND);
    // A capture is louder than a landing, a menu's click quieter than both.
    EXPECT_GT(knock.peak, tap.peak);
    EXPECT_GT(knock.rms, tap.rms);
    EXPECT_LT(click.peak, tap.peak);
    // The knock's lead of silence lets the knocks of one capture start a few ms apart in it.
    for (int i = 0; i < KNOCK_LEAD_FRAMES; i++)
        ASSERT_EQ(knock.wave[i], 0.0) << "frame " << i;
    EXPECT_NE(knock.wave[KNOCK_LEAD_FRAMES + 1], 0.0);
    // A low tone for a refusal: its pitch well under a piano's middle C (262 Hz).
    EXPECT_LT(refused.crossings_per_second(0.1, 0.5) / 2, 262);
    // The win's phrase rises: its end sounds higher than its start.
    EXPECT_GT(win.crossings_per_second(0.75, 0.95), 1.5 * win.crossings_per_second(0.02, 0.15));
}

} // namespace
