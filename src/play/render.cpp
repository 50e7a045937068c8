#include "render.h"

void render_frame() {}

void draw_trays() {}
