# The site: build-web/site/ holds everything a web server hands out: the page, the
# program, and the game's files packed (tools/web/pack_data.py).
set(KIRIMIYA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The page's own files, and the synthesizer its sound plays the songs with: FluidSynth
# compiled to WebAssembly (LGPL-2.1, its licence beside it), from npm.
set(synth ${PROJECT_SOURCE_DIR}/node_modules/js-synthesizer)
set(page_files
  ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js
  ${PROJECT_SOURCE_DIR}/web/page.css ${PROJECT_SOURCE_DIR}/web/audio.js
  ${synth}/externals/libfluidsynth-2.4.6.js ${synth}/externals/LICENSE.fluidsynth.txt
  ${synth}/dist/js-synthesizer.min.js ${synth}/dist/js-synthesizer.worklet.min.js)
set(site_outputs)
foreach(source ${page_files})
  get_filename_component(file ${source} NAME)
  add_custom_command(OUTPUT ${KIRIMIYA_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${KIRIMIYA_SITE_DIR}/${file}
    DEPENDS ${source} VERBATIM)
  list(APPEND site_outputs ${KIRIMIYA_SITE_DIR}/${file})
endforeach()

file(GLOB site_data LIST_DIRECTORIES false CONFIGURE_DEPENDS ${KIRIMIYA_NATIVE_BUILD}/data/*
     ${KIRIMIYA_NATIVE_BUILD}/tools/web/fonts/*)
add_custom_command(OUTPUT ${KIRIMIYA_SITE_DIR}/kirimiya.js ${KIRIMIYA_SITE_DIR}/kirimiya.wasm
    ${KIRIMIYA_SITE_DIR}/kirimiya.wasm.gz ${KIRIMIYA_SITE_DIR}/data/packs.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KIRIMIYA_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kirimiya> $<TARGET_FILE_DIR:kirimiya>/kirimiya.wasm
          ${KIRIMIYA_SITE_DIR}
  COMMAND ${PROJECT_SOURCE_DIR}/tools/web/pack_data.py ${KIRIMIYA_SITE_DIR}
          ${KIRIMIYA_NATIVE_BUILD}/data ${KIRIMIYA_NATIVE_BUILD}/tools/web/fonts
          ${KIRIMIYA_SITE_DIR}/kirimiya.wasm
  DEPENDS kirimiya ${site_data} ${PROJECT_SOURCE_DIR}/tools/web/pack_data.py
  COMMENT "Packing the site's files" VERBATIM)
list(APPEND site_outputs ${KIRIMIYA_SITE_DIR}/kirimiya.js ${KIRIMIYA_SITE_DIR}/data/packs.json)
add_custom_target(site ALL DEPENDS ${site_outputs})
