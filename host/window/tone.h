// The buzzer's sound: on/off events at emulated times become a square wave of the buzzer's
// default tone, as many samples as the emulated time it sounded.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

class BuzzerTone {
 public:
  static constexpr int kSampleRate = 48000;
  // 8253 counter 1 at its default count: about 2 kHz.
  static constexpr int kFrequency = 2000;
  static constexpr int16_t kAmplitude = 6000;
  // A tone that the program left on for longer is cut here (ten seconds).
  static constexpr uint64_t kLongestTone = 10u * kSampleRate;

  // The buzzer went on or off at an emulated time; the samples of a tone that ended are added
  // to `out`.
  void on(uint64_t emulated_ns);
  void off(uint64_t emulated_ns, std::vector<int16_t>& out);
  // While the program waits with the buzzer on, the sound goes on in real time: adds `count`
  // more samples of the tone, counted against its emulated length when it ends.
  void sustain(int count, std::vector<int16_t>& out);
  bool sounding() const { return sounding_; }

 private:
  void emit(uint64_t count, std::vector<int16_t>& out);

  bool sounding_ = false;
  uint64_t start_ns_ = 0;
  uint64_t emitted_ = 0;  // samples of the current tone so far
  uint32_t phase_ = 0;    // samples into the current period, times kFrequency
};

}  // namespace host
