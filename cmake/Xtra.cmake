# add_xtra(NAME SOURCES... LIBS ...): a Director Xtra DLL named NAME.x32 in
# build/xtras/, built on the frame and exporting exactly the module entry
# points of frame/xtra.def under their undecorated names, and no symbol of
# any static library.
function(add_xtra name)
  cmake_parse_arguments(X "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${X_SOURCES} $<TARGET_OBJECTS:xtra_frame>
              ${CMAKE_SOURCE_DIR}/frame/xtra.def)
  target_link_libraries(${name} PRIVATE xtra_frame ${X_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -s)
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".x32"
    RUNTIME_OUTPUT_DIRECTORY ${XTRAS_OUTPUT_DIR}
    LIBRARY_OUTPUT_DIRECTORY ${XTRAS_OUTPUT_DIR}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endfunction()
