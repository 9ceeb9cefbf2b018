// The learner's record on the page: every paper the drill marks, as the same JSON Lines that
// drel keeps in a terminal (made by the same program, web/page_main.cpp), kept in IndexedDB;
// exported as a file and imported from one, so that a record moves between a phone and a
// desktop; a panel with the progress and its chart, and the review paper.
import { inCourse } from './course.js';
import { drelEvents, emit } from './events.js';
import { addPanel } from './panels.js';
import { t, onLanguageChange, formatNumber } from './i18n.js';

const DB_NAME = 'drel-record';
const STORE = 'papers';
const RECENT = 10;
const MISSED = 10;
const CHART_DAYS = 60;
// An imported file is read up to this size (10,000 papers are about 26 MB).
const IMPORT_LIMIT = 64 * 1024 * 1024;

// A line of the record as an object, or null when it is not one (a damaged line is skipped).
export function parseRecord(line) {
  let r;
  try {
    r = JSON.parse(line);
  } catch (e) {
    return null;
  }
  const count = (n) => Number.isInteger(n) && n >= 0 && n <= 12;
  if (!r || typeof r !== 'object' || typeof r.time !== 'string' ||
      Number.isNaN(Date.parse(r.time)) || !r.bank || typeof r.bank.path !== 'string' ||
      typeof r.paper !== 'string' || !Number.isInteger(r.mode) || !count(r.regulations) ||
      !count(r.engineering) || typeof r.passed !== 'boolean' || !Array.isArray(r.questions) ||
      r.questions.length !== 24) {
    return null;
  }
  for (let i = 0; i < 24; i++) {
    const q = r.questions[i];
    if (!q || q.number !== i + 1 || !Number.isInteger(q.chosen) || !Number.isInteger(q.correct)) {
      return null;
    }
  }
  return r;
}

// The record's store: each paper's marking under "paper time", so that a line imported twice
// is kept once.
function openRecord() {
  return new Promise((resolve, reject) => {
    if (!window.indexedDB) {
      reject(new Error('no IndexedDB'));
      return;
    }
    const open = indexedDB.open(DB_NAME, 1);
    open.onupgradeneeded = () => open.result.createObjectStore(STORE);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => resolve(open.result);
  });
}

function transaction(db, mode, action) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(STORE, mode);
    const result = action(tx.objectStore(STORE));
    tx.oncomplete = () => resolve(result && 'result' in result ? result.result : undefined);
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

const keyOf = (r) => r.paper + ' ' + r.time;

// Every kept line, oldest first.
async function allLines(db) {
  const lines = await transaction(db, 'readonly', (s) => s.getAll());
  return lines.map((line) => ({ line, record: parseRecord(line) }))
    .filter((e) => e.record)
    .sort((a, b) => Date.parse(a.record.time) - Date.parse(b.record.time));
}

// What drel --progress prints, from the records (oldest first): each paper counts once, at its
// first marking.
export function progressOf(records) {
  const recent = records.slice(-RECENT).reverse();
  const seen = new Set();
  const days = new Map();
  const missed = new Map();
  let papers = 0;
  let passed = 0;
  for (const r of records) {
    const id = r.bank.path + '\n' + r.paper;
    if (seen.has(id)) continue;
    seen.add(id);
    papers++;
    if (r.passed) passed++;
    const date = r.time.slice(0, 10);
    const day = days.get(date) || { date, papers: 0, passed: 0, regulations: 0, engineering: 0 };
    day.papers++;
    if (r.passed) day.passed++;
    day.regulations += r.regulations;
    day.engineering += r.engineering;
    days.set(date, day);
    for (const q of r.questions) {
      if (!Number.isInteger(q.variant)) continue;
      const key = q.number + '/' + q.variant;
      const m = missed.get(key) || { question: q.number, variant: q.variant, missed: 0, seen: 0 };
      m.seen++;
      if (!q.right || q.revealed) m.missed++;
      missed.set(key, m);
    }
  }
  const byDay = [...days.values()].sort((a, b) => (a.date < b.date ? -1 : 1));
  const most = [...missed.values()].filter((m) => m.missed > 0)
    .sort((a, b) => b.missed - a.missed || b.missed / b.seen - a.missed / a.seen)
    .slice(0, MISSED);
  return { recent, papers, passed, days: byDay, missed: most };
}

const SVG = 'http://www.w3.org/2000/svg';

function svgElement(name, attributes) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  return e;
}

