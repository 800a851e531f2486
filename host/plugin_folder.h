// Where disclist looks for a plug-in given by name, and what it says when one is not there.
//
// An installed tree keeps the plug-ins in a folder of their own, lib/disclist beside the folder
// of the program (PREFIX/bin/disclist, PREFIX/lib/disclist/brenvo.so); the build tree and the
// Windows zips keep them beside the program. Both are found from the program's own path, so a
// tree can be moved whole.
#pragma once

#include <string>
#include <vector>

// The directory of the running program (symbolic links to it resolved).
std::string programDirectory();

// The plug-in folder of an installed tree when the program has one beside its folder, else the
// program's own folder.
std::string defaultPluginDirectory();

// The names of the plug-ins in directory (NAME for each NAME.so, NAME.dll on Windows), sorted.
// A library of the "lib" kind (libw32subset.so) is not a plug-in. Empty when the directory
// cannot be read.
std::vector<std::string> pluginsIn(const std::string &directory);

// The message for a plug-in argument whose file does not exist: the file, and for a NAME the
// plug-ins that its folder holds, so that a misspelt name shows the right one.
std::string pluginNotFoundMessage(const std::string &argument, const std::string &file);
