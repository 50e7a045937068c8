#include "pages.h"

BITMAP *info_page_1 = nullptr;
BITMAP *info_page_2 = nullptr;
BITMAP *info_page_3 = nullptr;

void create_pages() {}

void compose_pages() {}

void destroy_pages() {}

void show_page(BITMAP *) {}