// The pass rate and both subjects' accuracy a day, as three rows of bars.
function drawChart(svg, days) {
  svg.replaceChildren();
  const shown = days.slice(-CHART_DAYS);
  const series = [
    ['record.passRate', 'chart-pass', (d) => d.passed / d.papers],
    ['record.regulations', 'chart-regulations', (d) => d.regulations / (12 * d.papers)],
    ['record.engineering', 'chart-engineering', (d) => d.engineering / (12 * d.papers)],
  ];
  const width = 100 + 8 * Math.max(shown.length, 1);
  svg.setAttribute('viewBox', `0 0 ${width} ${series.length * 40}`);
  series.forEach(([label, cls, value], row) => {
    const y = row * 40;
    const text = svgElement('text', { x: 0, y: y + 24, class: 'chart-label' });
    text.textContent = t(label);
    svg.appendChild(text);
    shown.forEach((day, i) => {
      const h = Math.max(1, Math.round(value(day) * 30));
      const bar = svgElement('rect', { x: 100 + 8 * i, y: y + 32 - h, width: 6, height: h,
        class: cls });
      const title = svgElement('title', {});
      title.textContent = day.date + ': ' + formatNumber(Math.round(value(day) * 100)) + '%';
      bar.appendChild(title);
      svg.appendChild(bar);
    });
  });
  const last = shown[shown.length - 1];
  svg.setAttribute('aria-label', last
    ? t('record.chartLabel', shown[0].date, last.date,
      Math.round(100 * last.passed / last.papers),
      Math.round(100 * last.regulations / (12 * last.papers)),
      Math.round(100 * last.engineering / (12 * last.papers)))
    : t('record.none'));
}

function cell(row, text) {
  const td = document.createElement('td');
  td.textContent = text;
  row.appendChild(td);
}

function button(key, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.dataset.i18n = key;
  b.textContent = t(key);
  b.addEventListener('click', action);
  return b;
}

class RecordPanel {
  constructor() {
    this.db = null;
    this.entries = [];
    this.bankName = 'Drel.txt';
    const section = addPanel('record', { headingKey: 'record.heading' });
    this.summary = document.createElement('p');
    this.summary.id = 'record-summary';
    this.chart = svgElement('svg', { id: 'record-chart', role: 'img', class: 'record-chart' });
    this.recent = document.createElement('table');
    this.recent.id = 'record-recent';
    this.missedHeading = document.createElement('h3');
    this.missedHeading.dataset.i18n = 'record.missed';
    this.missed = document.createElement('ol');
    this.missed.id = 'record-missed';
    this.reviewHeading = document.createElement('h3');
    this.reviewHeading.dataset.i18n = 'record.picks';
    this.reviewHeading.hidden = true;
    this.picks = document.createElement('ol');
    this.picks.id = 'record-picks';
    this.picks.className = 'record-picks';
    this.message = document.createElement('p');
    this.message.id = 'record-message';
    this.message.setAttribute('role', 'status');
    const actions = document.createElement('div');
    actions.className = 'record-actions';
    this.file = document.createElement('input');
    this.file.type = 'file';
    this.file.accept = '.jsonl,application/jsonl,application/x-ndjson,text/plain';
    this.file.hidden = true;
    this.file.id = 'record-file';
    this.file.addEventListener('change', () => this.importFile(this.file.files[0]));
    actions.append(
      button('record.review', () => this.review()),
      button('record.export', () => this.exportFile()),
      button('record.import', () => this.file.click()),
      this.file);
    section.append(this.summary, this.chart, this.recent, this.missedHeading, this.missed,
      this.reviewHeading, this.picks, actions, this.message);
    this.review_ = null;
    onLanguageChange(() => {
      this.show();
      this.showReview(this.review_ ? { review: { questions: this.review_ } } : null);
    });
    drelEvents.addEventListener('run', (e) => { this.bankName = e.detail.drive || 'Drel.txt'; });
    drelEvents.addEventListener('record', (e) => this.add(e.detail.line));
    drelEvents.addEventListener('prepare', (e) => {
      if (e.detail.history !== null) return;
      e.detail.pending = this.ready.then(() => {
        if (this.entries.length) e.detail.history = this.text();
      });
    });
    drelEvents.addEventListener('progress', (e) => this.showReview(e.detail.progress));
    this.ready = openRecord().then((db) => {
      this.db = db;
      return this.reload();
    }).catch((e) => this.say(t('record.noStore', e.message || e)));
  }

  say(text) {
    this.message.textContent = text;
  }

  async reload() {
    if (this.db) this.entries = await allLines(this.db);
    this.show();
  }

