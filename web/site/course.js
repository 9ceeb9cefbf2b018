// The page as a packaged course (drel-bank package): launched with "?course" (the manifest's
// item parameters), or by a platform whose runtime it finds (one that drops the parameters), it
// runs the bank and definition files that the package holds, described by course.json beside
// the page, and offers no way to choose other files; the learning platform that launched it is
// told the results (platform.js).
import { findRuntime } from './platform.js';

// Whether this page was launched as a course.
export function inCourse(location, win = window) {
  return new URLSearchParams(location.search).has('course') || findRuntime(win, '1.2') !== null;
}

async function fetchBytes(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

// { title, scorm, bankName, drive: { 'Drel.txt': bytes, 'ZT.def': bytes, ... } } from the
// package; throws with the reason when the package is incomplete.
export async function loadCourse() {
  const response = await fetch('course.json');
  if (!response.ok) throw new Error('course.json: HTTP ' + response.status);
  const description = await response.json();
  const drive = {};
  const names = Object.keys(description.drive || {});
  if (!names.includes('Drel.txt')) throw new Error('course.json names no bank');
  // Only the drive's own names, and files inside the package.
  for (const name of names) {
    const path = String(description.drive[name]);
    if (!/^(Drel\.txt|ZT\.def|DREL\.def)$/.test(name) || !/^course\/[^/]+$/.test(path)) {
      throw new Error('course.json: unexpected file ' + name);
    }
    drive[name] = await fetchBytes(path);
  }
  return {
    title: String(description.title || ''),
    scorm: description.scorm === '2004' ? '2004' : '1.2',
    bankName: String(description.bankName || 'Drel.txt'),
    drive,
  };
}
