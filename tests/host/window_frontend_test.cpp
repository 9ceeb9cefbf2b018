// The window front end inside the test, on SDL's dummy video driver (no X server needed), with
// events pushed as the desktop would deliver them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/window/window_frontend.h"
#include "machine/cpu.h"
#include "machine/machine.h"

namespace {

class DummyVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  static void push_text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  static void push_keydown(SDL_Keycode sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    SDL_PushEvent(&event);
  }
};

// A program that takes `count` keys through int 18h AH=00h.
std::vector<uint16_t> read_keys(machine::Machine& machine, int count, int& status) {
  std::vector<uint16_t> keys;
  status = machine.run([&] {
    for (int i = 0; i < count; ++i) {
      machine::Regs r;
      r.ax = 0x0000;
      machine::int86(0x18, r);
      keys.push_back(r.ax);
    }
  });
  return keys;
}

TEST_F(DummyVideo, KeysTypedFasterThanTheBufferTakesAllReachTheProgramInOrder) {
  host::WindowFrontend window(1, std::nullopt);
  std::string why;
  ASSERT_TRUE(window.open(&why)) << why;
  machine::Machine machine;
  machine.set_host(&window);
  // 20 keys at once, more than the BIOS buffer's 16.
  std::vector<uint16_t> expected;
  for (int i = 0; i < 10; ++i) {
    push_text(i % 2 ? "Q" : "1");
    expected.push_back(i % 2 ? 0x1051 : 0x0131);
    push_keydown(SDLK_DOWN);
    expected.push_back(0x3D00);
  }
  int status = -1;
  EXPECT_EQ(read_keys(machine, 20, status), expected);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(window.stopped());
}

TEST_F(DummyVideo, ClosingTheWindowEndsTheRunWith129) {
  for (bool quit_event : {false, true}) {
    host::WindowFrontend window(1, std::nullopt);
    std::string why;
    ASSERT_TRUE(window.open(&why)) << why;
    machine::Machine machine;
    machine.set_host(&window);
    SDL_Event event{};
    if (quit_event) {
      event.type = SDL_QUIT;
    } else {
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_CLOSE;
    }
    SDL_PushEvent(&event);
    int status = -1;
    // The run ends in the program's wait for a key.
    EXPECT_EQ(read_keys(machine, 1, status), std::vector<uint16_t>{});
    EXPECT_EQ(status, 129);
    EXPECT_TRUE(window.stopped());
  }
}

}  // namespace
