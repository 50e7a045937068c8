#pragma once

// The take-back keys come from the library's keyboard buffer, where a tap waits however short it
// was. readkey gives the scancode in the high byte, the character below.

// The action a key read from the buffer asks for: Backspace or Ctrl+Z take back, Ctrl+Y puts
// back, Home and End go to the start and the end. Ctrl+Shift+Z enters the buffer as Ctrl+Y.
int record_key_action(int code);

// The library's keyboard callback for the play screen: Shift is seen as the key goes down, since
// by the time the key is read it may be up.
int note_shifted_key(int code);

// What else read_record_keys found typed, as bits.
constexpr int TYPED_ENTER = 1; // not Alt+Enter
constexpr int TYPED_MOVES_PAGE = 2;

// Play screen: queues every take-back or put-back typed since the last call; drops other keys.
int read_record_keys();
