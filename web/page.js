// The web reader's page: tells the engine's stories (web/web_reader.cpp) and keeps
// the reader's history, the statistics file's text, in the browser's local storage.
'use strict';
(function () {
  const HISTORY_PATH = '/history.dat';      // the history file in the engine's memory
  const CANDIDATE_PATH = '/candidate.dat';  // a history being loaded, checked first
  const SHARE_VERSION = 1;
  const $ = (id) => document.getElementById(id);
  const storyElement = $('story');
  const notice = $('notice');

  let engine = null;
  let scenario = { id: 'builtin', name: 'Vellmoras', file: 'vellmoras_e.dat' };
  let mode = 'normal';  // 'fresh': nothing read or saved; 'shared': a shared story's state
  let startName = '';
  let storyCount = 0;
  let pageSeed = null;  // #seed=T: stands in for the clock time at every start
  const timings = { script: performance.now(), engineReady: null, engineStarted: null, firstStory: null };
  window.vellmoras = { timings };

  // --- the address fragment: seed=T, fresh, start=NAME, share=STATE, joined by & ---
  function readFragment() {
    const fragment = {};
    for (const part of location.hash.replace(/^#/, '').split('&')) {
      if (part === '') continue;
      const eq = part.indexOf('=');
      const key = eq < 0 ? part : part.slice(0, eq);
      let value = eq < 0 ? '' : part.slice(eq + 1);
      try { value = decodeURIComponent(value); } catch (e) { /* taken as it stands */ }
      fragment[key] = value;
    }
    return fragment;
  }

  function say(text) { notice.textContent = text; }

  function call(name, returns, types, args) { return engine.ccall(name, returns, types, args); }

  // --- stored settings and histories ---
  function stored(key) {
    try { return localStorage.getItem(key); } catch (e) { return null; }
  }
  function store(key, value) {
    try { localStorage.setItem(key, value); return true; } catch (e) { return false; }
  }
  function historyKey() { return 'vellmoras.history.' + scenario.id; }

  // Runs task while this page holds the history's Web Lock, so that two tabs never
  // merge into the stored history at once. Without Web Locks, it runs unguarded.
  function withHistoryLock(task) {
    if (navigator.locks && navigator.locks.request) {
      return navigator.locks.request(historyKey(), async () => task());
    }
    return Promise.resolve(task());
  }

  // The stored history into the engine's file (none: no file).
  function historyToFile() {
    const text = stored(historyKey());
    try { engine.FS.unlink(HISTORY_PATH); } catch (e) { /* there was none */ }
    if (text !== null) engine.FS.writeFile(HISTORY_PATH, text);
  }

  function fileToHistory() {
    let text;
    try { text = engine.FS.readFile(HISTORY_PATH, { encoding: 'utf8' }); } catch (e) { return; }
    if (!store(historyKey(), text)) say('This browser would not store the history: it is not saved.');
  }

  // --- the share link: everything that steered a story, compactly ---
  function pushNumber(bytes, n) {
    n = Math.max(0, Math.floor(n));
    while (n >= 0x80) { bytes.push((n % 0x80) | 0x80); n = Math.floor(n / 0x80); }
    bytes.push(n);
  }
  function encodeState(state) {
    const bytes = [SHARE_VERSION, state.flags, state.scenario];
    for (let i = 0; i < 4; i++) bytes.push((state.random >>> (8 * i)) & 0xff);
    const name = new TextEncoder().encode(state.start);
    pushNumber(bytes, name.length);
    for (const b of name) bytes.push(b);
    pushNumber(bytes, state.visits.length);
    for (let i = 0; i < state.visits.length;) {  // a 0 is followed by the length of its run
      if (state.visits[i] === 0) {
        let run = 1;
        while (i + run < state.visits.length && state.visits[i + run] === 0) run++;
        pushNumber(bytes, 0);
        pushNumber(bytes, run);
        i += run;
      } else {
        pushNumber(bytes, state.visits[i++]);
      }
    }
    let binary = '';
    for (const b of bytes) binary += String.fromCharCode(b);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function decodeState(text) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    let at = 0;
    const next = () => {
      if (at >= bytes.length) throw new Error('cut short');
      return bytes[at++];
    };
    const number = () => {
      let n = 0, scale = 1, b;
      do { b = next(); n += (b & 0x7f) * scale; scale *= 0x80; } while (b & 0x80 && scale < 2 ** 42);
      return n;
    };
    if (next() !== SHARE_VERSION) throw new Error('unknown version');
    const flags = next();
    const scenarioCode = next();
    let random = 0;
    for (let i = 0; i < 4; i++) random += next() * 2 ** (8 * i);
    const nameLength = number();
    if (nameLength > 1024) throw new Error('name too long');
    const name = new TextDecoder().decode(bytes.slice(at, at + nameLength));
    at += nameLength;
    const count = number();
    if (count > 100000) throw new Error('too many scenes');
    const visits = [];
    while (visits.length < count) {
      const v = number();
      if (v === 0) {
        const run = number();
        for (let i = 0; i < run && visits.length < count; i++) visits.push(0);
      } else {
        visits.push(v);
      }
    }
    return { flags, scenario: scenarioCode, random, start: name, visits };
  }

  // Which scenario a shared story is of: the built-in one, Saltmere, or the page's
  // own (a page of vellmoras-cli --web, or a file opened here).
  const SHARED_BUILTIN = 0, SHARED_SALTMERE = 1, SHARED_OWN = 2;
  function scenarioCode() {
    if (scenario.id === 'builtin') return SHARED_BUILTIN;
    return scenario.id === 'saltmere' ? SHARED_SALTMERE : SHARED_OWN;
  }

  function currentState() {
    const list = call('ReaderVisits', 'string', [], []);
    return {
      scenario: scenarioCode(),
      flags: call('ReaderLayoutFlags', 'number', [], []),
      random: call('ReaderRandomState', 'number', [], []) >>> 0,
      start: startName,
      visits: list === '' ? [] : list.split(' ').map(Number),
    };
  }

  // --- telling ---
  function show(text) {
    storyElement.textContent = text;
  }

  // Tells the next story, saves the history (unless fresh or shared) and makes the
  // story a step of the browser's history.
  async function tellStory(first) {
    const state = currentState();
    const text = call('ReaderStory', 'string', [], []);
    show(text);
    storyCount++;
    if (first && timings.firstStory === null) timings.firstStory = performance.now();
    const entry = { text, share: encodeState(state), scenario: scenario.id };
    if (first) {
      history.replaceState(entry, '');
    } else {
      history.pushState(entry, '');
    }
    shareEntry = entry;
    $('share-link').hidden = true;
    if (mode === 'normal') await save();
  }
  let shareEntry = null;

  // The last save asked for: it settles once the stored history holds the story.
  let saving = Promise.resolve();
  function save() {
    saving = withHistoryLock(() => {
      historyToFile();
      call('ReaderSave', null, [], []);
      fileToHistory();
    });
    return saving;
  }

  // --- scenarios ---
  function embeddedScenario() {
    const element = $('vellmoras-scenario');
    const text = element.textContent.trim();
    if (text === '') return null;
    const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    return { name: element.dataset.name || 'scenario.scn', bytes };
  }

  // Installs a scenario from its UTF-8 bytes; null for the built-in one. Returns
  // the errors, or '' when it is installed.
  function install(name, bytes) {
    if (bytes === null) {
      call('ReaderUseScenario', 'number', ['string', 'number', 'number'], [name, 0, 0]);
      return '';
    }
    const at = engine._malloc(bytes.length + 1);
    engine.HEAPU8.set(bytes, at);
    engine.HEAPU8[at + bytes.length] = 0;
    const failed = call('ReaderUseScenario', 'number', ['string', 'number', 'number'],
                        [name, at, bytes.length]);
    engine._free(at);
    return failed ? call('ReaderMessage', 'string', [], []) : '';
  }

  function historyFileName() { return scenario.file; }

  // Starts the engine for the installed scenario in the current mode.
  async function startEngine(seed) {
    const time = seed !== null ? seed : Math.floor(Date.now() / 1000);
    if (mode === 'normal') {
      // Read without the lock: the stored text changes whole, and every save merges
      // under the lock with what is stored then, so an older copy loses nothing.
      historyToFile();
      call('ReaderStart', null, ['number', 'string'], [time, HISTORY_PATH]);
    } else {
      call('ReaderStart', null, ['number', 'string'], [time, '']);
    }
    if (startName !== '' && call('ReaderStartName', 'number', ['string'], [startName]) !== 0) {
      say(call('ReaderMessage', 'string', [], []));
    }
  }

  async function openScenarioFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const errors = install(file.name, bytes);
    if (errors !== '') {
      say(file.name + ' cannot be read as a scenario:\n' + errors.trimEnd());
      install(scenario.name, scenario.bytes || null);  // the scenario read so far stays
      return;
    }
    scenario = { id: 'file:' + file.name, name: file.name, file: file.name + '.dat', bytes };
    document.title = file.name + ' - Vellmoras';
    $('title').textContent = file.name;
    if (mode === 'shared') mode = 'normal';
    startName = '';
    say('Reading ' + file.name + (mode === 'fresh' ? ', from an empty history.' : ', with a history of its own.'));
    await startEngine(pageSeed);
    await tellStory(false);
  }

  // --- history files ---
  function downloadHistory() {
    const text = stored(historyKey());
    if (text === null) {
      say('There is no history to download yet: it begins with the first story read here.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = historyFileName();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  async function loadHistory(file) {
    const text = await file.text();
    engine.FS.writeFile(CANDIDATE_PATH, text);
    const good = call('ReaderCheckHistory', 'number', ['string'], [CANDIDATE_PATH]);
    engine.FS.unlink(CANDIDATE_PATH);
    if (!good) {
      say(file.name + ' is no history of ' + scenario.name + ': it must hold ' +
          call('ReaderRecordCount', 'number', [], []) + ' records, one a line. Nothing was changed.');
      return;
    }
    if (!confirm('Replace the history that this browser keeps for ' + scenario.name + ' with ' +
                 file.name + '? The stories read here so far are then forgotten.')) {
      say('The history was kept as it was.');
      return;
    }
    await withHistoryLock(() => {
      store(historyKey(), text);
      historyToFile();
      call('ReaderStart', null, ['number', 'string'], [Math.floor(Date.now() / 1000), HISTORY_PATH]);
    });
    mode = 'normal';
    say('The history from ' + file.name + ' is now this browser\'s.');
  }

  function showShareLink() {
    if (!shareEntry) return;
    const url = new URL(location.href);
    url.hash = 'share=' + shareEntry.share;
    const field = $('share-url');
    field.value = url.href;
    $('share-link').hidden = false;
    field.focus();
    field.select();
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url.href).then(() => say('The link is copied.'), () => {});
    }
  }

  // --- display settings ---
  function applyDisplay() {
    const scale = Number(stored('vellmoras.textScale')) || 1;
    document.documentElement.style.setProperty('--scale', String(scale));
    const theme = stored('vellmoras.theme') || 'system';
    $('theme').value = theme;
    if (theme === 'system') {
      delete document.documentElement.dataset.theme;
    } else {
      document.documentElement.dataset.theme = theme;
    }
  }
  function changeScale(step) {
    const scale = Math.min(2, Math.max(0.7, (Number(stored('vellmoras.textScale')) || 1) + step));
    store('vellmoras.textScale', scale.toFixed(2));
    applyDisplay();
  }

  function wire() {
    $('another').addEventListener('click', () => tellStory(false));
    $('share').addEventListener('click', showShareLink);
    $('download').addEventListener('click', downloadHistory);
    $('load').addEventListener('click', () => $('load-file').click());
    $('open').addEventListener('click', () => $('open-file').click());
    $('load-file').addEventListener('change', (e) => {
      if (e.target.files[0]) loadHistory(e.target.files[0]);
      e.target.value = '';
    });
    $('open-file').addEventListener('change', (e) => {
      if (e.target.files[0]) openScenarioFile(e.target.files[0]);
      e.target.value = '';
    });
    $('smaller').addEventListener('click', () => changeScale(-0.1));
    $('larger').addEventListener('click', () => changeScale(0.1));
    $('theme').addEventListener('change', (e) => { store('vellmoras.theme', e.target.value); applyDisplay(); });
    document.addEventListener('keydown', (e) => {
      if (e.altKey || e.ctrlKey || e.metaKey) return;
      const t = e.target;
      if (t instanceof HTMLInputElement || t instanceof HTMLSelectElement) return;
      if (e.key === 'n' || e.key === 'N') { e.preventDefault(); tellStory(false); }
    });
    // Back and forward show the stories of this visit again; nothing new is told.
    window.addEventListener('popstate', (e) => {
      if (e.state && typeof e.state.text === 'string') show(e.state.text);
    });
    document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dropping'); });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      document.body.classList.remove('dropping');
      const file = e.dataTransfer.files[0];
      if (file) openScenarioFile(file);
    });
  }

  // The scenarios the page holds besides the built-in one: Saltmere, when built in.
  const BUILTIN = { id: 'builtin', name: 'Vellmoras', file: 'vellmoras_e.dat', bytes: null };
  // Its source stays packed in the page until it is chosen.
  let saltmereChoice;
  function saltmere() {
    if (saltmereChoice === undefined) {
      const packed = $('vellmoras-saltmere').textContent.trim();
      saltmereChoice = packed === '' ? null
        : { id: 'saltmere', name: 'Saltmere', file: 'saltmere.dat', bytes: null, packed };
    }
    return saltmereChoice;
  }

  // Makes choice the installed scenario; false (with its errors shown) when it
  // does not load.
  async function choose(choice) {
    if (choice.packed && choice.bytes === null) {
      try {
        choice.bytes = new Uint8Array(await (await window.vellmorasUnpack(choice.packed)).arrayBuffer());
      } catch (e) {
        say(choice.name + ' could not be unpacked: ' + e);
        return false;
      }
    }
    const errors = install(choice.file.replace(/\.dat$/, '.scn'), choice.bytes);
    if (errors !== '') { say(errors); return false; }
    scenario = choice;
    return true;
  }

  function offerScenarios() {
    const second = saltmere();
    if (!second) return BUILTIN;
    const select = $('scenario');
    for (const choice of [BUILTIN, second]) select.add(new Option(choice.name, choice.id));
    $('scenario-choice').hidden = false;
    const chosen = stored('vellmoras.scenario') === second.id ? second : BUILTIN;
    select.value = chosen.id;
    select.addEventListener('change', async () => {
      const next = select.value === second.id ? second : BUILTIN;
      store('vellmoras.scenario', next.id);
      if (!(await choose(next))) return;
      if (mode === 'shared') mode = 'normal';
      startName = '';
      say('');
      await startEngine(pageSeed);
      await tellStory(false);
    });
    return chosen;
  }

  async function main(module) {
    engine = module;
    timings.engineReady = performance.now();
    const fragment = readFragment();
    const embedded = embeddedScenario();
    if (embedded) {
      const errors = install(embedded.name, embedded.bytes);
      if (errors !== '') { say(errors); return; }
      scenario = { id: 'page:' + embedded.name, name: embedded.name, file: embedded.name + '.dat',
                   bytes: embedded.bytes };
      document.title = embedded.name + ' - Vellmoras';
      $('title').textContent = embedded.name;
    } else if (!(await choose(offerScenarios()))) {
      return;
    }
    const seed = /^\d+$/.test(fragment.seed || '') ? Number(fragment.seed) : null;
    pageSeed = seed;
    if (fragment.seed !== undefined && seed === null) say('#seed needs a whole number from 0; the clock is used.');
    startName = fragment.start || '';
    if (fragment.share !== undefined) {
      let state = null;
      try { state = decodeState(fragment.share); } catch (e) { say('This share link is damaged: ' + e.message + '.'); }
      if (state && state.scenario === SHARED_SALTMERE && saltmere() && !embedded) {
        if (!(await choose(saltmere()))) return;
        $('scenario').value = 'saltmere';
      } else if (state && state.scenario !== scenarioCode()) {
        say('This link tells a story of ' + (state.scenario === SHARED_OWN ? 'a scenario opened from a file, which this page does not hold.' : 'another scenario than this page\'s.'));
        state = null;
      }
      if (state) {
        mode = 'shared';
        startName = state.start;
        await startEngine(0);
        call('ReaderSetVisits', null, ['string'], [state.visits.join(' ')]);
        call('ReaderRestore', null, ['number', 'number'], [state.random, state.flags]);
        say('A shared story: your own history is neither read nor changed.');
      }
    }
    if (mode === 'normal' && fragment.fresh !== undefined) mode = 'fresh';
    if (mode !== 'shared') await startEngine(seed);
    timings.engineStarted = performance.now();
    if (history.state && typeof history.state.text === 'string' && history.state.scenario === scenario.id &&
        fragment.share === undefined && fragment.seed === undefined) {
      show(history.state.text);  // a reload shows the story it showed
      shareEntry = history.state;
      timings.firstStory = performance.now();
    } else {
      await tellStory(true);
    }
  }

  applyDisplay();
  wire();
  // The engine's WebAssembly was compiled by the page's first script; it is only
  // instantiated here.
  const instantiateWasm = (imports, done) => {
    window.vellmorasWasm
      .then((compiled) => WebAssembly.instantiate(compiled, imports))
      .then((instance) => done(instance), (e) => say(typeof DecompressionStream === 'undefined'
        ? 'This browser is too old for the story engine: it cannot unpack it (DecompressionStream).'
        : 'The story engine could not start: ' + e));
    return {};
  };
  window.VellmorasEngine({ instantiateWasm }).then(main, (e) => say('The story engine could not start: ' + e));
  window.vellmoras.bench = (count) => {
    const begin = performance.now();
    call('ReaderGenerateMany', null, ['number'], [count]);
    return (performance.now() - begin) / 1000;
  };
  window.vellmoras.share = () => shareEntry && shareEntry.share;
  // Settles when every story told so far is in the stored history (saves queue on
  // the history's lock in the order they were asked for).
  window.vellmoras.saved = () => saving;
})();
