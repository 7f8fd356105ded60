# Lays the scenes and portraits of the data folder out for looking them over: every
# scene picture (and animation frame), every mask beside the picture it belongs to and
# the two laid over each other, and every portrait composed over its scene the way the
# game does it, and the shared vocabulary of the rooms.
# cmake -DART=<kiri_art> -DMONTAGE=<montage> -DCONVERT=<convert> -DDATA=<data folder>
#       -DPORTRAITS=<n:scene,...> -DSOURCE=<content/art> -DOUT=<folder> -P scene_sheet.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/entries)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()

function(sheet name)
  if(ARGN)
    run(${MONTAGE} -label "%t" -pointsize 11 -fill "#dddddd" -background "#303030"
        -geometry "480x360+4+4" -tile 3x ${ARGN} ${OUT}/${name}.png)
    message(STATUS "Sheet: ${OUT}/${name}.png")
  endif()
endfunction()

file(GLOB scene_packs ${DATA}/pic*.dat)
list(SORT scene_packs COMPARE NATURAL)
set(pictures)
set(masks)
foreach(pack ${scene_packs})
  get_filename_component(stem ${pack} NAME_WE)
  run(${ART} unpack ${pack} ${OUT}/entries/${stem}_)
  set(e ${OUT}/entries/${stem}_)
  run(${CONVERT} ${e}2.bmp ${OUT}/${stem}_picture.png)
  run(${CONVERT} ${e}1.bmp ${OUT}/${stem}_mask.png)
  run(${CONVERT} ${e}2.bmp ${e}1.bmp -compose blend -define compose:args=45 -composite
      ${OUT}/${stem}_overlay.png)
  list(APPEND pictures ${OUT}/${stem}_picture.png)
  list(APPEND masks ${OUT}/${stem}_picture.png ${OUT}/${stem}_mask.png ${OUT}/${stem}_overlay.png)
  foreach(frame 3 4)
    if(EXISTS ${e}${frame}.bmp)
      run(${CONVERT} ${e}${frame}.bmp ${OUT}/${stem}_frame${frame}.png)
      list(APPEND pictures ${OUT}/${stem}_frame${frame}.png)
    endif()
  endforeach()
endforeach()

# A portrait goes over its scene as (scene OR mask) AND figure; for a silhouette of
# pure white and black and a figure that is white outside it, lighten and darken do
# the same.
string(REPLACE "," ";" portraits "${PORTRAITS}")
set(composed)
foreach(entry ${portraits})
  string(REPLACE ":" ";" pair ${entry})
  list(GET pair 0 n)
  list(GET pair 1 scene)
  if(NOT EXISTS ${DATA}/cha${n}.dat)
    continue()
  endif()
  set(e ${OUT}/entries/cha${n}_)
  run(${ART} unpack ${DATA}/cha${n}.dat ${e})
  set(backdrop ${OUT}/entries/pic${scene}_2.bmp)
  if(NOT EXISTS ${backdrop})
    set(backdrop ${OUT}/entries/grey.png)
    run(${CONVERT} -size 480x360 "xc:#404850" ${backdrop})
  endif()
  set(frames 2)
  if(EXISTS ${e}3.bmp)
    list(APPEND frames 3 4)
  endif()
  foreach(frame ${frames})
    set(out ${OUT}/cha${n}_on_pic${scene}_figure${frame}.png)
    run(${CONVERT} ${backdrop} ${e}1.bmp -compose Lighten -composite ${e}${frame}.bmp
        -compose Darken -composite ${out})
    list(APPEND composed ${out})
  endforeach()
endforeach()

# The shared vocabulary of rooms/_common.svg, as a swatch sheet.
run(${ART} bmp ${OUT}/entries/vocabulary.bmp 480x360 ${SOURCE}/rooms/_common.svg)
run(${CONVERT} ${OUT}/entries/vocabulary.bmp ${OUT}/vocabulary.png)

sheet(scenes ${pictures})
sheet(masks ${masks})
sheet(portraits ${composed})
