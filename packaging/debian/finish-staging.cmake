# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files staged for the Debian package: adds what
# Debian asks of every package beyond the install rules, the copyright file and the changelog
# (compressed), and compresses the manual page. A plain `cmake --install` keeps the page as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/${CPACK_DISCLIST_DOCDIR})

# gzip -9n: the best compression, and no name or time stamp in the header (reproducible).
function(compress file)
    execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip ${file} failed")
    endif()
endfunction()

file(COPY ${CPACK_DISCLIST_DEBIAN_DIR}/copyright DESTINATION ${doc})
# A native package (its version has no Debian revision) keeps its changelog as changelog.gz.
file(COPY_FILE ${CPACK_DISCLIST_DEBIAN_DIR}/changelog ${doc}/changelog)
compress(${doc}/changelog)
compress(${root}/${CPACK_DISCLIST_MANDIR}/man1/disclist.1)
