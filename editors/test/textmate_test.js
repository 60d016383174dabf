// The TextMate grammar, read by the grammar engine VS Code itself uses
// (vscode-textmate with vscode-oniguruma): every part of each line of
// cases.json gets the scope its kind names, and the guide's examples load.
'use strict';
const fs = require('fs');
const path = require('path');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const here = __dirname;
const grammarPath = path.join(here, '..', 'vellmoras.tmLanguage.json');

// The scope prefix each kind of part must carry; "text" carries none of them.
const kinds = {
  'comment': 'comment.line',
  'directive': 'keyword.control.directive',
  'number': 'constant.numeric',
  'scene-name': 'entity.name.section.scene',
  'call': 'punctuation.definition.call',
  'call-name': 'entity.name.function.call',
  'modifier': 'keyword.operator.modifier',
  'variable': 'variable.other',
  'operator': 'keyword.operator.comparison',
  'value': 'string.unquoted',
  'assignment': 'keyword.operator.a',
  'alternative': 'keyword.operator.alternative',
  'group': 'punctuation.section.group',
  'hidden': 'comment.block.hidden',
  'literal': 'markup.raw.literal',
  'paragraph': 'markup.heading.paragraph',
  'layout': 'constant.character.escape',
  'condition-end': 'keyword.operator.condition-end',
};

function kindOf(scopes) {
  let found = 'text';
  for (const scope of scopes) {
    for (const [kind, prefix] of Object.entries(kinds)) {
      if (scope.startsWith(prefix)) found = kind;  // the innermost scope wins
    }
  }
  return found;
}

async function main() {
  const wasm = fs.readFileSync(path.join(path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer);
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async (scopeName) => scopeName === 'source.vellmoras'
      ? vsctm.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath) : null,
  });
  const grammar = await registry.loadGrammar('source.vellmoras');
  const cases = JSON.parse(fs.readFileSync(path.join(here, 'cases.json'), 'utf8'));
  let failures = 0;
  for (const c of cases) {
    const { tokens } = grammar.tokenizeLine(c.line, vsctm.INITIAL);
    let from = 0;
    for (const [part, kind] of c.parts) {
      const at = c.line.indexOf(part, from);
      if (at < 0) throw new Error(`case "${c.line}": no part "${part}"`);
      for (let i = at; i < at + part.length; i++) {
        const token = tokens.find((t) => t.startIndex <= i && i < t.endIndex);
        const got = kindOf(token.scopes);
        if (got !== kind) {
          console.error(`"${c.line}": "${part}" at ${i} is ${got} (${token.scopes.join(' ')}), not ${kind}`);
          failures++;
          break;
        }
      }
      from = at + part.length;
    }
  }
  // Every example file of the guide tokenizes whole, line after line.
  const examples = path.join(here, '..', '..', 'docs', 'examples');
  for (const name of fs.existsSync(examples) ? fs.readdirSync(examples) : []) {
    if (!name.endsWith('.scn')) continue;
    let state = vsctm.INITIAL;
    for (const line of fs.readFileSync(path.join(examples, name), 'utf8').split('\n')) {
      state = grammar.tokenizeLine(line, state).ruleStack;
    }
  }
  console.log(`${cases.length} lines checked, ${failures} failures`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => { console.error(e); process.exit(1); });
