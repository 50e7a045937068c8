#pragma once

// The take-back keys come from the library's keyboard buffer, where a tap waits however short it
// was. readkey gives the scancode in the high byte, the character below.

// The action a key read from the buffer asks for: Backspace or Ctrl+Z take back, Ctrl+Y puts
// back, Home and End go to the start and the end. Ctrl+Shift+Z enters the buffer as Ctrl+Y.
int record_key_action(int code);

// The library's keyboard callback for the play screen: Shift is seen as the key goes down, since
// by the time the key is read it may be up.
int note_shifted_key(int code);

struct TypedKeys {
    // Enter, not Alt+Enter, was among them.
    bool enter;
    // A key asked for the board cursor's square to be acted on.
    bool act;
    // R, for the page of the moves.
    bool moves_page;
};

// Play screen: queues every take-back or put-back typed since the last call and hands the rest
// to the board cursor.
TypedKeys read_record_keys();
