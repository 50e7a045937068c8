#pragma once

#include <allegro.h>

// The pause that separates one screen from the next.
constexpr int SCREEN_PAUSE_MS = 250;

extern BITMAP *info_page_1;
extern BITMAP *info_page_2;
extern BITMAP *info_page_3;

// Creates the three pages; ends the program if one cannot be created.
void create_pages();
// Draws each page once from the backdrop and its overlay; needs `assets`.
void compose_pages();
void destroy_pages();

// Shows a page until a key or a mouse button; the key stays in the buffer.
void show_page(BITMAP *page);
