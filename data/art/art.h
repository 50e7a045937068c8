#pragma once

#include <allegro.h>

// Starts the library without a display and builds the palette the art is drawn in; false, with
// the reason on stderr, when the library does not start.
bool start_art(PALETTE palette);

// Each drawer paints one asset into a bitmap already made at the asset's size.

void draw_background(BITMAP *bmp);

void draw_brown_piece(BITMAP *bmp);
void draw_white_piece(BITMAP *bmp);
void draw_king(BITMAP *bmp);

void draw_button(BITMAP *bmp, const char *label, bool lit);

void draw_backdrop(BITMAP *bmp);

void draw_about_page(BITMAP *bmp);
void draw_controls_page(BITMAP *bmp);
void draw_rules_page(BITMAP *bmp);

// The plate of the banner shown over the board once a game is won.
void draw_result_banner(BITMAP *bmp);
// The mouse pointer, its tip at the top-left pixel; index 0 is clear.
void draw_pointer(BITMAP *bmp);
