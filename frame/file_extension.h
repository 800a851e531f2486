// The renamers' test for the entries they handle.
#pragma once

// True when the text from the last '.' of name to its end equals one of the extensions of the
// list, each written with its '.' and separated by ';' (".mp3", ".ogg;.oga;.opus"), ASCII
// letters compared without regard to case. A name without '.' has no extension.
bool hasExtension(const char *name, const char *extensions);
