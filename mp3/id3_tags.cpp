#include "id3_tags.h"

#include "mp3/id3v1.h"
#include "mp3/id3v2.h"

#include <string.h>

namespace {

enum { fieldSize = 128 };

void fillWhenEmpty(char *field, const char *fallback) {
    if (field[0] == '\0') memcpy(field, fallback, strlen(fallback) + 1);
}

} // namespace

bool readId3Tags(ByteSource *source, char *title, char *artist, char *album, char *year,
                 int32_t *track) {
    char title1[fieldSize], artist1[fieldSize], album1[fieldSize], year1[fieldSize];
    int32_t track1 = 0;
    bool version1 = readId3v1FromSource(source, title1, artist1, album1, year1, &track1);
    bool version2 = readId3v2FromSource(source, title, artist, album, year, track);
    if (version1) {
        fillWhenEmpty(title, title1);
        fillWhenEmpty(artist, artist1);
        fillWhenEmpty(album, album1);
        fillWhenEmpty(year, year1);
        if (*track == 0) *track = track1;
    }
    return version1 || version2;
}
