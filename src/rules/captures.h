#pragma once

// Removes the enemy pieces enclosed by the piece that just arrived on to_square.
void resolve_captures();
