#pragma once

#include <allegro.h>

extern DIALOG main_menu[];
extern int palautusarvo;

int backdrop_proc(int msg, DIALOG *d, int c);
int image_button_proc(int msg, DIALOG *d, int c);
void reset_menu_images();

// Runs the menu until the quit button or ESC.
void run_main_menu();
