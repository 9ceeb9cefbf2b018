// The speaker: queued samples played through SDL audio. Without an audio device the window
// still runs, silent.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace host {

class WindowAudio {
 public:
  // Opens the default output device for mono 16-bit samples at `sample_rate`.
  explicit WindowAudio(int sample_rate);
  ~WindowAudio();
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

  bool open() const { return device_ != 0; }
  // Plays the samples after those already queued; `samples` is emptied.
  void play(std::vector<int16_t>& samples);
  // Samples queued and not played yet.
  int queued() const;

 private:
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace host
