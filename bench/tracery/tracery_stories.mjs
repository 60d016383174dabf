// node tracery_stories.mjs GRAMMAR.json COUNT > stories.txt
//
// Tells COUNT stories of the grammar's "origin" with the Tracery generator, each
// followed by a form feed line as vellmoras-cli --count separates them. Every
// story starts from the grammar as loaded (clearState), as every story of the
// engine starts with no variables. Output is written in large pieces, as a C
// program's buffered standard output would be.
import { createRequire } from "node:module";
import { readFileSync, writeSync } from "node:fs";

const require = createRequire(import.meta.url);
const tracery = require("tracery-grammar");

const [grammarFile, countText] = process.argv.slice(2);
const count = Number(countText);
if (!grammarFile || !Number.isInteger(count) || count < 0) {
  console.error("usage: node tracery_stories.mjs GRAMMAR.json COUNT");
  process.exit(2);
}

const grammar = tracery.createGrammar(JSON.parse(readFileSync(grammarFile, "utf8")));
grammar.addModifiers(tracery.baseEngModifiers);
let pending = [];
let pendingLength = 0;
for (let i = 0; i < count; ++i) {
  grammar.clearState();
  const story = grammar.flatten("#origin#") + "\f\n";
  pending.push(story);
  pendingLength += story.length;
  if (pendingLength >= 1 << 16) {
    writeSync(1, pending.join(""));
    pending = [];
    pendingLength = 0;
  }
}
writeSync(1, pending.join(""));
