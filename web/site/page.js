// The page around the program: the canvas at a whole scale, the keyboard and the on-screen keys,
// the buzzer (tone.js), the bank and definition files (picked, dropped, fetched, kept: store.js),
// the screenshot, the program's end, offline use through the service worker (sw.js).
import { inCourse, loadCourse } from './course.js';
import { drelEvents } from './events.js';
import { tokenFor } from './keys.js';
import { connectPlatform } from './platform.js';
import { openStore } from './store.js';
import { Buzzer } from './tone.js';

// 32,767 bank lines of 40 bytes and CR LF, and a Ctrl-Z at the end: more is never read.
const MAX_BANK_BYTES = 32767 * 42 + 1;
// Definition files are read line by line; anything this large is not one.
const MAX_DEF_BYTES = 64 * 1024;
const MAX_QUEUED_KEYS = 256;

const $ = (id) => document.getElementById(id);
const canvas = $('canvas');
const context = canvas.getContext('2d', { alpha: false });

const buzzer = new Buzzer();

// What tests and benchmarks read back.
const state = {
  frames: 0, lastFrameAt: 0, firstFrameAt: 0, ended: null, tones: buzzer.scheduled,
  running: false, waiting: false, bankName: null, course: null, platform: null,
};
window.drel = state;

// ---- messages ----
function showMessage(text) {
  const p = $('message');
  p.textContent = text;
  p.hidden = !text;
}

function formatBytes(n) {
  return n.toLocaleString('en') + ' bytes';
}

// ---- the canvas at the largest whole scale that fits (smaller than 1:1 only on a small
// screen, such as a phone held upright) ----
function fitCanvas() {
  const box = $('screen').getBoundingClientRect();
  const width = Math.max(1, box.width);
  const height = Math.max(1, window.innerHeight - (document.body.scrollHeight - box.height));
  let scale = Math.floor(Math.min(width / 640, height / 400));
  if (scale < 1) scale = Math.min(width / 640, height / 400);
  canvas.style.width = Math.floor(640 * scale) + 'px';
  canvas.style.height = Math.floor(400 * scale) + 'px';
}
window.addEventListener('resize', fitCanvas);

// ---- one run of the program ----
let run = null;

