// The place for the page's panels (under the drill): each module that shows something of its own
// (a result, a record, a report) adds one section with a heading.
import { t } from './i18n.js';

// A new panel: a <section> with an <h2> (its text the message `headingKey` of i18n.js, or
// `heading` as given) added to the panels' place; returns the section to fill.
export function addPanel(id, { headingKey = null, heading = '' } = {}) {
  const section = document.createElement('section');
  section.id = id;
  section.className = 'panel';
  const h2 = document.createElement('h2');
  h2.id = id + '-heading';
  if (headingKey) {
    h2.dataset.i18n = headingKey;
    h2.textContent = t(headingKey);
  } else {
    h2.textContent = heading;
  }
  section.setAttribute('aria-labelledby', h2.id);
  section.appendChild(h2);
  document.getElementById('panels').appendChild(section);
  return section;
}
