# Puts the styles, the engine and the page's script into the page template:
#   cmake -DTEMPLATE=page.html -DSTYLES=page.css -DENGINE=vellmoras_web.js
#         -DWASM=vellmoras_web.wasm -DSCRIPT=page.js [-DSALTMERE=saltmere.scn]
#         -DOUTPUT=vellmoras.html
#         -P assemble_page.cmake
# A piece that could end its element early ("</style" or "</script") or change how
# it is read ("<!--") is refused. Without SALTMERE its element stays empty.
file(READ ${TEMPLATE} page)
# The engine's WebAssembly and Saltmere's source go in packed: gzip (no name, no
# time: the same bytes every build), then base64 on one line (coreutils).
function(pack input output)
  execute_process(COMMAND gzip -9 -n -c ${input} COMMAND base64 -w 0
                  OUTPUT_FILE ${output} RESULTS_VARIABLE failed)
  if(NOT failed STREQUAL "0;0")
    message(FATAL_ERROR "gzip and base64 could not pack ${input}")
  endif()
endfunction()
set(packed ${OUTPUT}.wasm.gz64)
pack(${WASM} ${packed})
set(WASM ${packed})
set(pieces STYLES ENGINE SCRIPT WASM)
if(SALTMERE)
  set(packed ${OUTPUT}.saltmere.gz64)
  pack(${SALTMERE} ${packed})
  set(SALTMERE ${packed})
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
file(REMOVE ${OUTPUT}.wasm.gz64 ${OUTPUT}.saltmere.gz64)
file(WRITE ${OUTPUT}.tmp "${page}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