class Run {
  constructor() {
    this.keys = [];
    this.waker = null;
    this.timer = 0;
    this.toneOnAt = null;
    this.over = false;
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
    state.frames++;
    state.lastFrameAt = performance.now();
    if (!state.firstFrameAt) state.firstFrameAt = state.lastFrameAt;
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

  ended(status, consoleText) {
    this.over = true;
    if (this !== run) return;
    state.running = false;
    state.ended = { status: status, console: consoleText };
    $('ended-status').textContent = status === 0
      ? 'The drill has ended.'
      : 'The drill ended with status ' + status + '.';
    const pre = $('ended-console');
    pre.textContent = consoleText;
    pre.hidden = !consoleText;
    if (status === 1 && files.bank && files.bank === rejectable) {
      // The bank just chosen is no bank: the one before it comes back, here and for the next
      // visit.
      const refused = files.bank.name;
      files.bank = previousBank;
      rejectable = null;
      keep('bank', previousBank).catch(() => {});
      showMessage('"' + refused + '" is not a question bank the drill can read (its message ' +
        'is on the screen): "Start again" goes back to ' +
        (previousBank ? '"' + previousBank.name + '"' : 'the sample bank') + '.');
    }
    $('ended').hidden = false;
  }
}

// ---- the files of drive A: ----
const sample = {};
const files = { bank: null, def: null };  // { name, bytes, target } chosen by the user
// A bank chosen in this visit and the one it took the place of, until the drill has read it.
let rejectable = null;
let previousBank = null;

function describeFiles() {
  const parts = [(files.bank ? files.bank.name : 'sample bank')];
  if (files.def) parts.push(files.def.name + ' as ' + files.def.target);
  $('files').textContent = parts.join(', ');
  state.bankName = files.bank ? files.bank.name : null;
}

function driveFiles() {
  const list = { 'Drel.txt': files.bank ? files.bank.bytes : sample.bank };
  if (sample.def) list['ZT.def'] = sample.def;
  if (files.def) list[files.def.target] = files.def.bytes;
  return list;
}

// Host options (a fixed clock from ?clock=HH:MM:SS), then the program's command line.
function programArgs() {
  const clock = new URLSearchParams(location.search).get('clock');
  const host = clock ? ['--clock=' + clock] : [];
  return host.concat(['--'], $('args').value.split(/\s+/).filter((a) => a.length > 0));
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

async function startRun() {
  if (run) run.over = true;
  const thisRun = new Run();
  run = thisRun;
  state.ended = null;
  state.running = true;
  state.waiting = false;
  $('ended').hidden = true;
  const drive = driveFiles();
  describeFiles();
  try {
    await createDrel({
      arguments: programArgs(),
      drelPage: thisRun,
      preRun: [function (module) {
        module.FS.mkdir('/drel');
        for (const name of Object.keys(drive)) module.FS.writeFile('/drel/' + name, drive[name]);
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      instantiateWasm: (imports, receive) => {
        compiled.then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance))
          .catch((e) => {
            if (thisRun === run) showMessage('The program could not be started: ' + e);
          });
        return {};
      },
    });
  } catch (e) {
    if (thisRun === run) showMessage('The program could not be started: ' + e);
  }
}

// ---- the chosen files, kept for the next visit ----
let store = null;

function keep(key, entry) {
  return store ? store.keep(key, entry) : Promise.resolve();
}

// ---- choosing files ----
function isDefinitionName(name) {
  return /\.def$/i.test(name);
}

function targetOf(name) {
  return /^drel\.def$/i.test(name) ? 'DREL.def' : 'ZT.def';
}

// Checks a file's size before anything of it is read; a message when it is refused.
function refuse(name, size, isDef) {
  const limit = isDef ? MAX_DEF_BYTES : MAX_BANK_BYTES;
  if (size <= limit) return false;
  showMessage('"' + name + '" is ' + formatBytes(size) + ', larger than a ' +
    (isDef ? 'definition file' : 'question bank') + ' can be (at most ' + formatBytes(limit) +
    '): it was not loaded.');
  return true;
}

async function choose(name, bytes, isDef) {
  const entry = isDef ? { name: name, bytes: bytes, target: targetOf(name) }
    : { name: name, bytes: bytes };
  if (!isDef) {
    if (files.bank !== rejectable) previousBank = files.bank;
    rejectable = entry;
  }
  files[isDef ? 'def' : 'bank'] = entry;
  try {
    await keep(isDef ? 'def' : 'bank', entry);
  } catch (e) {
    showMessage('"' + name + '" is used now but could not be kept for the next visit: ' + e);
  }
  startRun();
}

async function chooseFile(file, isDef) {
  showMessage('');
  if (refuse(file.name, file.size, isDef)) return;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    showMessage('"' + file.name + '" could not be read: ' + e);
    return;
  }
  await choose(file.name, bytes, isDef);
}

// A file from a URL; false (with a message) when it cannot be had, and what was chosen
// before stays.
async function fetchFile(url, isDef) {
  const what = isDef ? 'definition file' : 'bank';
  let response;
  try {
    response = await fetch(url);
  } catch (e) {
    showMessage('The ' + what + ' at ' + url + ' could not be fetched (' + e.message + ').');
    return false;
  }
  if (!response.ok) {
    showMessage('The ' + what + ' at ' + url + ' could not be fetched (HTTP ' +
      response.status + ').');
    return false;
  }
  const length = Number(response.headers.get('Content-Length'));
  const name = decodeURIComponent(new URL(url, location.href).pathname.split('/').pop()) ||
    (isDef ? 'ZT.def' : 'Drel.txt');
  if (length && refuse(name, length, isDef)) return false;
  const bytes = new Uint8Array(await response.arrayBuffer());
  if (refuse(name, bytes.length, isDef)) return false;
  const entry = isDef ? { name: name, bytes: bytes, target: targetOf(name) }
    : { name: name, bytes: bytes };
  files[isDef ? 'def' : 'bank'] = entry;
  await keep(isDef ? 'def' : 'bank', entry).catch(() => {});
  return true;
}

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
  rejectable = null;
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
  canvas.focus();
});
$('again').addEventListener('click', () => {
  startRun();
  canvas.focus();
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
      showMessage('The screenshot could not be made.');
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

// ---- keys ----
function typing(target) {
  return target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA');
}

document.addEventListener('keydown', (event) => {
  buzzer.start();
  if (typing(event.target) || !run) return;
  const token = tokenFor(event);
  if (!token) return;
  event.preventDefault();
  run.type(token);
});

for (const button of document.querySelectorAll('#keys button')) {
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    buzzer.start();
    if (run) run.type(button.dataset.key);
  });
  // A click without a pointer (the keyboard on the button, assistive tools).
  button.addEventListener('click', (event) => {
    if (event.detail === 0 && run) run.type(button.dataset.key);
  });
}
document.addEventListener('pointerdown', () => buzzer.start());

