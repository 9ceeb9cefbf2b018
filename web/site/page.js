// The page around the program: the drill on its canvas (layout.js), its keys while it has the
// focus (keys.js), taps and clicks on its own screen and the text mirror for screen readers
// (text_screen.js, mirror.js), the buzzer (tone.js), the bank and definition files (picked,
// dropped, fetched within bounds: url_load.js; kept: store.js), the screenshot, the program's end,
// the page's two languages (i18n.js), offline use and new versions (sw.js). What happens is told
// to other modules through events.js; they add their panels through panels.js.
import { inCourse, loadCourse } from './course.js';
import { drelEvents, emit } from './events.js';
import { t, translate, setLanguage, currentLanguage, formatNumber } from './i18n.js';
import { tokenFor } from './keys.js';
import { Layout } from './layout.js';
import { Mirror } from './mirror.js';
import { connectPlatform } from './platform.js';
import { openStore } from './store.js';
import { TextScreen } from './text_screen.js';
import { Buzzer } from './tone.js';
import { fetchBounded, nameOfUrl, LoadError } from './url_load.js';

// 32,767 bank lines of 40 bytes and CR LF, and a Ctrl-Z at the end: more is never read.
const MAX_BANK_BYTES = 32767 * 42 + 1;
// Definition files are read line by line; anything this large is not one.
const MAX_DEF_BYTES = 64 * 1024;
const MAX_QUEUED_KEYS = 256;
// How long a bank or a definition file from a URL may take.
const FETCH_TIMEOUT_MS = 15000;

const $ = (id) => document.getElementById(id);
const canvas = $('canvas');
const context = canvas.getContext('2d', { alpha: false });
const drill = $('drill');
// The panels come after the drill: the page scrolls to them rather than shrink it.
const layout = new Layout(canvas, $('smooth'), $('stage'),
  [$('bar'), $('update'), $('keys'), $('messages')]);
const mirror = new Mirror();
const buzzer = new Buzzer();

// What tests and benchmarks read back.
const state = {
  frames: 0, lastFrameAt: 0, firstFrameAt: 0, ended: null, tones: buzzer.scheduled,
  running: false, waiting: false, bankName: null, screen: null, marked: null, layout: null,
  course: null, platform: null,
};
// The audio context's state: null until the program first sounds the buzzer.
Object.defineProperty(state, 'audio', { get: () => (buzzer.audio ? buzzer.audio.state : null) });
window.drel = state;

// ---- messages ----
function showMessage(text) {
  const p = $('message');
  p.textContent = text;
  p.hidden = !text;
  fit();
}

function formatBytes(n) {
  return t('bytes', formatNumber(n));
}

// ---- one run of the program ----
let run = null;

// The keys that mark the paper (f1, a, A, space).
const MARKING = new Set(['name:f1', 'char:a', 'char:A', 'char: ']);

class Run {
  constructor(bank) {
    this.keys = [];
    this.waker = null;
    this.timer = 0;
    this.toneOnAt = null;
    this.over = false;
    this.bank = bank;  // the bank entry this run reads, null for the sample
    this.settledBank = false;  // the drill has shown its sheet or refused the bank
    this.markPending = false;
    this.marked = null;
    this.question = '';
    this.telling = 0;
  }

  // The program waits for input: wake it when a key comes or the time is up.
  wait(ms, wakeUp) {
    // A run that another took the place of stays suspended, and goes with its instance.
    if (this.over) return;
    // The buzzer left on while the program waits sounds until it goes off.
    if (this.toneOnAt !== null) buzzer.sustain();
    if (this.keys.length > 0) {
      Promise.resolve().then(wakeUp);
      return;
    }
    if (this === run) this.settle();
    this.waker = wakeUp;
    this.timer = setTimeout(() => this.wake(), ms);
    if (this === run) state.waiting = true;
  }

  wake() {
    const wakeUp = this.waker;
    if (!wakeUp || this.over) return;
    this.waker = null;
    clearTimeout(this.timer);
    if (this === run) state.waiting = false;
    wakeUp();
  }

  type(token) {
    if (this.over || this.keys.length >= MAX_QUEUED_KEYS) return;
    if (MARKING.has(token)) this.markPending = true;
    this.keys.push(token);
    this.wake();
  }

  takeKey() {
    return this.keys.length > 0 ? this.keys.shift() : null;
  }

