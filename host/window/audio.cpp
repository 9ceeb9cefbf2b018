#include "host/window/audio.h"

#include "host/window/quiet_stderr.h"

namespace host {

WindowAudio::WindowAudio(int sample_rate) {
  // No sound card is no error: the window is silent then.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = sample_rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = nullptr;  // samples are queued
  // SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

WindowAudio::~WindowAudio() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowAudio::play(std::vector<int16_t>& samples) {
  if (device_ != 0 && !samples.empty()) {
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  }
  samples.clear();
}

int WindowAudio::queued() const {
  if (device_ == 0) return 0;
  return static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t));
}

}  // namespace host
