// Checking the --set values against the plug-ins: each must name a plug-in given with --plugin,
// and, once the plug-in has run, a value that it reads or writes, in a size that it reads.
#pragma once

#include "registry_watch.h"
#include "set_assignment.h"

#include <string>
#include <vector>

// False, with a one-line *error, when an assignment names none of the plug-ins (by the name of
// its settings key; letter case aside, as the registry compares key names).
bool assignmentsHavePlugins(const std::vector<SettingAssignment> &assignments,
                            const std::vector<std::string> &pluginNames, std::string *error);

// Warnings, one line each, for the assignments to plugin whose value the plug-in neither read
// nor wrote while it ran (naming the values it does use), or read into a buffer too small for
// the stored data (so the plug-in did not use it).
std::vector<std::string> assignmentWarnings(const std::vector<SettingAssignment> &assignments,
                                            const std::string &plugin,
                                            const std::vector<ValueUse> &uses);