  // The rows from `top` of the program's picture that changed.
  present(picture, top, rows) {
    if (this !== run) return;
    context.putImageData(picture, 0, 0, 0, top, picture.width, rows);
    layout.copy(top, rows);
    state.frames++;
    state.lastFrameAt = performance.now();
    if (!state.firstFrameAt) state.firstFrameAt = state.lastFrameAt;
  }

  // The text layer changed: read at once (taps, the run's checks and the "question" event, which
  // names every question that was the current one, use it); told to the mirror, the on-screen
  // keys and the "screen" event once the browser has shown the new picture.
  text(chars, attrs, columns, rows) {
    if (this !== run) return;
    const screen = new TextScreen(chars, attrs, columns, rows);
    state.screen = screen;
    const current = screen.current();
    if (current) {
      const detail = { number: current.number, lines: screen.questionLines(),
        chosen: screen.answers(current).chosen };
      const key = JSON.stringify(detail);
      if (key !== this.question) {
        this.question = key;
        emit('question', detail);
      }
    }
    if (this.telling) return;
    this.telling = setTimeout(() => {
      this.telling = 0;
      if (this === run) this.tell(state.screen);
    }, 0);
  }

  // What the screen showed is told before anything that follows it (a marking, the end).
  flush() {
    if (!this.telling) return;
    clearTimeout(this.telling);
    this.telling = 0;
    this.tell(state.screen);
  }

  tell(screen) {
    mirror.update(screen);
    labelKeys(screen);
    emit('screen', { screen });
  }

  // The screen is still, waiting for a key: what it shows now is settled.
  settle() {
    const screen = state.screen;
    if (!screen) return;
    if (!this.settledBank) {
      if (screen.sheetShown()) {
        this.settledBank = true;
        bankAccepted(this);
      } else if (screen.bankMessage()) {
        this.settledBank = true;
        bankRefused(this, screen.bankMessage());
      }
    }
    if (this.markPending) {
      this.markPending = false;
      this.flush();
      const result = screen.result();
      if (result) {
        const questions = screen.entries.map((entry) => {
          const a = screen.answers(entry);
          return { number: entry.number, chosen: a.chosen, correct: a.correct, right: !a.wrong };
        });
        this.marked = { regulations: result.regulations, engineering: result.engineering,
          passed: result.passed, questions };
        state.marked = this.marked;
        emit('marked', this.marked);
      }
    }
  }

  buzzer(on, emulatedMs) {
    if (on) {
      this.toneOnAt = emulatedMs;
      return;
    }
    if (this.toneOnAt === null) return;
    const seconds = (emulatedMs - this.toneOnAt) / 1000;
    this.toneOnAt = null;
    if (!buzzer.end()) buzzer.play(seconds);
  }

  // The program marked a paper: its line of the learner's record (record.js keeps it).
  record(line) {
    if (this !== run) return;
    emit('record', { line });
  }

  // The learner's progress with what a review paper would pick (drel --progress's JSON).
  progress(json) {
    if (this !== run) return;
    emit('progress', { progress: JSON.parse(json) });
  }

  ended(status, consoleText) {
    this.over = true;
    if (this !== run) return;
    this.flush();
    state.running = false;
    state.waiting = false;
    state.ended = { status: status, console: consoleText };
    showEnded(status, consoleText, this.marked);
    emit('ended', { status, console: consoleText, marked: this.marked });
  }
}

// ---- the end of a run: a panel over the drill instead of MS-DOS's screen ----
function showEnded(status, consoleText, marked) {
  $('ended-status').textContent = status === 0 ? t('ended.done') : t('ended.status', status);
  $('ended-result').textContent = marked
    ? t('sr.counts', marked.regulations, marked.engineering) + ' ' +
      (marked.passed ? t('sr.passed') : t('sr.failed'))
    : '';
  $('ended-result').hidden = !marked;
  const pre = $('ended-console');
  pre.textContent = consoleText;
  pre.hidden = !consoleText;
  $('ended').hidden = false;
  document.body.classList.add('drill-ended');
  $('again').focus();
}

// ---- the files of drive A: ----
const sample = {};
const files = { bank: null, def: null };  // { name, bytes, target } chosen by the user
// The bank used before the one being tried, which comes back if the drill refuses it.
let fallbackBank = null;

function describeFiles() {
  const parts = [(files.bank ? files.bank.name : t('files.sample'))];
  if (files.def) parts.push(t('files.def', files.def.name, files.def.target));
  $('files').textContent = parts.join(', ');
  state.bankName = files.bank ? files.bank.name : null;
}

