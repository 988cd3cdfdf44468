# Run by CPack on the staged files before it packs them. CMake makes the
# directories it needs with mkdir, so the umask of the build cuts their
# modes: under umask 077 the package would hold 0700 directories and hide the
# program's documents from every user but root.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        file(CHMOD "${path}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                                   GROUP_READ GROUP_EXECUTE
                                                   WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
