#include "menu.h"

int palautusarvo = 0;

DIALOG main_menu[] = {
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

int backdrop_proc(int, DIALOG *, int) { return D_O_K; }

int image_button_proc(int, DIALOG *, int) { return D_O_K; }

void reset_menu_images() {}

// The menu arrives with its own issue; until then the program goes straight to the farewell page.
void run_main_menu() {}