// The name a bank keeps on drive A: (and so on the drill's screen): its own where MS-DOS can take
// it, else Drel.txt.
function driveName(name) {
  const plain = String(name).replace(/ /g, '_');
  let bytes = 0;
  for (const ch of plain) bytes += ch.charCodeAt(0) < 0x80 ? 1 : 2;
  const usable = /^[\x21-\x7e\u3040-\u30ff\u4e00-\u9fff\uff01-\uff5e]+$/.test(plain) &&
    !/[\\/:*?"<>|%]/.test(plain) && bytes <= 64 && !/^(zt|drel)\.def$/i.test(plain) &&
    plain !== '.' && plain !== '..';
  return usable ? plain : 'Drel.txt';
}

function driveFiles(bankName) {
  const list = sample.def ? { 'ZT.def': sample.def } : {};
  if (!files.bank) list['Drel.txt'] = sample.bank;
  else list[bankName] = files.bank.bytes;
  if (files.def) list[files.def.target] = files.def.bytes;
  return list;
}

// Host options (a fixed clock from ?clock=HH:MM:SS, the marking's shapes from ?marks), then the
// program's command line, naming the bank's file where it is not Drel.txt (and the command line
// names none).
// A review paper (record.js asks for one) adds --review and the page's record as a file.
function programArgs(bankName, review = false, history = null) {
  const params = new URLSearchParams(location.search);
  const clock = params.get('clock');
  const host = clock ? ['--clock=' + clock] : [];
  if (params.has('marks')) host.push('--marks');
  if (review) host.push('--review');
  if (history !== null) host.push('--history=' + HISTORY_FILE);
  const own = $('args').value.split(/\s+/).filter((a) => a.length > 0);
  const named = own.some((a) => /^[/-][fF]/.test(a));
  const bank = bankName !== 'Drel.txt' && !named ? ['/FA:\\' + bankName] : [];
  return host.concat(['--'], bank, own);
}

// The program's module, compiled once for every run.
let compiled = null;

// From the bytes, where streaming cannot be had (no compileStreaming, or a server that does not
// call the file application/wasm).
function compileBytes(fetched) {
  return fetched
    .then((r) => {
      if (!r.ok) throw new Error('drel.wasm: HTTP ' + r.status);
      return r.arrayBuffer();
    })
    .then((bytes) => WebAssembly.compile(bytes));
}

function compileProgram() {
  // Begun by the page's head while the rest loaded.
  if (window.drelCompiling) return window.drelCompiling.catch(() => compileBytes(fetch('drel.wasm')));
  const fetched = fetch('drel.wasm');
  if (typeof WebAssembly.compileStreaming !== 'function') return compileBytes(fetched);
  return WebAssembly.compileStreaming(fetched.then((r) => r.clone()))
    .catch(() => compileBytes(fetched));
}

// A review paper, with the page's record (JSON Lines) that record.js hands over.
drelEvents.addEventListener('review', (e) => {
  startRun({ review: e.detail.history });
  drill.focus();
});

// Where a review's run finds the page's record.
const HISTORY_FILE = '/drel-history.jsonl';

async function startRun({ review = null } = {}) {
  if (run) run.over = true;
  const bankName = files.bank ? driveName(files.bank.name) : 'Drel.txt';
  const thisRun = new Run(files.bank);
  run = thisRun;
  state.ended = null;
  state.running = true;
  state.waiting = false;
  state.screen = null;
  state.marked = null;
  $('ended').hidden = true;
  document.body.classList.remove('drill-ended');
  const drive = driveFiles(bankName);
  describeFiles();
  emit('run', { bankName: state.bankName, drive: bankName, args: $('args').value.trim(),
    review: review !== null });
  // The learner's record for the program (record.js fills it in, once it has read it from the
  // browser): what a review paper would pick.
  const record = { history: review, pending: null };
  emit('prepare', record);
  if (record.pending) await record.pending;
  if (thisRun !== run) return;
  const recordText = record.history;
  try {
    await createDrel({
      arguments: programArgs(bankName, review !== null, recordText),
      drelPage: thisRun,
      preRun: [function (module) {
        module.FS.mkdir('/drel');
        for (const name of Object.keys(drive)) module.FS.writeFile('/drel/' + name, drive[name]);
        if (recordText !== null) module.FS.writeFile(HISTORY_FILE, recordText);
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      instantiateWasm: (imports, receive) => {
        compiled.then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance))
          .catch((e) => {
            if (thisRun === run) showMessage(t('msg.startFailed', e));
          });
        return {};
      },
    });
  } catch (e) {
    if (thisRun === run) showMessage(t('msg.startFailed', e));
  }
}

// ---- the chosen files, kept for the next visit once the drill has taken them ----
let store = null;

function keep(key, entry) {
  return store ? store.keep(key, entry) : Promise.resolve();
}

function bankAccepted(thisRun) {
  if (!thisRun.bank || thisRun.bank !== files.bank || thisRun.bank.kept) return;
  thisRun.bank.kept = true;
  fallbackBank = null;
  keep('bank', { name: thisRun.bank.name, bytes: thisRun.bank.bytes }).catch((e) => {
    showMessage(t('msg.notKept', thisRun.bank.name, e.message || e));
  });
}

// The bank just tried is no bank: said at once, and the one before it comes back, here and for
// the next visit (a refused bank is never kept).
function bankRefused(thisRun, message) {
  const refused = thisRun.bank;
  if (!refused || refused !== files.bank) return;
  let utf8 = false;
  try {
    const text = new TextDecoder('utf-8', { fatal: true }).decode(refused.bytes);
    utf8 = /[^\x00-\x7f]/.test(text);
  } catch (e) {
    // Not UTF-8.
  }
  files.bank = fallbackBank && fallbackBank !== refused ? fallbackBank : null;
  fallbackBank = null;
  showMessage(t(utf8 ? 'msg.notBankUtf8' : 'msg.notBank', refused.name, message) + ' ' +
    t('msg.back', files.bank ? '“' + files.bank.name + '”' : t('msg.theSample')));
  describeFiles();
  state.bankName = refused.name;
}

// ---- choosing files ----
function isDefinitionName(name) {
  return /\.def$/i.test(name);
}

function targetOf(name) {
  return /^drel\.def$/i.test(name) ? 'DREL.def' : 'ZT.def';
}

function limitOf(isDef) {
  return isDef ? MAX_DEF_BYTES : MAX_BANK_BYTES;
}

function whatOf(isDef) {
  return t(isDef ? 'what.def' : 'what.bank');
}

// Checks a file's size before anything of it is read; a message when it is refused.
function refuse(name, size, isDef) {
  const limit = limitOf(isDef);
  if (size <= limit) return false;
  showMessage(t('msg.tooLarge', name, formatBytes(size), whatOf(isDef), formatBytes(limit)));
  return true;
}

// A bank or definition file to use from now on; a bank is kept once the drill has read it, a
// definition file at once.
async function use(name, bytes, isDef) {
  if (isDef) {
    files.def = { name, bytes, target: targetOf(name) };
    await keep('def', files.def).catch((e) => showMessage(t('msg.notKept', name, e.message || e)));
    return;
  }
  if (files.bank && files.bank.kept !== false) fallbackBank = files.bank;
  files.bank = { name, bytes, kept: false };
}

async function chooseFile(file, isDef) {
  showMessage('');
  if (refuse(file.name, file.size, isDef)) return;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    showMessage(t('msg.unreadable', file.name, e.message || e));
    return;
  }
  await use(file.name, bytes, isDef);
  startRun();
}

