# The site: build-web/site/ holds everything a web server hands out: the page, the
# program, and the game's files packed (tools/web/pack_data.py).
set(KIRIMIYA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(page_files index.html page.js page.css)
set(site_outputs)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${KIRIMIYA_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${KIRIMIYA_SITE_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file} VERBATIM)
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
