# The platform's folders form a strict order, bottom to top; a file may include only its own folder
# and the ones below it. The headless folders (everything below render) and the game include no
# SDL, OpenGL or GLM header. Run with: cmake -DSOURCE_DIR=<top of the tree> -P check_layers.cmake
set(layers core geometry animation controls scene ini sensors audio application render app)
list(FIND layers render first_drawing_layer)
set(forbidden_headless "SDL|SDL2/|epoxy/|GL/|glm/|X11/|ft2build")

set(problems "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src"
  "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(source ${sources})
  if(source MATCHES "^platform/([a-z_0-9]+)/")
    list(FIND layers "${CMAKE_MATCH_1}" own)
    if(own EQUAL -1)
      string(APPEND problems "  ${source}: platform/${CMAKE_MATCH_1} is no layer of the order\n")
      continue()
    endif()
  else()
    set(own ${first_drawing_layer}) # the game sits on the headless layers
    math(EXPR own "${own} - 1")
    if(source MATCHES "^Rondelo\\.cpp$")
      continue() # the entry point puts the game in the real window
    endif()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "\"platform/([a-z_0-9]+)/")
      list(FIND layers "${CMAKE_MATCH_1}" target)
      if(target GREATER own)
        string(APPEND problems "  ${source}: ${line} (a layer above)\n")
      endif()
    elseif(line MATCHES "\"platform/[a-z_0-9]+\\.h\"")
      string(APPEND problems "  ${source}: ${line} (outside every layer)\n")
    elseif(own LESS first_drawing_layer AND line MATCHES "<(${forbidden_headless})")
      string(APPEND problems "  ${source}: ${line} (a headless file)\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "includes against the layer order (${layers}):\n${problems}")
endif()
