#pragma once

// Moves the sliding piece one pixel; on arrival commits the move, judges it and passes the turn.
void step_slide();
