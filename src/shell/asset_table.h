#pragma once

// Positions, kinds and sizes of the objects in "stenvarda.dat". Shared by the game and the art
// build.

constexpr const char *ASSET_FILE_NAME = "stenvarda.dat";

constexpr int ASSET_KIND_BITMAP = 0;
constexpr int ASSET_KIND_PALETTE = 1;
constexpr int ASSET_KIND_SAMPLE = 2;

// A sample has no size of its own here: every one is bounded by SAMPLE_FRAMES_MIN..MAX.
struct AssetSpec {
    int kind;
    int width;
    int height;
};

constexpr int ASSET_BACKGROUND = 0;
constexpr int ASSET_BROWN_PIECE = 1;
constexpr int ASSET_PAGE_1_OVERLAY = 2;
constexpr int ASSET_ABOUT_BUTTON_LIT = 3;
constexpr int ASSET_ABOUT_BUTTON = 4;
constexpr int ASSET_CONTROLS_BUTTON_LIT = 5;
constexpr int ASSET_CONTROLS_BUTTON = 6;
constexpr int ASSET_PAGE_2_OVERLAY = 7;
constexpr int ASSET_KING = 8;
constexpr int ASSET_PAGE_3_OVERLAY = 9;
constexpr int ASSET_HOW_TO_PLAY_BUTTON_LIT = 10;
constexpr int ASSET_HOW_TO_PLAY_BUTTON = 11;
constexpr int ASSET_BACKDROP = 12;
constexpr int ASSET_RULES_BUTTON_LIT = 13;
constexpr int ASSET_RULES_BUTTON = 14;
constexpr int ASSET_PALETTE = 15;
constexpr int ASSET_QUIT_BUTTON_LIT = 16;
constexpr int ASSET_QUIT_BUTTON = 17;
constexpr int ASSET_PLAY_BUTTON_LIT = 18;
constexpr int ASSET_PLAY_BUTTON = 19;
constexpr int ASSET_WHITE_PIECE = 20;
constexpr int ASSET_COMPUTER_BUTTON_LIT = 21;
constexpr int ASSET_COMPUTER_BUTTON = 22;
constexpr int ASSET_POINTER = 23;
constexpr int ASSET_RESULT_BANNER = 24;
constexpr int ASSET_TAP_SOUND = 25;
constexpr int ASSET_KNOCK_SOUND = 26;
constexpr int ASSET_WIN_SOUND = 27;
constexpr int ASSET_CLICK_SOUND = 28;
constexpr int ASSET_REFUSED_SOUND = 29;

constexpr int ASSET_COUNT = 30;

// Samples are 16-bit mono at this rate, each shorter than a second.
constexpr int SAMPLE_RATE = 22050;
constexpr int SAMPLE_BITS = 16;
constexpr int SAMPLE_FRAMES_MIN = SAMPLE_RATE / 100;
constexpr int SAMPLE_FRAMES_MAX = SAMPLE_RATE - 1;

// The knock starts after a lead of silence, so that the knocks of one capture can start inside
// it, each a gap after the one before, all from one frame of the main loop.
constexpr int KNOCK_GAP_FRAMES = SAMPLE_RATE * 20 / 1000;
constexpr int KNOCKS_STAGGERED = 4;
constexpr int KNOCK_LEAD_FRAMES = (KNOCKS_STAGGERED - 1) * KNOCK_GAP_FRAMES;

// Overlays are drawn as 540 x 410 boxes at (40, 100) on a page.
constexpr int OVERLAY_WIDTH = 540;
constexpr int OVERLAY_HEIGHT = 410;

constexpr AssetSpec ASSET_TABLE[ASSET_COUNT] = {
    {ASSET_KIND_BITMAP, 640, 480},                      // 0 background
    {ASSET_KIND_BITMAP, 32, 32},                        // 1 brown piece
    {ASSET_KIND_BITMAP, OVERLAY_WIDTH, OVERLAY_HEIGHT}, // 2 overlay of info_page_1
    {ASSET_KIND_BITMAP, 87, 30},                        // 3 entry 6, lit
    {ASSET_KIND_BITMAP, 87, 30},                        // 4 entry 6
    {ASSET_KIND_BITMAP, 146, 29},                       // 5 entry 5, lit
    {ASSET_KIND_BITMAP, 146, 29},                       // 6 entry 5
    {ASSET_KIND_BITMAP, OVERLAY_WIDTH, OVERLAY_HEIGHT}, // 7 overlay of info_page_2
    {ASSET_KIND_BITMAP, 32, 32},                        // 8 king
    {ASSET_KIND_BITMAP, OVERLAY_WIDTH, OVERLAY_HEIGHT}, // 9 overlay of info_page_3
    {ASSET_KIND_BITMAP, 205, 35},                       // 10 entry 4, lit
    {ASSET_KIND_BITMAP, 205, 35},                       // 11 entry 4
    {ASSET_KIND_BITMAP, 640, 480},                      // 12 backdrop
    {ASSET_KIND_BITMAP, 92, 29},                        // 13 entry 2, lit
    {ASSET_KIND_BITMAP, 92, 29},                        // 14 entry 2
    {ASSET_KIND_PALETTE, 256, 1},                       // 15 palette
    {ASSET_KIND_BITMAP, 52, 32},                        // 16 quit, lit
    {ASSET_KIND_BITMAP, 52, 32},                        // 17 quit
    {ASSET_KIND_BITMAP, 207, 35},                       // 18 play, lit
    {ASSET_KIND_BITMAP, 207, 35},                       // 19 play
    {ASSET_KIND_BITMAP, 32, 32},                        // 20 white piece
    {ASSET_KIND_BITMAP, 146, 29},                       // 21 computer, lit
    {ASSET_KIND_BITMAP, 146, 29},                       // 22 computer
    {ASSET_KIND_BITMAP, 11, 18},                        // 23 pointer
    {ASSET_KIND_BITMAP, 320, 72},                       // 24 result banner
    {ASSET_KIND_SAMPLE, 0, 0},                          // 25 a piece lands
    {ASSET_KIND_SAMPLE, 0, 0},                          // 26 a piece is captured
    {ASSET_KIND_SAMPLE, 0, 0},                          // 27 a win
    {ASSET_KIND_SAMPLE, 0, 0},                          // 28 a menu button or a page
    {ASSET_KIND_SAMPLE, 0, 0},                          // 29 a refused move
};
