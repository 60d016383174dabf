// node scenario_to_tracery.mjs SCENARIO.scn > GRAMMAR.json
//
// Writes a Tracery grammar that tells the scenario's stories as closely as Tracery
// can, so that make bench can time the Tracery generator on the same stories. The
// story is the rule "origin".
//
// Scenario language taken (everything else is refused with its line, so that a
// grammar never silently tells less than the scenario):
//   - scenes, each a rule "s<N>": its lines, then a uniform choice among its
//     branches (the engine prefers the least visited target; Tracery cannot count
//     visits, so every branch is equally likely);
//   - calls "{000017}", "{name}" and "{<%flag==0>000015}": the call expands the
//     scene's rule. A condition compares a numeric variable with a number and is
//     decided when the variable is given a number ("[%flag=1]"), by actions that set
//     one rule per conditional call to nothing or, when it applies again, to the
//     scene told at that moment (Tracery expands what an action saves);
//   - "[name=value]" (an action pushing the value), "[name]" (the value, or the name
//     while unset, as the engine prints it), "[%name]" and "[%name++]" (Tracery has
//     no arithmetic: a number prints as it was last given, 0 at first);
//   - "~" as a space, "/" as a line end, a final "-" joining the next line, lines that
//     print nothing ending no line, "-" lines printed verbatim;
//   - the end scene 7 tells nothing more; the story is scene 1, then scene 6.
import { readFileSync } from "node:fs";

const file = process.argv[2];
if (!file) {
  console.error("usage: node scenario_to_tracery.mjs SCENARIO.scn > GRAMMAR.json");
  process.exit(2);
}

function refuse(lineNumber, what) {
  console.error(`${file}:${lineNumber}: ${what}: no Tracery form`);
  process.exit(1);
}

// --- the scenario's scenes ------------------------------------------------------
const scenes = new Map(); // number -> { name, lines: [{ text, at }], branches: [number] }
const names = new Map(); // name -> number
let current = null;
readFileSync(file, "utf8")
  .replace(/^\uFEFF/, "")
  .split("\n")
  .forEach((raw, index) => {
    const at = index + 1;
    const line = raw.endsWith("\r") ? raw.slice(0, -1) : raw;
    if (line === "" || line.startsWith("@#")) return;
    if (line.startsWith("@@")) return current.lines.push({ text: line.slice(1), at });
    if (!line.startsWith("@")) return current.lines.push({ text: line, at });
    const [directive, ...rest] = line.slice(1).split(" ");
    if (directive === "scene") {
      current = { name: rest.slice(1).join(" "), lines: [], branches: [] };
      scenes.set(Number(rest[0]), current);
      names.set(current.name, Number(rest[0]));
    } else if (directive === "branch") {
      if (rest.length !== 1) refuse(at, "a branch with a condition");
      current.branches.push(Number(rest[0]));
    } else if (directive === "empty") {
      current.lines.push({ text: "", at });
    } else if (directive !== "label" && directive !== "nolines") {
      refuse(at, `the directive @${directive}`);
    }
  });

// --- rules ----------------------------------------------------------------------
const grammar = {};
const values = new Map(); // literal text -> rule name, so that commas and colons stay text
const conditionalCalls = []; // { rule, variable, test(number), call }
const numericVariables = new Set();

