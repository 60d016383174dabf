" Vim syntax file
" Language: Vellmoras scenario source (.scn)
" Each line is a comment (@#), a directive (@scene, @branch, @label, @nolines,
" @empty), or a scenario line: literal (-), paragraph (#), call ({ at the start)
" or text with its conditions, variables, groups, alternatives and hidden text.
if exists("b:current_syntax")
  finish
endif

syn match vellmorasText "^.*$" contains=@vellmorasInline
syn cluster vellmorasInline contains=vellmorasHidden,vellmorasCondition,vellmorasVariable,vellmorasGroup,vellmorasAlternative,vellmorasLayout,vellmorasConditionEnd

syn match vellmorasLayout "[/~]" contained
syn match vellmorasLayout "-$" contained
syn match vellmorasConditionEnd ";" contained
syn match vellmorasAlternative "|" contained
syn region vellmorasHidden start="{" end="}\|$" oneline contained contains=vellmorasHidden
syn region vellmorasGroup matchgroup=vellmorasGroupMark start="(" end=")\|$" oneline contained contains=vellmorasHidden,vellmorasCondition,vellmorasVariable,vellmorasGroup,vellmorasAlternative,vellmorasLayout,vellmorasConditionEnd
syn match vellmorasCondition "<[^!=<>]*\(==\|!=\|<=\|>=\|=.\|!.\|<\|>\)[^>]*>\=" contained contains=vellmorasOperand,vellmorasOperator
syn match vellmorasOperand "\(<\)\@<=[^!=<>]\+" contained
syn match vellmorasOperator "\(<[^!=<>]*\)\@<=\(==\|!=\|<=\|>=\|=.\|!.\|<\|>\)" contained nextgroup=vellmorasValue
syn match vellmorasValue "[^>\]]*" contained contains=vellmorasPrefixed
syn match vellmorasPrefixed "[%$].*\(>\)\@=" contained
syn match vellmorasVariable "\[[^]]*\]\=" contained contains=vellmorasVariableName,vellmorasAssignment
syn match vellmorasVariableName "\(\[\)\@<=[^=+\-\]]*" contained
syn match vellmorasAssignment "\(=\|+=\|-=\|++\|--\)" contained nextgroup=vellmorasValue

syn match vellmorasLiteral "^-.*$"
syn match vellmorasParagraph "^#.*$"
syn match vellmorasCall "^{.*$" contains=vellmorasCallMark,vellmorasCondition,vellmorasModifier,vellmorasSceneNumber,vellmorasCallName
syn match vellmorasCallMark "[{};]" contained
syn match vellmorasModifier "\([{;>]\)\@<=\(&[+-]\=\|[!#*]\)" contained
syn match vellmorasCallName "\([{;>]\|&[+-]\=\|[!#*]\)\@<=[^{}<;!#*&]\+" contained
syn match vellmorasSceneNumber "\([{;>]\|&[+-]\=\|[!#*]\)\@<=\d\{6,}" contained

syn match vellmorasEscape "^@\(@\)\@=" nextgroup=vellmorasEscapedText
syn match vellmorasEscapedText "@.*$" contained contains=@vellmorasInline
syn match vellmorasError "^@[^@#].*$"
syn match vellmorasDirective "^@scene\>" nextgroup=vellmorasDirectiveNumber skipwhite
syn match vellmorasDirective "^@branch\>" nextgroup=vellmorasBranchNumber skipwhite
syn match vellmorasDirective "^@label\>" nextgroup=vellmorasLabel skipwhite
syn match vellmorasDirective "^@\(nolines\|empty\)$"
syn match vellmorasDirectiveNumber "\d\+" contained nextgroup=vellmorasSceneName skipwhite
syn match vellmorasBranchNumber "\d\+" contained nextgroup=vellmorasBranchCondition skipwhite
syn match vellmorasSceneName "[^<].*$" contained
syn match vellmorasBranchCondition "<.*$" contained contains=vellmorasCondition
syn match vellmorasLabel ".*$" contained
syn match vellmorasComment "^@#.*$"

hi def link vellmorasComment Comment
hi def link vellmorasDirective PreProc
hi def link vellmorasError Error
hi def link vellmorasEscape SpecialChar
hi def link vellmorasDirectiveNumber Number
hi def link vellmorasBranchNumber Number
hi def link vellmorasSceneNumber Number
hi def link vellmorasSceneName Identifier
hi def link vellmorasLabel String
hi def link vellmorasLiteral String
hi def link vellmorasParagraph Title
hi def link vellmorasCallMark Delimiter
hi def link vellmorasCallName Function
hi def link vellmorasModifier Operator
hi def link vellmorasOperand Identifier
hi def link vellmorasOperator Operator
hi def link vellmorasValue String
hi def link vellmorasPrefixed Identifier
hi def link vellmorasVariableName Identifier
hi def link vellmorasAssignment Operator
hi def link vellmorasHidden Comment
hi def link vellmorasGroupMark Delimiter
hi def link vellmorasAlternative Operator
hi def link vellmorasLayout SpecialChar
hi def link vellmorasConditionEnd Special

let b:current_syntax = "vellmoras"
