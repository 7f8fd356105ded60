# The browser build: the same game compiled to WebAssembly with Debian's emscripten,
# configured with `emcmake cmake -DKIRIMIYA_WEB=ON` (`make web` does it all).
#
# It takes what the host's tools make from the content from a native build of this
# tree (KIRIMIYA_NATIVE_BUILD): the data folder, the generated story tables, room
# responses and built-in pictures, the CP932 tables and the cut-down fonts (the
# native target `web_inputs`). Everything else compiles here: the game's folders,
# FreeType from its sources, and the web driver. Nothing is downloaded: no
# emscripten ports.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "KIRIMIYA_WEB builds with emscripten: emcmake cmake -DKIRIMIYA_WEB=ON ...")
endif()

set(KIRIMIYA_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The native build whose data folder and generated sources the browser build takes")
set(native ${KIRIMIYA_NATIVE_BUILD})
set(KIRIMIYA_NATIVE_SOURCES
  ${native}/content/scenario/story_tables.cpp
  ${native}/content/scenario/room_responses.cpp
  ${native}/content/art/builtin_pictures.cpp
  ${native}/tools/web/cp932_table.cpp)
foreach(file ${KIRIMIYA_NATIVE_SOURCES} ${native}/data/logo.bmp ${native}/tools/web/fonts)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: build the native tree and its web_inputs target "
                        "first (make web does both)")
  endif()
endforeach()

# Exceptions carry the platform's failures to the one catch site, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(${PROJECT_SOURCE_DIR}/cmake/web_freetype.cmake)

# The few zlib calls of the PNG code (cmake/web/zlib/zlib.h says how).
add_library(kiri_zlib_subset STATIC ${PROJECT_SOURCE_DIR}/cmake/web/zlib/zlib_subset.c)
target_include_directories(kiri_zlib_subset PUBLIC ${PROJECT_SOURCE_DIR}/cmake/web/zlib)
target_link_libraries(kiri_zlib_subset PRIVATE kiri_freetype)

set(KIRIMIYA_WARNINGS -Wall -Wextra -Werror)
set(KIRIMIYA_PLATFORM_LIBS kiri_freetype)
set(KIRIMIYA_PNG_LIBS kiri_zlib_subset)
add_subdirectory(src)
target_sources(kiri_platform PRIVATE ${native}/tools/web/cp932_table.cpp)

# The content compiled by the native build's tools.
add_library(story_tables STATIC ${native}/content/scenario/story_tables.cpp)
add_library(room_responses STATIC ${native}/content/scenario/room_responses.cpp)
add_library(builtin_pictures STATIC ${native}/content/art/builtin_pictures.cpp)
foreach(target story_tables room_responses builtin_pictures)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endforeach()
target_link_libraries(kiri_interaction PUBLIC room_responses)

add_subdirectory(src/frontend/web)

add_executable(kirimiya src/main.cpp)
target_compile_options(kirimiya PRIVATE ${KIRIMIYA_WARNINGS})
target_link_libraries(kirimiya PRIVATE core kiri_frontend_web story_tables builtin_pictures)
set_target_properties(kirimiya PROPERTIES SUFFIX ".js")
target_link_options(kirimiya PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency
  -lidbfs.js
  --js-library ${PROJECT_SOURCE_DIR}/web/driver.js)
set_property(TARGET kirimiya APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/driver.js)

include(${PROJECT_SOURCE_DIR}/cmake/web_site.cmake)
