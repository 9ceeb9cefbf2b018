// The page reporting to a learning platform, when a course package's page is launched by one:
// the platform's runtime (SCORM 1.2's `API`, SCORM 2004's `API_1484_11`) found in a parent or
// opener window as the standards say, initialized, told the lesson is under way, and at every
// marked paper the score, the verdict and one interaction per question; committed each time,
// and terminated when the drill ends or the page is left. What the page tells it comes from the
// drill's "question", "marked" and "ended" events (events.js), which read the text screen: an
// interaction's latency is how long its question was the current one on the screen since the
// run began or the paper was last marked.
//
// A runtime that refuses a value, answers with an error or throws is reported on the page
// (`report`), never thrown: the drill goes on either way.

import { t } from './i18n.js';

const QUESTIONS = 24;
// How far up a chain of windows a runtime is looked for (SCORM 2004's recommended bound).
const MAX_WINDOWS = 500;

// The runtime's name in a window, or null; a window of another origin hides it.
function runtimeIn(win, name) {
  try {
    const api = win[name];
    return api && typeof api === 'object' ? api : null;
  } catch (e) {
    return null;
  }
}

function searchUp(start, name) {
  let win = start;
  for (let i = 0; win && i < MAX_WINDOWS; i++) {
    const api = runtimeIn(win, name);
    if (api) return api;
    let parent = null;
    try {
      parent = win.parent;
    } catch (e) {
      return null;
    }
    if (!parent || parent === win) break;
    win = parent;
  }
  return null;
}

function openerOf(win) {
  try {
    return win.opener || null;
  } catch (e) {
    return null;
  }
}

// The runtime of a standard: this window and its parents, then the window that opened the
// topmost one and its parents.
function findNamed(win, name) {
  let api = searchUp(win, name);
  if (api) return api;
  let top = null;
  try {
    top = win.top;
  } catch (e) {
    top = null;
  }
  for (const opener of [openerOf(win), top && openerOf(top)]) {
    if (opener && (api = searchUp(opener, name))) return api;
  }
  return null;
}

// { version: '1.2' | '2004', api } for the runtime found, the package's own standard first;
// null without a platform.
export function findRuntime(win, preferred) {
  const order = preferred === '2004' ? ['2004', '1.2'] : ['1.2', '2004'];
  for (const version of order) {
    const api = findNamed(win, version === '2004' ? 'API_1484_11' : 'API');
    if (api) return { version, api };
  }
  return null;
}

function two(n) {
  return String(n).padStart(2, '0');
}

// Elapsed milliseconds as each standard writes a time span.
function span12(ms) {
  const hundredths = Math.floor(ms / 10);
  const seconds = Math.floor(hundredths / 100);
  const h = Math.floor(seconds / 3600);
  return String(Math.min(h, 9999)).padStart(4, '0') + ':' + two(Math.floor(seconds / 60) % 60) +
    ':' + two(seconds % 60) + '.' + two(hundredths % 100);
}

function span2004(ms) {
  return 'PT' + (Math.floor(ms / 10) / 100).toFixed(2) + 'S';
}

// The local time of day (1.2) and the local date and time (2004).
function time12(date) {
  return two(date.getHours()) + ':' + two(date.getMinutes()) + ':' + two(date.getSeconds());
}

function timestamp2004(date) {
  return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) + 'T' +
    time12(date);
}

// The names of each standard's data model elements and its methods.
const MODELS = {
  '1.2': {
    initialize: 'LMSInitialize', terminate: 'LMSFinish', getValue: 'LMSGetValue',
    setValue: 'LMSSetValue', commit: 'LMSCommit', lastError: 'LMSGetLastError',
    errorString: 'LMSGetErrorString',
    status: 'cmi.core.lesson_status', raw: 'cmi.core.score.raw', min: 'cmi.core.score.min',
    max: 'cmi.core.score.max', sessionTime: 'cmi.core.session_time', exit: 'cmi.core.exit',
    learnerResponse: 'student_response', wrong: 'wrong', span: span12,
  },
  '2004': {
    initialize: 'Initialize', terminate: 'Terminate', getValue: 'GetValue', setValue: 'SetValue',
    commit: 'Commit', lastError: 'GetLastError', errorString: 'GetErrorString',
    status: 'cmi.completion_status', raw: 'cmi.score.raw', min: 'cmi.score.min',
    max: 'cmi.score.max', sessionTime: 'cmi.session_time', exit: 'cmi.exit',
    learnerResponse: 'learner_response', wrong: 'incorrect', span: span2004,
  },
};

export class Platform {
  // `report(text)` shows a problem with the platform on the page.
  constructor(runtime, report) {
    this.version = runtime.version;
    this.api = runtime.api;
    this.model = MODELS[runtime.version];
    this.report = report;
    this.started = false;
    this.finished = false;
    this.startedAt = Date.now();
    this.problems = [];
    this.onScreen = new Map();  // question number: milliseconds it was the current one
    this.current = null;
    this.currentSince = 0;
  }

  // The current question on the screen is `number` from now on (null: none).
  showing(number, now = Date.now()) {
    if (this.current !== null) {
      this.onScreen.set(this.current, (this.onScreen.get(this.current) || 0) +
        Math.max(0, now - this.currentSince));
    }
    this.current = number;
    this.currentSince = now;
  }