// A file from a URL; false (with a message) when it cannot be had.
async function fetchFile(url, isDef) {
  const what = whatOf(isDef);
  const timeoutMs = window.drelFetchTimeoutMs || FETCH_TIMEOUT_MS;
  let bytes;
  try {
    bytes = await fetchBounded(url, { limit: limitOf(isDef), timeoutMs });
  } catch (e) {
    const kind = e instanceof LoadError ? e.kind : 'network';
    if (kind === 'timeout') {
      showMessage(t('msg.fetchTimeout', what, url, Math.round(timeoutMs / 1000)));
    } else if (kind === 'too-large') {
      showMessage(t('msg.fetchTooLarge', what, url, formatBytes(limitOf(isDef))));
    } else {
      showMessage(t('msg.fetchFailed', what, url, e.message));
    }
    return false;
  }
  const name = nameOfUrl(url) || (isDef ? 'ZT.def' : 'Drel.txt');
  await use(name, bytes, isDef);
  return true;
}

$('bank-button').addEventListener('click', () => $('bank-file').click());
$('def-button').addEventListener('click', () => $('def-file').click());
$('bank-file').addEventListener('change', (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (file) chooseFile(file, isDefinitionName(file.name));
});
$('def-file').addEventListener('change', (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (file) chooseFile(file, true);
});
$('sample').addEventListener('click', async () => {
  showMessage('');
  files.bank = null;
  files.def = null;
  fallbackBank = null;
  await keep('bank', null).catch(() => {});
  await keep('def', null).catch(() => {});
  startRun();
});
document.addEventListener('dragover', (e) => {
  e.preventDefault();
  if (!state.course) document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (e) => {
  e.preventDefault();
  document.body.classList.remove('dragging');
  const file = e.dataTransfer && e.dataTransfer.files[0];
  if (file && !state.course) chooseFile(file, isDefinitionName(file.name));
});
$('args-form').addEventListener('submit', (e) => {
  e.preventDefault();
  const url = new URL(location.href);
  const args = $('args').value.trim();
  if (args) url.searchParams.set('args', args); else url.searchParams.delete('args');
  history.replaceState(null, '', url);
  startRun();
  drill.focus();
});
$('again').addEventListener('click', () => {
  startRun();
  drill.focus();
});

// ---- the screenshot: the 640 x 400 picture as a PNG download ----
function two(n) {
  return String(n).padStart(2, '0');
}
$('screenshot').addEventListener('click', () => {
  const now = new Date();
  const name = 'drel-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) +
    '-' + two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.png';
  canvas.toBlob((blob) => {
    if (!blob) {
      showMessage(t('msg.screenshotFailed'));
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, 'image/png');
});

// ---- keys: to the drill only while it has the focus; Tab and Shift+Tab leave it ----
drill.addEventListener('keydown', (event) => {
  if (!run || event.key === 'Tab') return;
  const token = tokenFor(event);
  if (!token) return;
  event.preventDefault();
  run.type(token);
});

// ---- taps and clicks on the drill's own screen, by its text cells ----
function typeAll(tokens) {
  if (!run) return;
  for (const token of tokens) run.type(token);
}

drill.addEventListener('click', (event) => {
  const screen = state.screen;
  if (!screen || !run) return;
  const box = drill.querySelector('.shown-picture').getBoundingClientRect();
  const col = Math.floor(((event.clientX - box.left) / box.width) * screen.columns);
  const row = Math.floor(((event.clientY - box.top) / box.height) * screen.rows);
  if (col < 0 || row < 0 || col >= screen.columns || row >= screen.rows) return;
  typeAll(screen.tapKeys(row, col));
  drill.focus();
});

// The on-screen keys: pressed at once on a touch or a click (the pointer), and by the keyboard
// as the buttons they are; the function keys labelled as the drill's screen labels them.
for (const button of document.querySelectorAll('#keys button')) {
  button.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    if (run) run.type(button.dataset.key);
  });
  button.addEventListener('click', (event) => {
    if (event.detail === 0 && run) run.type(button.dataset.key);
  });
}

function labelKeys(screen) {
  const labels = new Map(screen.keys.map((k) => ['name:' + k.key, k.label]));
  for (const button of document.querySelectorAll('#keys button[data-key^="name:f"]')) {
    const label = labels.get(button.dataset.key);
    const fkey = button.dataset.key.slice(5);
    button.hidden = !label && screen.keys.length > 0;
    button.textContent = label || 'f·' + fkey.slice(1);
    button.setAttribute('aria-label', fkey + (label ? ' ' + label : ''));
  }
}

// ---- views and language ----
function setContrast(on) {
  mirror.setHighContrast(on);
  $('contrast').setAttribute('aria-pressed', String(on));
  for (const el of document.querySelectorAll('.shown-picture')) el.classList.remove('shown-picture');
  (on ? $('contrast-view') : layout.factor ? $('smooth') : canvas).classList.add('shown-picture');
  $('contrast-view').hidden = !on;
  try {
    localStorage.setItem('drel-contrast', on ? '1' : '0');
  } catch (e) {
    // Not kept.
  }
}
$('contrast').addEventListener('click', () => setContrast(!mirror.highContrast));
$('language').addEventListener('click', () => {
  setLanguage(currentLanguage() === 'ja' ? 'en' : 'ja');
  describeFiles();
});
$('keys-help').addEventListener('click', () => {
  const help = $('help');
  help.hidden = !help.hidden;
  $('keys-help').setAttribute('aria-expanded', String(!help.hidden));
  if (!help.hidden) help.scrollIntoView({ block: 'nearest' });
});

function fit() {
  if (!layout) return;
  layout.fit();
  state.layout = layout.shown;
  if (!mirror.highContrast) {
    canvas.classList.toggle('shown-picture', !layout.factor);
    $('smooth').classList.toggle('shown-picture', layout.factor !== 0);
  }
  const view = $('contrast-view');
  view.style.width = layout.shown.cssWidth + 'px';
  view.style.height = layout.shown.cssHeight + 'px';
  view.style.fontSize = (layout.shown.cssWidth / 80) * 1.9 + 'px';
}
window.addEventListener('resize', fit);
// The parts around the drill change size (a message, a panel, the header wrapping): fit again.
if (typeof ResizeObserver === 'function') {
  const observer = new ResizeObserver(() => fit());
  for (const el of layout.around) observer.observe(el);
}

// ---- new versions: the service worker has the next release complete and waits ----
function offerUpdate(registration) {
  const worker = registration.waiting;
  if (!worker || !navigator.serviceWorker.controller) return;
  $('update').hidden = false;
  $('update-reload').onclick = () => worker.postMessage({ type: 'take-over' });
}

function registerWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    // Only when the page asked for the new release; the first install takes over quietly.
    if (!$('update').hidden && !reloading) {
      reloading = true;
      location.reload();
    }
  });
  navigator.serviceWorker.register('sw.js').then((registration) => {
    offerUpdate(registration);
    registration.addEventListener('updatefound', () => {
      const installing = registration.installing;
      if (!installing) return;
      installing.addEventListener('statechange', () => {
        if (installing.state === 'installed') offerUpdate(registration);
      });
    });
  }).catch(() => {});
}

