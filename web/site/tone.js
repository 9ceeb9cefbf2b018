// The buzzer's sound through Web Audio: the 2 kHz square tone of the 8253's default count, as
// long as the emulated program left the buzzer on. The audio context is made only when the
// program first sounds the buzzer (making one costs tens of milliseconds, and a running one keeps
// the browser's audio service busy), and it is suspended again once the tones are over.
// Browsers let a page sound only after a key or a tap on it; the program sounds after keys.

const TONE_HZ = 2000;
const VOLUME = 0.12;
// Tones queued further ahead than this are left out, so fast keys cannot pile sound up.
const BACKLOG_S = 0.1;
// How long the context stays running after the last tone.
const LINGER_MS = 1000;
// How many scheduled tones are remembered for the tests.
const REMEMBERED = 64;

export class Buzzer {
  constructor() {
    this.audio = null;
    this.freeAt = 0;  // when the tones already scheduled are over (audio time)
    this.sustained = null;
    this.idleTimer = 0;
    // { duration, start }: start is the audio time it was scheduled at, null when not played.
    this.scheduled = [];
  }

  // The context, made or woken; null where the browser has none.
  wake() {
    if (!this.audio) {
      if (typeof AudioContext !== 'function') return null;
      try {
        this.audio = new AudioContext();
      } catch (e) {
        return null;
      }
    }
    clearTimeout(this.idleTimer);
    if (this.audio.state === 'suspended') this.audio.resume().catch(() => {});
    return this.audio.state === 'closed' ? null : this.audio;
  }

  // Suspends the context once the last tone is over.
  rest() {
    clearTimeout(this.idleTimer);
    if (!this.audio || this.sustained) return;
    const left = Math.max(0, this.freeAt - this.audio.currentTime) * 1000;
    this.idleTimer = setTimeout(() => {
      if (!this.sustained && this.audio.state === 'running') this.audio.suspend().catch(() => {});
    }, left + LINGER_MS);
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
    if (seconds <= 0 || !this.wake()) return;
    const start = Math.max(this.audio.currentTime, this.freeAt);
    if (start - this.audio.currentTime <= BACKLOG_S) {
      this.oscillator(start).stop(start + seconds);
      this.freeAt = start + seconds;
      record.start = start;
    }
    this.rest();
  }

  // The buzzer stays on while the program waits: it sounds until end() is called.
  sustain() {
    if (this.sustained || !this.wake()) return;
    this.sustained = this.oscillator(Math.max(this.audio.currentTime, this.freeAt));
  }

  // Ends a sustained tone; false when there was none.
  end() {
    if (!this.sustained) return false;
    this.sustained.stop();
    this.sustained = null;
    this.freeAt = this.audio.currentTime;
    this.rest();
    return true;
  }
}
