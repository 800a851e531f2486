#include "decimal_text.h"

char *putDecimal(char *text, uint32_t value, int minimumDigits) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; minimumDigits > count; --minimumDigits) *text++ = '0';
    while (count > 0) *text++ = digits[--count];
    return text;
}