// ---- start ----
async function fetchSample(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

async function main() {
  translate();
  fit();
  let contrast = false;
  try {
    contrast = localStorage.getItem('drel-contrast') === '1';
  } catch (e) {
    // Nothing kept.
  }
  setContrast(contrast);
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage(t('msg.noWasm'));
    return;
  }
  if (inCourse(location)) {
    await startCourse();
    return;
  }
  registerWorker();
  const params = new URLSearchParams(location.search);
  $('args').value = params.get('args') || '';
  compiled = compileProgram();
  // The kept files are looked up while the program loads.
  const keptFiles = openStore().then(async (opened) => {
    store = opened;
    const bank = await store.kept('bank');
    if (bank) files.bank = { name: bank.name, bytes: bank.bytes, kept: true };
    files.def = await store.kept('def');
    if (files.def && !/^(ZT|DREL)\.def$/.test(files.def.target)) files.def = null;
  }).catch((e) => {
    showMessage(t('msg.noStore', e.message));
  });
  try {
    if (typeof createDrel !== 'function') throw new Error('drel.js could not be loaded');
    [sample.bank, sample.def] = await Promise.all(
      [fetchSample('sample/Drel.txt'), fetchSample('sample/ZT.def'), compiled]);
  } catch (e) {
    showMessage(t('msg.loadFailed', e.message));
    return;
  }
  await keptFiles;
  // A bank from a URL that cannot be had leaves the sample for this visit.
  if (params.get('bank') && !(await fetchFile(params.get('bank'), false))) files.bank = null;
  if (params.get('def')) await fetchFile(params.get('def'), true);
  startRun();
  drill.focus();
}

