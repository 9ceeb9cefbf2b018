// The buzzer's sound through Web Audio: the 2 kHz square tone of the 8253's default count, as
// long as the emulated program left the buzzer on. Browsers let a page sound only after a key or
// a tap on it: start() is called from those.

const TONE_HZ = 2000;
const VOLUME = 0.12;
// Tones queued further ahead than this are left out, so fast keys cannot pile sound up.
const BACKLOG_S = 0.1;
// How many scheduled tones are remembered for the tests.
const REMEMBERED = 64;

export class Buzzer {
  constructor() {
    this.audio = null;
    this.freeAt = 0;  // when the tones already scheduled are over (audio time)
    this.sustained = null;
    // { duration, start }: start is the audio time it was scheduled at, null when not played.
    this.scheduled = [];
  }

  start() {
    if (this.audio || typeof AudioContext !== 'function') return;
    this.audio = new AudioContext();
    if (this.audio.state === 'suspended') this.audio.resume();
  }

  running() {
    return this.audio !== null && this.audio.state === 'running';
  }

  oscillator(start) {
    const osc = this.audio.createOscillator();
    osc.type = 'square';
    osc.frequency.value = TONE_HZ;
    const gain = this.audio.createGain();
    gain.gain.value = VOLUME;
    osc.connect(gain).connect(this.audio.destination);
    osc.start(start);
    return osc;
  }

  // A tone of the emulated length, after the ones still sounding.
  play(seconds) {
    const record = { duration: seconds, start: null };
    this.scheduled.push(record);
    if (this.scheduled.length > REMEMBERED) this.scheduled.shift();
    if (!this.running() || seconds <= 0) return;
    const start = Math.max(this.audio.currentTime, this.freeAt);
    if (start - this.audio.currentTime > BACKLOG_S) return;
    this.oscillator(start).stop(start + seconds);
    this.freeAt = start + seconds;
    record.start = start;
  }

  // The buzzer stays on while the program waits: it sounds until end() is called.
  sustain() {
    if (this.sustained || !this.running()) return;
    this.sustained = this.oscillator(Math.max(this.audio.currentTime, this.freeAt));
  }

  // Ends a sustained tone; false when there was none.
  end() {
    if (!this.sustained) return false;
    this.sustained.stop();
    this.sustained = null;
    this.freeAt = this.audio.currentTime;
    return true;
  }
}
