// Runs the C++ FSRS module's table (the program named on the command line) and ts-fsrs on the
// same review sequences, and requires stability, difficulty and recall to agree within 1e-6,
// relative to the value (stability is in days, up to 36500). ts-fsrs rounds each intermediate
// result to 8 decimals, so over ten reviews the two drift apart by a few parts in a billion.
// Prints the table it compared and the largest difference.
'use strict';
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const fs = require('node:fs');
const { createRequire } = require('node:module');

const web = path.join(__dirname, '..', '..', 'web');
const { FSRSAlgorithm, generatorParameters, default_w } =
  createRequire(path.join(web, 'package.json'))('ts-fsrs');

const sequencesFile = path.join(__dirname, 'fsrs_sequences.json');
const sequences = JSON.parse(fs.readFileSync(sequencesFile, 'utf8'));
const ours = JSON.parse(execFileSync(process.argv[2], [sequencesFile], { encoding: 'utf8' }));
const algorithm = new FSRSAlgorithm(generatorParameters({ enable_fuzz: false }));
const tolerance = 1e-6;

let passed = 0;
let failed = 0;
let largest = 0;
const check = (what, a, b) => {
  const difference = Math.abs(a - b) / Math.max(1, Math.abs(b));
  largest = Math.max(largest, difference);
  if (difference <= tolerance) {
    ++passed;
  } else {
    ++failed;
    console.log(`MISMATCH ${what}: drel ${a}, ts-fsrs ${b}`);
  }
};

if (algorithm.parameters.w.some((v, i) => Math.abs(v - default_w[i]) > 0)) {
  console.log('ts-fsrs changed its default weights when preparing them');
  ++failed;
}
const row = (cells) => `| ${cells.join(' | ')} |`;
console.log(row(['sequence', 'review (days, rating)', 'stability', 'difficulty', 'recall after (days: recall)']));
console.log(row(['---', '---', '---:', '---:', '---']));
sequences.forEach((sequence, n) => {
  const mine = ours[n];
  let state = null;
  sequence.reviews.forEach(([days, rating], i) => {
    state = algorithm.next_state(state, days, rating);
    check(`${sequence.name} #${i + 1} stability`, mine.steps[i].stability, state.stability);
    check(`${sequence.name} #${i + 1} difficulty`, mine.steps[i].difficulty, state.difficulty);
    const last = i === sequence.reviews.length - 1;
    const recall = last
      ? sequence.recall_after.map((t, k) => {
        const r = algorithm.forgetting_curve(t, state.stability);
        check(`${sequence.name} recall after ${t}`, mine.recall[k], r);
        return `${t}: ${r.toFixed(6)}`;
      }).join(', ')
      : '';
    console.log(row([i === 0 ? sequence.name : '', `${days}, ${rating}`,
      state.stability.toFixed(6), state.difficulty.toFixed(6), recall]));
  });
});
console.log(`largest relative difference: ${largest.toExponential(2)}`);
console.log(`fsrs: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
