// What `disclist --version` prints.
#pragma once

// "disclist VERSION", and " (git COMMIT)" when built from a git checkout, COMMIT ending in
// "-dirty" when the working tree held changes.
const char *versionText();
