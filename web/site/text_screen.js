// The drill's text screen as the program wrote it (the cells of the text layer that the page's
// drel hands over): its rows as text, and the drill's own layout read from it: the answer grid's
// entries ("問 1. □□□□"), the highlighted (current) question, the labels of the function keys on
// the bottom row, the counts and the verdict. The page's text mirror, its taps on the screen and
// its "marked" event all come from here, never from the pixels.

// Colour codes of the attribute byte (bits 5 to 7).
export const RED = 2;
export const YELLOW = 6;

const BOX_EMPTY = 0x25a1;  // □
const BOX_FILLED = 0x25a0;  // ■
const QUESTION = 0x554f;  // 問

// The function keys by the label the drill gives them.
const KEY_LABELS = {
  '採点': 'f1', 'Help': 'f2', '試験': 'f6', '練習': 'f7', '↓': 'f8', '再挑戦': 'f9', '終了': 'f10',
};

export class TextScreen {
  constructor(chars, attrs, columns, rows) {
    this.chars = chars;
    this.attrs = attrs;
    this.columns = columns;
    this.rows = rows;
    this.lines = [];
    for (let row = 0; row < rows; row++) this.lines.push(this.text(row, 0, columns).trimEnd());
    this.entries = this.findEntries();
    this.keys = this.findKeys();
  }

  char(row, col) {
    return this.chars[row * this.columns + col];
  }

  colour(row, col) {
    return this.attrs[row * this.columns + col] >> 5;
  }

  // Columns col to end - 1 of a row as text: a two-cell character once.
  text(row, col, end) {
    let s = '';
    for (let c = col; c < end; c++) {
      const code = this.char(row, c);
      if (code !== 0) s += String.fromCodePoint(code);
    }
    return s;
  }

  // The whole screen as `--dump` shows it, without trailing blanks.
  toString() {
    return this.lines.join('\n');
  }

  // The answer grid: every "問NN. " followed by four boxes, with where each box is.
  findEntries() {
    const entries = [];
    for (let row = 0; row < this.rows; row++) {
      for (let col = 0; col + 14 <= this.columns; col++) {
        if (this.char(row, col) !== QUESTION) continue;
        const number = Number(this.text(row, col + 2, col + 4).trim());
        if (!(number >= 1) || this.char(row, col + 4) !== 0x2e) continue;
        const boxes = [];
        for (let a = 0; a < 4; a++) {
          const c = col + 6 + 2 * a;
          const code = this.char(row, c);
          if (code !== BOX_EMPTY && code !== BOX_FILLED) break;
          boxes.push({ col: c, filled: code === BOX_FILLED, colour: this.colour(row, c) });
        }
        if (boxes.length !== 4) continue;
        entries.push({ number, row, col, end: col + 14, boxes, colour: this.colour(row, col) });
        col += 13;
      }
    }
    return entries;
  }

  // The labels of the bottom rows that name a key: { key, row, col, end, label }.
  findKeys() {
    const keys = [];
    for (let row = this.rows - 2; row < this.rows; row++) {
      let col = 0;
      while (col < this.columns) {
        if (this.char(row, col) === 0x20 || this.char(row, col) === 0) {
          col++;
          continue;
        }
        let end = col;
        while (end < this.columns && this.char(row, end) !== 0x20) end++;
        const label = this.text(row, col, end);
        if (KEY_LABELS[label]) keys.push({ key: KEY_LABELS[label], row, col, end, label });
        col = end;
      }
    }
    return keys;
  }

  // The question the drill highlights (its entry in yellow), or null.
  current() {
    return this.entries.find((e) => e.colour === YELLOW) || null;
  }

  // The bank loader's message ("Drel> ..." on the first row), or null.
  bankMessage() {
    if (!this.lines[0].startsWith('Drel> ')) return null;
    return this.lines.filter((l) => l.trim()).map((l) => l.trim()).join(' ');
  }

  // The answer sheet is up.
  sheetShown() {
    return this.entries.length >= 24;
  }

  // The counts and the verdict after marking, or null before.
  result() {
    let regulations = null;
    let engineering = null;
    let verdict = null;
    for (const line of this.lines) {
      const r = /法規正解数:\s*(\d+)\s*問/.exec(line);
      if (r) regulations = Number(r[1]);
      const e = /工学正解数:\s*(\d+)\s*問/.exec(line);
      if (e) engineering = Number(e[1]);
      if (line.includes('合格です。')) verdict = line.trim();
    }
    if (verdict === null || regulations === null || engineering === null) return null;
    return { regulations, engineering, passed: !verdict.includes('不合格'), verdict };
  }

  // An entry's answers: the chosen one and, where the screen shows it, the correct one (a box
  // in red is the correct answer of a wrong one).
  answers(entry) {
    let red = 0;
    let filled = 0;
    entry.boxes.forEach((b, i) => {
      if (!b.filled) return;
      if (b.colour === RED) red = i + 1; else filled = i + 1;
    });
    return { chosen: filled, correct: red || filled || null, wrong: red !== 0 };
  }

  // The question area's text: its label row and its lines.
  questionLines() {
    const area = [];
    for (let row = 3; row < Math.min(this.rows - 2, 22); row++) {
      const line = this.text(row, 0, 44).replace(/[│┃║|]/g, ' ').replace(/\s+/g, ' ').trim();
      if (line) area.push(line);
    }
    return area;
  }

  // The entry or key label at a cell, or null.
  at(row, col) {
    for (const key of this.keys) {
      if (row === key.row && col >= key.col - 1 && col <= key.end) return { key: key.key };
    }
    for (const entry of this.entries) {
      if (row !== entry.row || col < entry.col || col >= entry.end) continue;
      const box = entry.boxes.findIndex((b) => col >= b.col && col < b.col + 2);
      return { entry, answer: box + 1 };
    }
    return null;
  }

  // The keys that do what a tap at a cell asks: move to a question (the shorter way round) and
  // choose an answer there (tapping the chosen one takes it back), or press a labelled key.
  tapKeys(row, col) {
    const hit = this.at(row, col);
    if (!hit) return [];
    if (hit.key) return ['name:' + hit.key];
    const current = this.current();
    if (!current) return [];
    const count = Math.max(24, this.entries.length);
    const ahead = (hit.entry.number - current.number + count) % count;
    const moves = ahead <= count / 2 ? Array(ahead).fill('name:down')
      : Array(count - ahead).fill('name:up');
    if (hit.answer === 0) return moves;
    const chosen = moves.length === 0 ? this.answers(current).chosen
      : this.answers(hit.entry).chosen;
    return moves.concat(['char:' + (chosen === hit.answer ? 0 : hit.answer)]);
  }
}
