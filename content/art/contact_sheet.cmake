# Lays every picture of the data folder out on one sheet, for looking them over:
# cmake -DART=<kiri_art> -DMONTAGE=<montage> -DCONVERT=<convert> -DDATA=<data folder>
#       -DSOURCE=<content/art> -DOUT=<folder> -P contact_sheet.cmake
set(sheet ${OUT}/sheet)
file(REMOVE_RECURSE ${sheet})
file(MAKE_DIRECTORY ${sheet})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()

# Packs come apart into their entries; the pictures built into the program and the
# cursor frames are drawn again from their sources.
set(pictures logo.bmp)
foreach(n RANGE 2 13)
  list(APPEND pictures t${n}.dat)
endforeach()
list(APPEND pictures c1.dat M1.bmp c2.dat M2.bmp c3.dat M3.bmp end.dat act.bmp look1.bmp
     look2.bmp get1.bmp get2.bmp hit1.bmp hit2.bmp ask1.bmp ask2.bmp item.bmp idle1.bmp
     idle2.bmp idle3.bmp)
set(index 100)
set(tiles)
foreach(picture ${pictures})
  math(EXPR index "${index} + 1")
  string(REGEX REPLACE "\\.[a-z]+$" "" stem ${picture})
  if(picture MATCHES "\\.dat$")
    run(${ART} unpack ${DATA}/${picture} ${sheet}/${index}_${stem}_)
  else()
    file(COPY_FILE ${DATA}/${picture} ${sheet}/${index}_${stem}.bmp)
  endif()
endforeach()
foreach(icon window item1 item2 item3 item4 item5 item6 item7 item8 item9 item10 item11 item12
        item13 item14 item15 item16 item17 item18)
  math(EXPR index "${index} + 1")
  run(${ART} bmp ${sheet}/${index}_${icon}.bmp 32x32 ${SOURCE}/items/${icon}.svg)
endforeach()
foreach(frame 1 2 3 4)
  math(EXPR index "${index} + 1")
  run(${ART} bmp ${sheet}/${index}_arrow${frame}.bmp 32x32 "${SOURCE}/cursors/arrow.svg#frame${frame}")
endforeach()

# Small pictures are enlarged pixel for pixel so that they can be seen at all.
file(GLOB tiles ${sheet}/*.bmp)
list(SORT tiles)
foreach(tile ${tiles})
  file(SIZE ${tile} bytes)
  if(bytes LESS 20000)
    run(${CONVERT} ${tile} -sample 300% ${tile})
  endif()
endforeach()
run(${MONTAGE} -label "%t" -pointsize 11 -fill "#dddddd" -background "#303030"
    -geometry "256x192>+6+6" -tile 6x ${tiles} ${OUT}/contact_sheet.png)
message(STATUS "Contact sheet: ${OUT}/contact_sheet.png")