// ---- a packaged course (drel-bank package): the package's bank and definition files, no other
// files to choose, nothing kept in the browser and no service worker (the platform serves every
// attempt afresh), and the learning platform told the results when it launched the page ----
function showPlatformMessage(text) {
  const p = $('platform-message');
  p.textContent = text;
  p.hidden = !text;
}

async function startCourse() {
  for (const id of ['bank-button', 'bank-file', 'def-button', 'def-file', 'sample']) $(id).remove();
  $('args').value = new URLSearchParams(location.search).get('args') || '';
  compiled = compileProgram();
  let course;
  try {
    if (typeof createDrel !== 'function') throw new Error('drel.js could not be loaded');
    [course] = await Promise.all([loadCourse(), compiled]);
  } catch (e) {
    showMessage(t('course.loadFailed', e.message));
    return;
  }
  state.course = { title: course.title, scorm: course.scorm };
  if (course.title) document.title = course.title + ' - Drel';
  sample.bank = course.drive['Drel.txt'];
  sample.def = course.drive['ZT.def'];
  // Checked by drel-bank when it was packaged: nothing to keep or fall back from.
  files.bank = { name: course.bankName, bytes: sample.bank, kept: true };
  if (course.drive['DREL.def']) {
    files.def = { name: 'DREL.def', bytes: course.drive['DREL.def'], target: 'DREL.def' };
  }
  const platform = connectPlatform(window, drelEvents, course.scorm, showPlatformMessage);
  state.platform = platform && { version: platform.version, problems: platform.problems };
  startRun();
  drill.focus();
}

main();
