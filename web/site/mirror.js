// The drill's screen in words, from its text screen (text_screen.js): a mirror in the page's
// accessibility tree (the current question, its lines and the chosen answer; after marking the
// counts, the verdict and each question right or wrong), announced through a status region as it
// changes; and the high-contrast view, the same text screen drawn as text in the page's own
// colours, where the marking is told by a sign beside each question (○ right, × wrong) and the
// correct box of a wrong answer by its shape (◆), not by colour alone.
import { t, onLanguageChange } from './i18n.js';
import { RED } from './text_screen.js';

const $ = (id) => document.getElementById(id);

export class Mirror {
  constructor() {
    this.screen = null;
    this.announced = '';
    this.highContrast = false;
    onLanguageChange(() => this.update(this.screen, true));
  }

  // A short text of what changed for the status region, spoken by screen readers.
  announcement(screen) {
    const parts = [];
    const current = screen.current();
    if (current) {
      const { chosen } = screen.answers(current);
      parts.push(t('sr.question', current.number) + '. ' + screen.questionLines().join(' ') +
        ' ' + t('sr.chosen', chosen || t('sr.none')));
    }
    const result = screen.result();
    if (result) {
      parts.push(t('sr.counts', result.regulations, result.engineering) + ' ' + result.verdict);
    }
    if (!current && !result) {
      const message = screen.bankMessage();
      if (message) parts.push(message);
    }
    return parts.join(' ');
  }

  update(screen, force = false) {
    if (!screen) return;
    this.screen = screen;
    this.fillMirror(screen);
    if (this.highContrast) this.drawView(screen);
    const text = this.announcement(screen);
    if (text !== this.announced || force) {
      this.announced = text;
      $('announce').textContent = text;
    }
  }

  fillMirror(screen) {
    const root = $('mirror');
    root.replaceChildren();
    const add = (tag, text, parent = root) => {
      const el = document.createElement(tag);
      el.textContent = text;
      parent.appendChild(el);
      return el;
    };
    const current = screen.current();
    if (!screen.sheetShown()) {
      // Not the answer sheet (a message of the bank loader, MS-DOS's screen): the text as it is.
      add('pre', screen.toString().trim());
      return;
    }
    if (current) {
      add('h3', t('sr.question', current.number));
      for (const line of screen.questionLines()) add('p', line);
      add('p', t('sr.chosen', screen.answers(current).chosen || t('sr.none')));
    }
    add('h3', t('sr.answers'));
    const list = add('ul', '');
    const result = screen.result();
    for (const entry of [...screen.entries].sort((x, y) => x.number - y.number)) {
      const a = screen.answers(entry);
      let text = t('sr.chosen', a.chosen || t('sr.none'));
      if (result) {
        text += ' ' + (a.wrong ? t('sr.wrong') + ', ' + t('sr.correctIs', a.correct)
          : t('sr.right'));
      }
      add('li', t('sr.row', entry.number, text), list);
    }
    if (result) {
      add('h3', t('sr.result'));
      add('p', t('sr.counts', result.regulations, result.engineering));
      add('p', result.verdict + ' ' + (result.passed ? t('sr.passed') : t('sr.failed')));
    }
  }

  setHighContrast(on) {
    this.highContrast = on;
    document.body.classList.toggle('high-contrast', on);
    if (on && this.screen) this.drawView(this.screen);
  }

  // The text screen as rows of cells; a two-cell character spans two columns.
  drawView(screen) {
    const view = $('contrast-view');
    const marked = screen.result() !== null;
    const current = screen.current();
    // The sign of each marked question, in the two cells after its boxes.
    const signs = new Map();
    if (marked) {
      for (const entry of screen.entries) {
        signs.set(entry.row * screen.columns + entry.end,
          screen.answers(entry).wrong ? '×' : '○');
      }
    }
    const rows = [];
    for (let row = 0; row < screen.rows; row++) {
      const div = document.createElement('div');
      div.className = 'cells';
      for (let col = 0; col < screen.columns; col++) {
        const i = row * screen.columns + col;
        let code = screen.chars[i];
        if (code === 0) continue;
        const span = document.createElement('span');
        const sign = signs.get(i);
        let wide = col + 1 < screen.columns && screen.chars[i + 1] === 0;
        if (sign) {
          span.textContent = sign;
          span.className = sign === '×' ? 'wrong' : 'right';
          wide = col + 1 < screen.columns;
        } else {
          const colour = screen.colour(row, col);
          if (code === 0x25a0 && colour === RED) code = 0x25c6;  // ◆: the answer of a wrong one
          span.textContent = String.fromCodePoint(code);
          const highlighted = current && row === current.row && col >= current.col &&
            col < current.end;
          span.className = 'c' + colour + (highlighted ? ' current' : '') +
            (screen.attrs[i] & 4 ? ' reversed' : '');
        }
        span.style.gridColumn = (col + 1) + ' / span ' + (wide ? 2 : 1);
        div.appendChild(span);
        if (wide) col++;
      }
      rows.push(div);
    }
    view.replaceChildren(...rows);
  }
}
