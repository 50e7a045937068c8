#include "slide.h"

void step_slide() {}
