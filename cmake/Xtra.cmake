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
  set_property(GLOBAL APPEND PROPERTY XTRA_MODULES ${name})
endfunction()

# depend_on_every_xtra(TARGET): TARGET is built after every Xtra of the
# project, also those whose folders come after the caller's.
function(depend_on_every_xtra target)
  # A deferred call reads its arguments when it runs: the name goes in as text.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL _xtra_add_every_module ${target})")
endfunction()
function(_xtra_add_every_module target)
  get_property(modules GLOBAL PROPERTY XTRA_MODULES)
  add_dependencies(${target} ${modules})
endfunction()
