// The buzzer's tone: emulated on/off times as square-wave samples.
#include <gtest/gtest.h>

#include "host/window/tone.h"

namespace {

using host::BuzzerTone;

int crossings(const std::vector<int16_t>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(BuzzerTone, ClickOfTheEmulatedDelayAtTwoKilohertz) {
  BuzzerTone tone;
  std::vector<int16_t> out;
  // The key click: 40960 iterations of 2125 ns.
  const uint64_t t0 = 5000000000u;
  tone.on(t0);
  EXPECT_TRUE(tone.sounding());
  tone.off(t0 + 40960u * 2125u, out);
  EXPECT_FALSE(tone.sounding());
  ASSERT_EQ(out.size(), 4177u);  // 87.04 ms at 48 kHz
  // 24 samples a period, 12 high then 12 low.
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(out[i], i < 12 ? 6000 : -6000) << i;
  EXPECT_EQ(crossings(out), 348);
}

TEST(BuzzerTone, OnlyAToneThatEndedIsHeardOnce) {
  BuzzerTone tone;
  std::vector<int16_t> out;
  tone.off(1000000, out);  // off while off
  EXPECT_TRUE(out.empty());
  tone.on(0);
  tone.on(5000000);  // on again while on: the tone began at 0
  tone.off(10000000, out);
  EXPECT_EQ(out.size(), 480u);
  out.clear();
  tone.off(20000000, out);
  EXPECT_TRUE(out.empty());
}

TEST(BuzzerTone, SoundDuringAWaitCountsAgainstTheEmulatedLength) {
  BuzzerTone tone;
  std::vector<int16_t> out;
  tone.on(0);
  tone.sustain(300, out);
  EXPECT_EQ(out.size(), 300u);
  tone.off(10000000, out);  // 10 ms = 480 samples in all
  EXPECT_EQ(out.size(), 480u);
  // The wave runs on without a break where the sustained part ends.
  EXPECT_EQ(crossings(out), 39);
  out.clear();
  tone.on(0);
  tone.sustain(1000, out);
  tone.off(10000000, out);  // shorter than what was heard already
  EXPECT_EQ(out.size(), 1000u);
  tone.sustain(100, out);  // off: nothing more
  EXPECT_EQ(out.size(), 1000u);
}

TEST(BuzzerTone, AToneLeftOnIsCutAtTenSeconds) {
  BuzzerTone tone;
  std::vector<int16_t> out;
  tone.on(0);
  tone.off(3600ull * 1000000000ull, out);
  EXPECT_EQ(out.size(), 480000u);
}

}  // namespace