  // The platform's answer to a call, or null when it threw; "false" and an error code are
  // reported with the platform's own words.
  call(method, args, what) {
    let result;
    try {
      const fn = this.api[method];
      if (typeof fn !== 'function') throw new Error(method + ' is missing');
      result = fn.apply(this.api, args);
    } catch (e) {
      this.problem(what + ': ' + (e && e.message ? e.message : String(e)));
      return null;
    }
    const refused = result === false || result === 'false';
    const code = this.errorCode();
    if (refused || (code !== 0 && method !== this.model.getValue)) {
      this.problem(what + ': ' + (code ? 'error ' + code + ' ' + this.errorText(code) : 'refused'));
      return refused ? null : result;
    }
    return result;
  }

  errorCode() {
    try {
      return parseInt(this.api[this.model.lastError](), 10) || 0;
    } catch (e) {
      return 0;
    }
  }

  errorText(code) {
    try {
      const text = this.api[this.model.errorString](String(code));
      return text ? '(' + text + ')' : '';
    } catch (e) {
      return '';
    }
  }

  problem(text) {
    this.problems.push(text);
    this.report(t('platform.refused', text));
  }

  set(element, value) {
    return this.call(this.model.setValue, [element, String(value)], element + ' = ' + value) !== null;
  }

  get(element) {
    const value = this.call(this.model.getValue, [element], 'reading ' + element);
    return value === null || value === undefined ? '' : String(value);
  }

  // Initializes the session and marks the lesson as begun unless it is already finished.
  start() {
    if (this.call(this.model.initialize, [''], 'starting the session') === null) return false;
    this.started = true;
    const status = this.get(this.model.status);
    const untouched = this.version === '1.2' ? ['', 'not attempted'] : ['', 'unknown', 'not attempted'];
    if (untouched.includes(status)) this.set(this.model.status, 'incomplete');
    this.commit();
    return true;
  }

  commit() {
    this.call(this.model.commit, [''], 'saving');
  }

  // A marked paper: { regulations, engineering, passed, questions: [{ number, chosen, correct,
  // right }] }, answers 1 to 4 and 0 for none, correct null where the screen does not show it.
  marked(paper) {
    if (!this.started) return;
    if (this.finished) {
      // "Start again" after the end: the platform's session is over.
      this.report(t('platform.ended'));
      return;
    }
    const m = this.model;
    const score = paper.regulations + paper.engineering;
    this.set(m.min, 0);
    this.set(m.max, QUESTIONS);
    this.set(m.raw, score);
    const verdict = paper.passed ? 'passed' : 'failed';
    if (this.version === '1.2') {
      this.set(m.status, verdict);
    } else {
      this.set('cmi.score.scaled', Math.round((score / QUESTIONS) * 10000) / 10000);
      this.set('cmi.success_status', verdict);
      this.set(m.status, 'completed');
    }
    const now = new Date();
    this.showing(this.current, now.getTime());
    const first = parseInt(this.get('cmi.interactions._count'), 10) || 0;
    const questions = paper.questions.slice().sort((x, y) => x.number - y.number);
    questions.forEach((q, i) => this.interaction(first + i, q, now, this.onScreen.get(q.number)));
    this.onScreen.clear();
    this.commit();
  }

  // `shownMs`: how long the question was on the screen, undefined when it was not shown.
  interaction(n, q, now, shownMs) {
    const p = 'cmi.interactions.' + n + '.';
    this.set(p + 'id', 'question_' + two(q.number));
    this.set(p + 'type', 'choice');
    if (this.version === '1.2') {
      this.set(p + 'time', time12(now));
    } else {
      this.set(p + 'timestamp', timestamp2004(now));
      this.set(p + 'description', 'Question ' + q.number);
    }
    // No answer is an empty response; a variant without a correct answer has no pattern.
    if (q.correct) this.set(p + 'correct_responses.0.pattern', q.correct);
    if (q.chosen) this.set(p + this.model.learnerResponse, q.chosen);
    this.set(p + 'result', q.right ? 'correct' : this.model.wrong);
    if (shownMs !== undefined) this.set(p + 'latency', this.model.span(shownMs));
  }

  // The session ends: its time, a normal exit, the last commit.
  finish() {
    if (!this.started || this.finished) return;
    this.finished = true;
    this.set(this.model.sessionTime, this.model.span(Date.now() - this.startedAt));
    this.set(this.model.exit, this.version === '1.2' ? '' : 'normal');
    this.commit();
    this.call(this.model.terminate, [''], 'ending the session');
  }
}

// Connects the page to its platform, if there is one: reports every "marked" event and finishes
// at "ended" or when the page goes. Returns the Platform, or null without one.
export function connectPlatform(win, events, preferred, report) {
  const runtime = findRuntime(win, preferred);
  if (!runtime) return null;
  const platform = new Platform(runtime, report);
  if (!platform.start()) return platform;
  events.addEventListener('run', () => {
    platform.onScreen.clear();
    platform.showing(null);
  });
  events.addEventListener('question', (e) => {
    if (e.detail.number !== platform.current) platform.showing(e.detail.number);
  });
  events.addEventListener('marked', (e) => platform.marked(e.detail));
  events.addEventListener('ended', () => platform.finish());
  win.addEventListener('pagehide', () => platform.finish());
  win.addEventListener('beforeunload', () => platform.finish());
  return platform;
}
