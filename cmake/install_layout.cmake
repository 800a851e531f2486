# Where an installed tree keeps each part, relative to its prefix: the layout that a Debian user
# expects, with the plug-ins and the Win32 subset private to disclist (not in the linker's path).
# disclist finds both from its own folder, so an installed tree works wherever it is moved.
include(GNUInstallDirs)
set(DISCLIST_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(DISCLIST_INSTALL_PLUGINDIR lib/disclist)
set(DISCLIST_INSTALL_MANDIR ${CMAKE_INSTALL_MANDIR})
set(DISCLIST_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/disclist)
set(DISCLIST_INSTALL_COMPLETIONDIR ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)

# The plug-in folder as seen from disclist's folder ("../lib/disclist"): disclist's run path,
# and where it looks for plug-ins by name.
file(RELATIVE_PATH DISCLIST_PLUGINDIR_FROM_BINDIR /${DISCLIST_INSTALL_BINDIR}
     /${DISCLIST_INSTALL_PLUGINDIR})
