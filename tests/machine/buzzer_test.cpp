// The buzzer: 8255 port C bit 3 through control port 37h, and int 18h AH=17h / 18h.
#include <gtest/gtest.h>

#include "tests/machine/machine_fixture.h"

namespace {

using machine::inp;
using machine::outp;
using machine_test::int18;
using machine_test::TestMachine;

// Each case runs on a fresh machine whose buzzer starts silent, so an event is expected only where
// a write changes the state: true for sound on, false for off.
TEST(Buzzer, EveryChangeReachesTheHostOnce) {
  struct Case {
    const char* name;
    std::function<void()> body;
    std::vector<bool> events;
    bool sounding_after;
  };
  const Case cases[] = {
      {"a click: 06h then 07h",
       [] {
         // With bit 7 clear, a control byte sets or clears one bit of port C: bits 3-1 pick it,
         // bit 0 is its new value. 06h clears bit 3 and sounds, 07h sets it and silences.
         outp(0x37, 0x06);
         outp(0x37, 0x07);
       },
       {true, false},
       false},
      {"silence written twice",
       [] {
         outp(0x37, 0x07);
         outp(0x37, 0x07);
       },
       {},
       false},
      {"sound held",
       [] {
         outp(0x37, 0x06);
         outp(0x37, 0x06);
       },
       {true},
       true},
      {"other bits of port C",
       [] {
         // 04h clears bit 2 and 0Bh sets bit 5, so bit 3 stays as it was.
         outp(0x37, 0x04);
         outp(0x37, 0x0B);
       },
       {},
       false},
      {"a mode word", [] { outp(0x37, 0x82); }, {}, false},
      {"BIOS on and off",
       [] {
         int18(0x1700);
         int18(0x1800);
       },
       {true, false},
       false},
      {"BIOS on, port off",
       [] {
         // BIOS and port act on one state, so the port can end what the BIOS began.
         int18(0x1700);
         outp(0x37, 0x07);
       },
       {true, false},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine t;
    t.run(c.body);
    EXPECT_EQ(t.host.buzzer_events, c.events);
    EXPECT_EQ(t.core().hardware().buzzer_sounding(), c.sounding_after);
  }
}

TEST(Buzzer, PortCReadsTheInhibitBit) {
  TestMachine t;
  uint8_t silent = 0, sounding = 0;
  t.run([&] {
    silent = inp(0x35);
    outp(0x37, 0x06);
    sounding = inp(0x35);
    outp(0x37, 0x07);
  });
  // The bit inhibits the sound, so it reads 1 in silence.
  EXPECT_EQ(silent & 0x08, 0x08);
  EXPECT_EQ(sounding & 0x08, 0x00);
}

}  // namespace
