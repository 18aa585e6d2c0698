# Concatenates the files of IN (a list) into OUT.
file(WRITE ${OUT} "")
foreach(f ${IN})
  file(READ ${f} text)
  file(APPEND ${OUT} "${text}\n")
endforeach()
