# Fails the build when game code outside the SDL driver includes an SDL header:
# the game is written against our toolkit only, so it runs headless and in tests.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(f ${sources})
  if(f MATCHES "/src/frontend/")
    continue()
  endif()
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2?/|SDL[_.])")
  if(hits)
    message(FATAL_ERROR "${f} includes SDL; only src/frontend/ may: ${hits}")
  endif()
endforeach()
