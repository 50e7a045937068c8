#include "selection.h"

void handle_click() {}
