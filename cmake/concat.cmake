# Concatenates the help sources of DIR (*.ipf, in name order) into OUT.
file(GLOB sources ${DIR}/*.ipf)
list(SORT sources)
file(WRITE ${OUT} "")
foreach(f ${sources})
  file(READ ${f} text)
  file(APPEND ${OUT} "${text}\n")
endforeach()
