" vellmoras-cli as a compiler: :make runs the lint on the current scenario, and
" its findings ("FILE:LINE: warning: ...", "FILE:LINE:COL: note: ...") and a
" scenario's errors ("FILE:LINE: message") fill the quickfix list.
if exists("current_compiler")
  finish
endif
let current_compiler = "vellmoras"
CompilerSet makeprg=vellmoras-cli\ --lint\ --scenario\ %:S
CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:%c:\ %tote:\ %m,%f:%l:\ %trror:\ %m,%f:%l:\ %tarning:\ %m,%f:%l:\ %tote:\ %m,%f:%l:\ %m,%-G%.%#
