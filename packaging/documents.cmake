# The man pages, the bash completion and the documents, where GNUInstallDirs
# puts them. Man pages, the changelog and the README go compressed as Debian
# wants them (documents over 4 KB): gzip at its best, without name and time,
# so a rebuild gives the same bytes. The sample log and the data file it
# gives are small and stay as they are, so that they can be tried at once.

find_program(MERIDOX_GZIP gzip)

# Copies source (relative to the project) to the build tree as name.gz and
# sets out_var to the file to install; without gzip, the file as it is.
function(meridox_gzipped out_var source name)
    if(NOT MERIDOX_GZIP)
        set(${out_var} ${PROJECT_SOURCE_DIR}/${source} PARENT_SCOPE)
        return()
    endif()
    set(copy ${PROJECT_BINARY_DIR}/gzipped/${name})
    add_custom_command(OUTPUT ${copy}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
                       COMMAND ${MERIDOX_GZIP} -9nf ${copy}
                       DEPENDS ${PROJECT_SOURCE_DIR}/${source}
                       COMMENT "Compressing ${source}"
                       VERBATIM)
    set(${out_var} ${copy}.gz PARENT_SCOPE)
endfunction()

meridox_gzipped(meridox_man_en man/meridox.1 en/meridox.1)
meridox_gzipped(meridox_man_de man/de/meridox.1 de/meridox.1)
meridox_gzipped(meridox_changelog packaging/changelog changelog)
meridox_gzipped(meridox_readme README.md README.md)
add_custom_target(meridox_documents ALL
                  DEPENDS ${meridox_man_en} ${meridox_man_de} ${meridox_changelog} ${meridox_readme})

install(FILES ${meridox_man_en} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${meridox_man_de} DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
install(FILES completion/meridox DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${meridox_readme} packaging/copyright ${meridox_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/07099601.log examples/ZV960907.DAT DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
