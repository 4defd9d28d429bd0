# Each library sees only the top folders of the source tree that its layer may use. Its include
# root is a folder in the build tree that holds links to just those folders, and the source root
# itself is on no include path, so `#include "Scripts/..."` from the engine, or from the front-end,
# does not compile. Include lines keep their usual spelling ("engine/core/Engine.h").
function(darkhouse_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    set(link ${root}/${folder})
    # A build folder kept across a move of the sources gets its links pointed at the new place.
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
      if(NOT current STREQUAL ${CMAKE_SOURCE_DIR}/${folder})
        file(REMOVE ${link})
      endif()
    endif()
    if(NOT IS_SYMLINK ${link})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
