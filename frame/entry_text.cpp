#include "entry_text.h"

#include "tag_text.h"

#include <string.h>

void copyToField(char *field, size_t fieldSize, const char *text) {
    size_t length = hostTextCut(text, fieldSize - 1);
    memcpy(field, text, length);
    memset(field + length, 0, fieldSize - length);
}
