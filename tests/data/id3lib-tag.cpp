// Writes an ID3v2.3 tag with id3lib (Debian's libid3-dev), either unsynchronised or with an
// extended header; make-text-fixtures compiles it and runs it once per fixture. Not part of
// the build. Texts are taken as Latin-1 bytes.
//   id3lib-tag FILE unsync|extended TITLE ARTIST ALBUM YEAR
#include <id3/tag.h>

#include <string.h>

static void addText(ID3_Tag &tag, ID3_FrameID id, const char *text) {
    ID3_Frame *frame = new ID3_Frame(id);
    frame->GetField(ID3FN_TEXT)->Set(text);
    tag.AttachFrame(frame);
}

int main(int argc, char **argv) {
    if (argc != 7) return 2;
    const bool unsync = strcmp(argv[2], "unsync") == 0;
    ID3_Tag tag;
    tag.Link(argv[1], ID3TT_NONE);
    tag.SetUnsync(unsync);
    tag.SetExtendedHeader(!unsync);
    tag.SetPadding(false);
    addText(tag, ID3FID_TITLE, argv[3]);
    addText(tag, ID3FID_LEADARTIST, argv[4]);
    addText(tag, ID3FID_ALBUM, argv[5]);
    addText(tag, ID3FID_YEAR, argv[6]);
    return (tag.Update(ID3TT_ID3V2) & ID3TT_ID3V2) ? 0 : 1;
}
