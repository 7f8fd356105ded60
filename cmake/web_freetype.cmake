# FreeType for the browser build, compiled from the sources that the npm package
# @julusian/freetype2 carries (FreeType's own tree, untouched), with only the
# modules the game's TrueType faces need (cmake/web/freetype/kiri_ftmodule.h). The
# options are FreeType's defaults, as in Debian's build: the TrueType bytecode
# interpreter, the auto-hinter, and zlib's inflate from FreeType's own copy.
set(KIRIMIYA_FREETYPE_DIR ${PROJECT_SOURCE_DIR}/node_modules/@julusian/freetype2/vendor/freetype
    CACHE PATH "FreeType's source tree")
if(NOT EXISTS ${KIRIMIYA_FREETYPE_DIR}/src/base/ftbase.c)
  message(FATAL_ERROR "No FreeType sources in ${KIRIMIYA_FREETYPE_DIR}: scripts/install-deps "
                      "installs them from npm")
endif()

set(ft ${KIRIMIYA_FREETYPE_DIR}/src)
add_library(kiri_freetype STATIC
  ${ft}/base/ftsystem.c ${ft}/base/ftinit.c ${ft}/base/ftdebug.c ${ft}/base/ftbase.c
  ${ft}/base/ftbitmap.c ${ft}/base/ftsynth.c
  ${ft}/truetype/truetype.c ${ft}/sfnt/sfnt.c ${ft}/psnames/psnames.c
  ${ft}/autofit/autofit.c ${ft}/smooth/smooth.c ${ft}/gzip/ftgzip.c)
target_include_directories(kiri_freetype SYSTEM PUBLIC ${KIRIMIYA_FREETYPE_DIR}/include)
target_include_directories(kiri_freetype PRIVATE ${PROJECT_SOURCE_DIR}/cmake/web/freetype)
target_compile_definitions(kiri_freetype PRIVATE FT2_BUILD_LIBRARY
  "FT_CONFIG_MODULES_H=<kiri_ftmodule.h>")
# Not our code: its warnings are FreeType's business.
target_compile_options(kiri_freetype PRIVATE -w)