const escape = (text) => text.replace(/[\\#\[\]]/g, (c) => "\\" + c);

function valueRule(text) {
  if (!values.has(text)) {
    values.set(text, `v${values.size}`);
    grammar[`v${values.size - 1}`] = [escape(text)];
  }
  return values.get(text);
}

function sceneOf(reference, at) {
  const scene = /^\d{6}/.test(reference) ? Number(reference.slice(1, 6)) : names.get(reference);
  if (!scenes.has(scene)) refuse(at, `the call of "${reference}"`);
  return scene;
}

const comparisons = {
  "==": (a, b) => a === b,
  "!=": (a, b) => a !== b,
  "<": (a, b) => a < b,
  "<=": (a, b) => a <= b,
  ">": (a, b) => a > b,
  ">=": (a, b) => a >= b,
};

function callOf(text, at) {
  const plain = /^\{([^<>{}|!#&*;]+)\}$/.exec(text);
  if (plain) return `#s${sceneOf(plain[1], at)}#`;
  const guarded = /^\{<%([^<>=!]+)(==|!=|<=|>=|<|>)(-?\d+)>([^<>{}|!#&*;]+)\}$/.exec(text);
  if (!guarded) refuse(at, `the call ${text}`);
  const [, variable, op, number, reference] = guarded;
  const rule = `c${conditionalCalls.length}`;
  const call = `#s${sceneOf(reference, at)}#`;
  const test = (value) => comparisons[op](value, Number(number));
  conditionalCalls.push({ rule, variable, test, call });
  numericVariables.add(variable);
  grammar[rule] = [test(0) ? call : ""];
  return `#${rule}#`;
}

// Actions that decide every conditional call on variable once it holds number. A
// call that applies again is told as Tracery saves a text: expanded now.
function decide(variable, number) {
  return conditionalCalls
    .filter((c) => c.variable === variable)
    .map((c) => `[${c.rule}:${c.test(number) ? c.call : ""}]`)
    .join("");
}

// One bracket of a text line: [text of Tracery, prints something].
function variableForm(inner, at) {
  const assign = /^([^=+\-]+)=(.*)$/.exec(inner);
  if (assign && assign[1].startsWith("%")) {
    const number = Number(assign[2]);
    if (!/^-?\d+$/.test(assign[2])) refuse(at, `[${inner}]`);
    return [`[n_${assign[1].slice(1)}:${number}]${decide(assign[1].slice(1), number)}`, false];
  }
  if (assign) return [`[${assign[1]}:#${valueRule(assign[2])}#]`, false];
  if (/^%[^=+\-]+(\+\+|--)$/.test(inner)) return ["", false];
  if (/^%D?[^=+\-]+$/.test(inner)) {
    const name = inner.replace(/^%D?/, "");
    grammar[`n_${name}`] ??= ["0"];
    return [`#n_${name}#`, true];
  }
  if (/^[^=+\-%$]+$/.test(inner)) {
    grammar[inner] ??= [escape(inner)];
    return [`#${inner}#`, true];
  }
  refuse(at, `[${inner}]`);
}

function textLine({ text, at }) {
  if (text.startsWith("{")) return callOf(text, at);
  if (text.startsWith("-")) return escape(text.replaceAll("~", " ")) + "\n";
  if (/[<>(){}|;#]/.test(text)) refuse(at, "a line with conditions, groups or alternatives");
  const join = text.endsWith("-");
  const body = join ? text.slice(0, -1) : text;
  let out = "";
  let prints = false;
  for (const part of body.split(/(\[[^\]]*\]|\/)/)) {
    if (part === "") continue;
    if (part === "/") {
      out += "\n";
      prints = false;
    } else if (part.startsWith("[")) {
      const [form, printed] = variableForm(part.slice(1, -1), at);
      out += form;
      prints ||= printed;
    } else {
      out += escape(part.replaceAll("~", " "));
      prints = true;
    }
  }
  return out + (prints && !join ? "\n" : "");
}

for (const [number, scene] of scenes) {
  let rule = scene.lines.map(textLine).join("");
  if (scene.branches.length > 0) {
    grammar[`b${number}`] = scene.branches.map((target) => `#s${target}#`);
    rule += `#b${number}#`;
  }
  grammar[`s${number}`] = [number === 7 ? "" : rule];
}
for (const variable of numericVariables) grammar[`n_${variable}`] ??= ["0"];
grammar.origin = ["#s1##s6#"];
process.stdout.write(JSON.stringify(grammar, null, 1) + "\n");
