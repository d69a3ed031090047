# Run by `cmake --install` (and CPack): writes the menu entry into the installed tree with every
# Exec= naming the program by its absolute installed path. Set before it: GORVINA_DESKTOP_SOURCE (the
# entry in the source tree), GORVINA_DATADIR and GORVINA_BINDIR (relative to the prefix).
get_filename_component(entry_name "${GORVINA_DESKTOP_SOURCE}" NAME)
set(entry_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${GORVINA_DATADIR}/applications")
file(READ "${GORVINA_DESKTOP_SOURCE}" entry)
string(REGEX REPLACE "(^|\n)Exec=gorvina" "\\1Exec=${CMAKE_INSTALL_PREFIX}/${GORVINA_BINDIR}/gorvina" entry
       "${entry}")
message(STATUS "Installing: ${entry_dir}/${entry_name}")
file(MAKE_DIRECTORY "${entry_dir}")
file(WRITE "${entry_dir}/${entry_name}" "${entry}")
