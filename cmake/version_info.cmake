# Writes OUTPUT, a header with the project's version (VERSION) and, when SOURCE_DIR is a git
# checkout of its own, the commit it was built from, "-dirty" added when the working tree differs
# from it. Run at every build (host/CMakeLists.txt); the header is rewritten only when its text
# changes, so an unchanged commit rebuilds nothing.
#
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P version_info.cmake
set(commit "")
find_program(GIT git)
if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE status ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    # A source tree unpacked inside another project's checkout is not a checkout of its own.
    if(status EQUAL 0)
        file(REAL_PATH ${top} top)
        file(REAL_PATH ${SOURCE_DIR} source)
    endif()
    if(status EQUAL 0 AND top STREQUAL source)
        execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                        OUTPUT_VARIABLE commit RESULT_VARIABLE status ERROR_QUIET
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT status EQUAL 0)
            set(commit "")
        else()
            # Without optional locks: a build never holds up the developer's own git commands.
            execute_process(COMMAND ${GIT} --no-optional-locks -C ${SOURCE_DIR} status
                                    --porcelain --untracked-files=no
                            OUTPUT_VARIABLE changes ERROR_QUIET)
            if(NOT changes STREQUAL "")
                string(APPEND commit "-dirty")
            endif()
        endif()
    endif()
endif()
set(text "// Made by cmake/version_info.cmake at build time.\n"
         "#define DISCLIST_VERSION \"${VERSION}\"\n"
         "#define DISCLIST_GIT_COMMIT \"${commit}\"\n")
string(JOIN "" text ${text})
set(old "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
