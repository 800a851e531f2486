# Cross build for 64-bit Windows with mingw-w64 (Debian: g++-mingw-w64-x86-64,
# binutils-mingw-w64-x86-64).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DISCLIST_MINGW_TRIPLE x86_64-w64-mingw32)
set(DISCLIST_MINGW_PACKAGE x86-64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
