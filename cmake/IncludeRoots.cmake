# Each library sees only the top folders of the source tree that its layer may use. Its include
# root is a folder in the build tree that holds links to just those folders, and the source root
# itself is on no include path, so `#include "Scripts/..."` from the engine, or from the front-end,
# does not compile. Include lines keep their usual spelling ("engine/core/Engine.h").
function(darkhouse_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
