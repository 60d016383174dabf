" Run: vim -u NONE -N -es -c "set rtp^=EDITORS/vim" -S vim_test.vim -- cases.json
" Every part of each line of cases.json gets the syntax group its kind names.
" Writes "N lines checked, M failures" and the failures to vim_test.out.
let s:kinds = {'comment': 'vellmorasComment', 'directive': 'vellmorasDirective',
      \ 'number': 'vellmoras\(Directive\|Scene\|Branch\)Number', 'scene-name': 'vellmorasSceneName',
      \ 'call': 'vellmorasCallMark', 'call-name': 'vellmorasCallName',
      \ 'modifier': 'vellmorasModifier', 'variable': 'vellmoras\(Operand\|VariableName\|Prefixed\)',
      \ 'operator': 'vellmorasOperator', 'value': 'vellmoras\(Value\|Label\)',
      \ 'assignment': 'vellmorasAssignment', 'alternative': 'vellmorasAlternative',
      \ 'group': 'vellmorasGroupMark', 'hidden': 'vellmorasHidden',
      \ 'literal': 'vellmorasLiteral', 'paragraph': 'vellmorasParagraph',
      \ 'layout': 'vellmoras\(Layout\|Escape\)', 'condition-end': 'vellmorasConditionEnd',
      \ 'text': 'vellmoras\(Text\|EscapedText\|Group\)\='}
let s:here = expand('<sfile>:p:h')
let s:cases = json_decode(join(readfile(s:here . '/cases.json'), "\n"))
enew
call setline(1, map(copy(s:cases), 'v:val.line'))
set filetype=vellmoras
syntax on
let s:out = []
let s:row = 0
for s:case in s:cases
  let s:row += 1
  let s:from = 0
  for [s:part, s:kind] in s:case.parts
    let s:at = stridx(s:case.line, s:part, s:from)
    for s:i in range(s:at, s:at + len(s:part) - 1)
      let s:name = synIDattr(synID(s:row, s:i + 1, 1), 'name')
      if s:name !~# '^' . s:kinds[s:kind] . '$'
        call add(s:out, printf('"%s": "%s" at %d is %s, not %s', s:case.line, s:part, s:i, s:name, s:kind))
        break
      endif
    endfor
    let s:from = s:at + len(s:part)
  endfor
endfor
call insert(s:out, printf('%d lines checked, %d failures', len(s:cases), len(s:out)))
call writefile(s:out, s:here . '/vim_test.out')
qall!
