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

// Shows a page until a new key or a new mouse press; the key, unless it is ESC, stays in the
// buffer.
void show_page(BITMAP *page);

// From now on only a new key or a new mouse press answers the page: keys waiting are dropped, and
// a key held now counts again only once it has been released.
void start_page_wait();
// 1 once a new key or mouse press has come, else 0. Drops the repeats of held keys; a new key
// other than ESC stays in the buffer.
int page_answered();
