#pragma once

// The window's icon, the king's piece as XPM lines; drawn by make_icon when the game is built.
extern const char *const WINDOW_ICON_XPM[];
