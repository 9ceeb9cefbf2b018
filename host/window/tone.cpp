/*
 * Turns the time between on and off into square-wave samples; `emitted_` counts those that sustain
 * has already given out, so off adds only the remainder.
 */
#include "host/window/tone.h"

namespace host {

void BuzzerTone::on(uint64_t emulated_ns) {
  if (sounding_) return;
  sounding_ = true;
  start_ns_ = emulated_ns;
  emitted_ = 0;
  phase_ = 0;
}

void BuzzerTone::off(uint64_t emulated_ns, std::vector<int16_t>& out) {
  if (!sounding_) return;
  sounding_ = false;
  const uint64_t length_ns = emulated_ns > start_ns_ ? emulated_ns - start_ns_ : 0;
  // 1,500,000 ns is 1500 µs, which gives 72 samples; dividing by 1000 first keeps the product
  // small.
  uint64_t samples = length_ns / 1000u * kSampleRate / 1000000u;
  if (samples > kLongestTone) samples = kLongestTone;
  if (samples > emitted_) emit(samples - emitted_, out);
}

void BuzzerTone::sustain(int count, std::vector<int16_t>& out) {
  if (sounding_ && count > 0) emit(static_cast<uint64_t>(count), out);
}

void BuzzerTone::emit(uint64_t count, std::vector<int16_t>& out) {
  // phase_ runs from 0 to kSampleRate over one period: high for the first half, low after.
  for (uint64_t i = 0; i < count; ++i) {
    out.push_back(phase_ < kSampleRate / 2 ? kAmplitude : static_cast<int16_t>(-kAmplitude));
    // One period is 48000 / 2000 = 24 samples, 12 high and 12 low.
    phase_ += kFrequency;
    if (phase_ >= kSampleRate) phase_ -= kSampleRate;
  }
  emitted_ += count;
}

}  // namespace host
