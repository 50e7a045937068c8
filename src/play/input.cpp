#include "input.h"

void poll_input() {}

void save_screenshot() {}
