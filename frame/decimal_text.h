// Numbers written as decimal text without the C formatter, whose every call costs more than the
// arithmetic it formats: the renamers write a bitrate and a duration for every file.
#pragma once

#include <stdint.h>

// Writes value in decimal at text, with at least minimumDigits digits (zeros in front, as "%02u"
// pads), as "%u" writes it, and returns the end of what it wrote; no NUL is put. At most 10
// digits are written when minimumDigits is 10 or less.
char *putDecimal(char *text, uint32_t value, int minimumDigits = 1);
