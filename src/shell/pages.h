#pragma once

#include <allegro.h>

extern BITMAP *info_page_1;
extern BITMAP *info_page_2;
extern BITMAP *info_page_3;

void create_pages();
void compose_pages();
void destroy_pages();

// Shows a page until a key or a mouse button; the key stays in the buffer.
void show_page(BITMAP *page);
