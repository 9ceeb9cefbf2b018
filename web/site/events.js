// What happens on the page, for the page's own modules and any module added beside them:
//   run      a run of the program began: { bankName, drive, args, review } (drive: the bank's
//            name on drive A:; review: a review paper)
//   screen   the drill's text screen changed: { screen } (a TextScreen of text_screen.js)
//   question the current question changed or its answer did: { number, lines, chosen }
//   marked   a paper was marked: { regulations, engineering, passed, questions: [{ number,
//            chosen, correct, right }] } (answers 1 to 4, 0 for none; correct null where the
//            screen does not show it)
//   prepare  a run is about to start: { history, pending } (record.js sets history to the
//            learner's record as JSON Lines, for the program's review picks, and pending to a
//            promise the run waits for while it reads the record)
//   record   the program recorded a marked paper: { line } (one line of the learner's record)
//   progress the program's drel --progress JSON with the review's picks: { progress }
//   recorded record.js kept that line in the browser: { line }
//   review   a review paper is asked for: { history } (the record as JSON Lines)
//   ended    the drill ended: { status, console, marked } (marked: the last "marked" detail of
//            the run, or null)
// Listen with drelEvents.addEventListener('marked', (e) => ... e.detail ...).
export const drelEvents = new EventTarget();

export function emit(name, detail) {
  drelEvents.dispatchEvent(new CustomEvent(name, { detail }));
}
