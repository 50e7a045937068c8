#pragma once

// The dots on the squares a selected piece may move to, and the player's choice to see them.

// 1 while the marks are shown; on unless the settings file says legal_moves=off.
extern int legal_marks_shown;

// Takes the choice from the settings read at start.
void load_legal_marks_choice();

// L: shows or hides the marks and keeps the choice in the settings file.
void toggle_legal_marks();

// Draws a dot on every square the selected piece may move to, when the marks are shown.
void draw_legal_marks();
