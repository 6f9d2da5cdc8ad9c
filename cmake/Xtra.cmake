# add_xtra(NAME SOURCES... LIBS ...): a Director Xtra DLL named NAME.x32 in
# build/xtras/, exporting exactly the module entry points of frame/xtra.def
# under their undecorated names, and no symbol of any static library.
function(add_xtra name)
  cmake_parse_arguments(X "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${X_SOURCES} ${CMAKE_SOURCE_DIR}/frame/xtra.def)
  target_link_libraries(${name} PRIVATE ${X_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--enable-stdcall-fixup)
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".x32"
    RUNTIME_OUTPUT_DIRECTORY ${XTRAS_OUTPUT_DIR}
    LIBRARY_OUTPUT_DIRECTORY ${XTRAS_OUTPUT_DIR})
endfunction()
