/*
 * Turns the library's mouse position into picture coordinates under the current placement, for the
 * button test here and, once hook_gui_pointer has run, for the library's dialogs too.
 */
#include <allegro.h>

#include "display.h"

void pointer_position(int *x, int *y) {
    screen_to_picture(current_placement(), mouse_x, mouse_y, x, y);
}

bool button_down_on_picture() {
    int x = 0;
    int y = 0;
    pointer_position(&x, &y);
    return mouse_b != 0 && inside_picture(x, y);
}

static int gui_pointer_x() {
    int x = 0;
    int y = 0;
    pointer_position(&x, &y);
    return x;
}

static int gui_pointer_y() {
    int x = 0;
    int y = 0;
    pointer_position(&x, &y);
    return y;
}

void hook_gui_pointer() {
    gui_mouse_x = gui_pointer_x;
    gui_mouse_y = gui_pointer_y;
}
