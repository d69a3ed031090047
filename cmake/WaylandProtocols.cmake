# Client code for Wayland protocols, generated at build time from the definitions Debian's packages
# ship: wayland-protocols, plasma-wayland-protocols, and the wlroots protocols that the Rust
# wayland-protocols source package carries. No definition or generated file lives in the repository.
find_package(PkgConfig REQUIRED)
find_package(PlasmaWaylandProtocols REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_SCANNER)
    find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
endif()
file(GLOB GORVINA_WLR_PROTOCOL_DIRS LIST_DIRECTORIES true
     /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable)
list(SORT GORVINA_WLR_PROTOCOL_DIRS COMPARE NATURAL ORDER DESCENDING)
list(GET GORVINA_WLR_PROTOCOL_DIRS 0 WLR_PROTOCOLS_DIR)
if(NOT EXISTS "${WLR_PROTOCOLS_DIR}/wlr-data-control-unstable-v1.xml")
    message(FATAL_ERROR "wlroots protocol definitions not found (Debian: librust-wayland-protocols-dev)")
endif()

# Adds an object library TARGET with the client header and code of every protocol file given;
# the headers are found as "<name>-client-protocol.h". The generated code is C, built without the
# project's warning flags (it is not ours to mend).
function(gorvina_wayland_protocols target)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target})
    file(MAKE_DIRECTORY ${out})
    set(sources)
    foreach(xml IN LISTS ARGN)
        get_filename_component(name ${xml} NAME_WE)
        add_custom_command(OUTPUT ${out}/${name}-client-protocol.h
                           COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client-protocol.h
                           DEPENDS ${xml} VERBATIM)
        add_custom_command(OUTPUT ${out}/${name}-protocol.c
                           COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
                           DEPENDS ${xml} VERBATIM)
        list(APPEND sources ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c)
    endforeach()
    add_library(${target} OBJECT ${sources})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${target} PUBLIC ${out})
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
