" Vellmoras scenario sources (.scn).
autocmd BufNewFile,BufRead *.scn setfiletype vellmoras