  // A line the program just recorded: kept under the bank's name on the page.
  async add(line) {
    const r = parseRecord(line);
    if (!r) return;
    r.bank.path = r.bank.path.replace(/^\/drel\//, '');
    const kept = JSON.stringify(r);
    this.entries.push({ line: kept, record: r });
    this.show();
    await this.ready;
    if (!this.db) return;
    try {
      await transaction(this.db, 'readwrite', (s) => s.put(kept, keyOf(r)));
      emit('recorded', { line: kept });
    } catch (e) {
      this.say(t('record.notKept', e.message || e));
    }
  }

  show() {
    const records = this.entries.map((e) => e.record);
    const p = progressOf(records);
    this.summary.textContent = p.papers
      ? t('record.summary', p.papers, p.passed, Math.round((100 * p.passed) / p.papers))
      : t('record.none');
    drawChart(this.chart, p.days);
    this.recent.replaceChildren();
    if (p.recent.length) {
      const head = this.recent.createTHead().insertRow();
      for (const key of ['record.date', 'record.bank', 'record.mode', 'record.regulations',
        'record.engineering', 'record.verdict']) {
        const th = document.createElement('th');
        th.scope = 'col';
        th.textContent = t(key);
        head.appendChild(th);
      }
      const body = this.recent.createTBody();
      for (const r of p.recent) {
        const row = body.insertRow();
        cell(row, r.time.slice(0, 10) + ' ' + r.time.slice(11, 16));
        cell(row, r.bank.title || r.bank.path);
        cell(row, (r.mode === 0 ? t('record.examination') : t('record.practice', r.mode)) +
          (r.review ? t('record.isReview') : ''));
        cell(row, r.regulations + '/12');
        cell(row, r.engineering + '/12');
        cell(row, r.passed ? t('record.passed') : t('record.failed'));
      }
    }
    this.missedHeading.textContent = t('record.missed');
    this.missedHeading.hidden = p.missed.length === 0;
    this.missed.replaceChildren(...p.missed.map((m) => {
      const li = document.createElement('li');
      li.textContent = t('record.missedItem', m.question, m.variant, m.missed, m.seen);
      return li;
    }));
  }

  // What a review paper would give now, as the program computed it (FSRS, drel --progress).
  showReview(progress) {
    this.review_ = progress && progress.review ? progress.review.questions : null;
    this.reviewHeading.textContent = t('record.picks');
    this.reviewHeading.hidden = !this.review_;
    this.picks.replaceChildren(...(this.review_ || []).map((q) => {
      const li = document.createElement('li');
      li.textContent = q.recall === null
        ? t('record.pickNew', q.question, q.variant)
        : t('record.pick', q.question, q.variant, Math.round(q.recall * 100));
      return li;
    }));
  }

  text() {
    return this.entries.map((e) => e.line + '\n').join('');
  }

  exportFile() {
    const blob = new Blob([this.text()], { type: 'application/jsonl' });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'drel-history.jsonl';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // Lines of another device's record (or drel's history file) added to this one; a line that is
  // kept already is kept once, a damaged line is skipped and counted.
  async importFile(file) {
    this.file.value = '';
    if (!file) return;
    if (file.size > IMPORT_LIMIT) {
      this.say(t('record.importTooLarge', file.name));
      return;
    }
    const text = await file.text();
    const known = new Set(this.entries.map((e) => keyOf(e.record)));
    const added = [];
    let damaged = 0;
    for (const line of text.split('\n')) {
      if (!line.trim()) continue;
      const r = parseRecord(line);
      if (!r) {
        damaged++;
        continue;
      }
      if (known.has(keyOf(r))) continue;
      known.add(keyOf(r));
      added.push({ line: JSON.stringify(r), record: r });
    }
    if (this.db && added.length) {
      try {
        await transaction(this.db, 'readwrite', (s) => {
          for (const e of added) s.put(e.line, keyOf(e.record));
        });
      } catch (e) {
        this.say(t('record.notKept', e.message || e));
        return;
      }
    }
    this.entries.push(...added);
    this.entries.sort((a, b) => Date.parse(a.record.time) - Date.parse(b.record.time));
    this.show();
    this.say(t('record.imported', added.length, damaged));
  }

  // The review paper of the bank in use, composed by the program from this record.
  review() {
    emit('review', { history: this.text() });
  }
}

// A packaged course keeps no record of its own: the learning platform that launched it keeps the
// results, and the course offers no files to import or review papers of another composition.
export const recordPanel = inCourse(location) ? null : new RecordPanel();
