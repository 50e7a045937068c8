#pragma once

#include <allegro.h>

// Positions in main_menu; do_dialog returns the one whose button closed it.
constexpr int MENU_RULES = 2;
constexpr int MENU_PLAY = 3;
constexpr int MENU_HOW_TO_PLAY = 4;
constexpr int MENU_CONTROLS = 5;
constexpr int MENU_ABOUT = 6;
constexpr int MENU_QUIT = 7;
constexpr int MENU_COMPUTER = 8;
// The pacing entry, which closes the dialog only when the program is asked to close.
constexpr int MENU_CLOSED = 9;
// What do_dialog returns when ESC closed it.
constexpr int MENU_ESCAPED = -1;

extern DIALOG main_menu[];
extern int palautusarvo;

int backdrop_proc(int msg, DIALOG *d, int c);
// d1 is the entry's own position, d2 its lit image; the normal image is d2 + 1. One button is lit
// at a time, by the mouse over it or by the keys. A press on the button, or Enter or Space while
// it is lit, closes the dialog.
int image_button_proc(int msg, DIALOG *d, int c);
// Shows the dialog's picture and the pointer once per frame and sleeps between frames, then takes
// the next queued press for the buttons; closes the dialog once the program is asked to close.
// At the start it lights Play, or the button that closed the menu last; Up, Down, Tab and
// Shift+Tab then step the lit button in screen order.
int pace_proc(int msg, DIALOG *d, int c);
// Backdrop and the normal image of every button.
void reset_menu_images();

// Runs the menu until the quit button or ESC.
void run_main_menu();
