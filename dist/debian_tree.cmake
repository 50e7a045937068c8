# Brings the staged tree in line with Debian's policy before CPack packs it: games live in
# /usr/games, and manual pages and the changelog are compressed without timestamps.

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

function(gzip_into_place source target)
    execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cannot compress ${source}")
    endif()
endfunction()

# The launcher finds the rest of the tree from one directory below the prefix, as it did in bin.
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/stenvarda ${root}/games/stenvarda)
file(REMOVE_RECURSE ${root}/bin)

file(GLOB pages ${root}/share/man/man*/*)
foreach(page ${pages})
    gzip_into_place(${page} ${page}.gz)
    file(REMOVE ${page})
endforeach()

gzip_into_place(${CPACK_STENVARDA_CHANGELOG} ${root}/share/doc/stenvarda/changelog.gz)

# Debian's copyright file carries the licence.
file(REMOVE ${root}/share/doc/stenvarda/LICENSE)
