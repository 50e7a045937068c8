#pragma once

#include "display/display.h"

// Where the play screen puts things and the palette indices it draws with; the artwork is drawn
// around the same figures.

constexpr int SCREEN_WIDTH = DISPLAY_WIDTH;
constexpr int SCREEN_HEIGHT = DISPLAY_HEIGHT;

// Text lines are centred on the middle of the board.
constexpr int TEXT_CENTRE_X = 216;
constexpr int TEXT_TOP = 422;
// The start screens' prompt is centred on this line.
constexpr int START_PROMPT_Y = 438;

constexpr int TRAY_LEFT = 450;
constexpr int BROWN_TRAY_TOP = 70;
constexpr int WHITE_TRAY_TOP = 270;
constexpr int TRAY_ROW_LENGTH = 5;

// The readout's right edge: it ends inside the screen.
constexpr int FPS_RIGHT = 636;
constexpr int FPS_Y = 0;

constexpr int CURSOR_RADIUS = 4;

// Index 0 is the mask colour and the opaque box behind every text line.
constexpr int COLOUR_MASK = 0;
constexpr int COLOUR_NOTICE = 12;
constexpr int COLOUR_HIGHLIGHT_FIRST = 20;
constexpr int COLOUR_HIGHLIGHT_LAST = 24;
// The last move's squares: bright gold edged in black, apart from the outline's colours.
constexpr int COLOUR_LAST_MOVE = 174;
constexpr int COLOUR_LAST_MOVE_EDGE = 251;
// The legal-move dots and the hint's squares: near-white steel in a near-black ring, apart from
// the outline's and the last move's colours.
constexpr int COLOUR_LEGAL_MARK = 232;
constexpr int COLOUR_LEGAL_MARK_EDGE = 1;
constexpr int COLOUR_STREAM = 40;
constexpr int COLOUR_EVENT = 45;
constexpr int COLOUR_BURST_FIRST = 20;
constexpr int COLOUR_BURST_COUNT = 200;
constexpr int COLOUR_CURSOR = 250;
// Colour -1 with the built-in font draws this index.
constexpr int COLOUR_FONT = 255;
