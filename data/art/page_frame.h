#pragma once

#include <allegro.h>

#include "text.h"

// The shared look of the information pages: a parchment sheet with a title.

constexpr int PAGE_VISIBLE_HEIGHT = 380; // the rows of an overlay that reach the screen
constexpr int PAGE_MARGIN = 22;
constexpr int PAGE_LINE = 10;

// Clears the overlay, draws the sheet and its title, and returns the y where the body begins.
int draw_page_sheet(BITMAP *bmp, const char *title);

// Draws a heading at the page margin and returns the y below it.
int draw_heading(BITMAP *bmp, const char *heading, int y);

// Bold fire-coloured lettering of headings and step numbers.
TextStyle heading_text();
TextStyle body_text();
TextStyle quiet_text();

// Draws body text word-wrapped between x and the right margin, and returns the y below it.
int draw_body(BITMAP *bmp, const char *text, int x, int y);

// Draws the line that tells the reader how to leave the page.
void draw_page_footer(BITMAP *bmp);

// Draws a piece with the same drawer as its asset, masked, with its top-left corner at (x, y).
void draw_piece_on_page(BITMAP *bmp, void (*draw_piece)(BITMAP *), int x, int y);
