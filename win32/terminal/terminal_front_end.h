// The terminal front end of the Win32 subset: modal dialogs drawn with ncurses on the
// terminal of standard input and output, and driven with its keyboard and mouse.
//
// While it runs, the subset's screen is the terminal (its size in cells times the cell of
// dialog_canvas.h) and follows it when the terminal is resized.
#pragma once

#include <string>

// Takes over the terminal and makes this the subset's front end. False, with a one-line
// *error, when the terminal cannot be used (not a terminal, an unknown TERM).
bool startTerminalFrontEnd(std::string *error);

// Gives the terminal back as it was and makes the subset headless again.
void stopTerminalFrontEnd();
