#!/usr/bin/env bash
# run.sh: tests each editor grammar with its own engine on the table of lines in
# cases.json: the TextMate grammar with vscode-textmate and vscode-oniguruma (the
# locked npm packages of editors/, installed here when missing), the Vim syntax
# with vim in batch mode, the KSyntaxHighlighting definition with
# kate-syntax-highlighter. Also checks the problem matcher's pattern on lint lines.
set -euo pipefail
editors=$(cd "$(dirname "$0")/.." && pwd)
cd "$editors"
if [ ! -d node_modules/vscode-textmate ] || [ ! -d node_modules/vscode-oniguruma ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
node test/textmate_test.js

rm -f test/vim_test.out
vim -u NONE -N -es -c "set rtp^=$editors/vim" -c "filetype on" -S test/vim_test.vim </dev/null || true
cat test/vim_test.out
grep -q ', 0 failures$' test/vim_test.out
rm -f test/vim_test.out

python3 test/kate_test.py

# The problem matcher's pattern takes the file, line, column, kind and message.
node -e '
  const re = new RegExp(require("./vscode/tasks.json").tasks[0].problemMatcher.pattern.regexp);
  const m = re.exec("my.scn:15:7: warning: call of \"x\" names no scene [unknown-name]");
  const n = re.exec("my.scn:31: note: branch point [repeated-choice]");
  if (!m || m[1] !== "my.scn" || m[2] !== "15" || m[3] !== "7" || m[4] !== "warning" ||
      !n || n[2] !== "31" || n[3] !== undefined || n[4] !== "note") process.exit(1);
  console.log("problem matcher: file, line, column, kind and message read");'

# Vim's errorformat reads lint findings into the quickfix list.
vim -u NONE -N -es -c "set rtp^=$editors/vim" -c "compiler! vellmoras" \
  -c 'cgetexpr ["my.scn:15:7: warning: call names no scene [unknown-name]", "my.scn:31: note: taken twice [repeated-choice]", "1 warnings, 1 notes"]' \
  -c 'call writefile(map(filter(getqflist(), "v:val.valid"), "v:val.lnum . \":\" . v:val.col . \":\" . v:val.type . \":\" . v:val.text"), "test/qf.out")' \
  -c 'qall!' </dev/null || true
cat test/qf.out
[ "$(cat test/qf.out)" = "15:7:w:call names no scene [unknown-name]
31:0:n:taken twice [repeated-choice]" ]
rm -f test/qf.out
echo "vim errorformat: findings read"
