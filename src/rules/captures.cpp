#include "captures.h"

void resolve_captures() {}
