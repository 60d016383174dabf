# Puts the styles, the engine and the page's script into the page template:
#   cmake -DTEMPLATE=page.html -DSTYLES=page.css -DENGINE=vellmoras_web.js
#         -DSCRIPT=page.js [-DSALTMERE=saltmere.scn] -DOUTPUT=vellmoras.html
#         -P assemble_page.cmake
# A piece that could end its element early ("</style" or "</script") or change how
# it is read ("<!--") is refused. Without SALTMERE its element stays empty.
file(READ ${TEMPLATE} page)
set(pieces STYLES ENGINE SCRIPT)
if(SALTMERE)
  list(APPEND pieces SALTMERE)
else()
  string(REPLACE "/*@SALTMERE@*/" "" page "${page}")
endif()
foreach(piece ${pieces})
  file(READ ${${piece}} text)
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</s" closing)
  string(FIND "${lower}" "<!--" comment)
  if(NOT closing EQUAL -1 OR NOT comment EQUAL -1)
    message(FATAL_ERROR "${${piece}} holds \"</s\" or \"<!--\", which the page cannot hold")
  endif()
  string(FIND "${page}" "/*@${piece}@*/" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no /*@${piece}@*/")
  endif()
  string(REPLACE "/*@${piece}@*/" "${text}" page "${page}")
endforeach()
file(WRITE ${OUTPUT}.tmp "${page}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