// ---- start ----
async function fetchSample(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

async function main() {
  fitCanvas();
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('This browser cannot run WebAssembly, which Drel needs: open the page in a ' +
      'current browser (with WebAssembly and JavaScript allowed).');
    return;
  }
  if (inCourse(location)) {
    await startCourse();
    return;
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  const params = new URLSearchParams(location.search);
  $('args').value = params.get('args') || '';
  compiled = compileProgram();
  // The kept files are looked up while the program loads.
  const keptFiles = openStore().then(async (opened) => {
    store = opened;
    files.bank = await store.kept('bank');
    files.def = await store.kept('def');
    if (files.def && !/^(ZT|DREL)\.def$/.test(files.def.target)) files.def = null;
  }).catch((e) => {
    showMessage('This browser keeps no files for the page (' + e.message + '): a bank you ' +
      'choose is used for this visit only.');
  });
  try {
    if (typeof createDrel !== 'function') throw new Error('drel.js could not be loaded');
    [sample.bank, sample.def] = await Promise.all(
      [fetchSample('sample/Drel.txt'), fetchSample('sample/ZT.def'), compiled]);
  } catch (e) {
    showMessage('Drel could not be loaded: ' + e.message);
    return;
  }
  await keptFiles;
  if (params.get('bank')) await fetchFile(params.get('bank'), false);
  if (params.get('def')) await fetchFile(params.get('def'), true);
  startRun();
  canvas.focus();
}

// ---- a packaged course: the package's bank and definition files, no other files to choose,
// no copies kept in the browser (the platform serves every attempt afresh), and the learning
// platform told the results when it launched the page ----
function showPlatformMessage(text) {
  const p = $('platform-message');
  p.textContent = text;
  p.hidden = !text;
}

async function startCourse() {
  for (const element of [$('bank-file').parentElement, $('def-file').parentElement, $('sample')]) {
    element.remove();
  }
  $('args').value = new URLSearchParams(location.search).get('args') || '';
  compiled = compileProgram();
  let course;
  try {
    if (typeof createDrel !== 'function') throw new Error('drel.js could not be loaded');
    [course] = await Promise.all([loadCourse(), compiled]);
  } catch (e) {
    showMessage('The course could not be loaded: ' + e.message);
    return;
  }
  state.course = { title: course.title, scorm: course.scorm };
  if (course.title) document.title = course.title + ' - Drel';
  sample.bank = course.drive['Drel.txt'];
  sample.def = course.drive['ZT.def'];
  files.bank = { name: course.bankName, bytes: sample.bank };
  if (course.drive['DREL.def']) {
    files.def = { name: 'DREL.def', bytes: course.drive['DREL.def'], target: 'DREL.def' };
  }
  const platform = connectPlatform(window, drelEvents, course.scorm, showPlatformMessage);
  state.platform = platform && { version: platform.version, problems: platform.problems };
  startRun();
  canvas.focus();
}

main();
