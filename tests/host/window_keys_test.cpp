// The window's keyboard: SDL key-down and text-input events as PC-9801 KeyCodes.
#include <gtest/gtest.h>

#include "host/window/keys.h"

namespace {

using host::KeyCode;

TEST(WindowKeys, KeysWithoutACharacterAndCtrlLetters) {
  struct Case {
    SDL_Keycode sym;
    uint16_t mod;
    std::optional<KeyCode> code;
  };
  const Case cases[] = {
      {SDLK_F1, KMOD_NONE, 0x6200},
      {SDLK_F10, KMOD_NONE, 0x6B00},
      {SDLK_UP, KMOD_NONE, 0x3A00},
      {SDLK_DOWN, KMOD_NONE, 0x3D00},
      {SDLK_LEFT, KMOD_NONE, 0x3B00},
      {SDLK_RIGHT, KMOD_NONE, 0x3C00},
      {SDLK_END, KMOD_NONE, 0x3F00},
      {SDLK_HOME, KMOD_NONE, 0x3E00},
      {SDLK_PAGEDOWN, KMOD_NONE, 0x3600},
      {SDLK_PAGEUP, KMOD_NONE, 0x3700},
      {SDLK_INSERT, KMOD_NONE, 0x3800},
      {SDLK_DELETE, KMOD_NONE, 0x3900},
      {SDLK_ESCAPE, KMOD_NONE, 0x001B},
      {SDLK_TAB, KMOD_NONE, 0x0F09},
      {SDLK_RETURN, KMOD_NONE, 0x1C0D},
      {SDLK_KP_ENTER, KMOD_NONE, 0x1C0D},
      {SDLK_BACKSPACE, KMOD_NONE, 0x0E08},
      // SHIFT with a key that types no character changes nothing here.
      {SDLK_F1, KMOD_LSHIFT, 0x6200},
      {SDLK_c, KMOD_LCTRL, 0x2B03},
      {SDLK_a, KMOD_RCTRL, 0x1D01},
      {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, 0x291A},
      // Printable keys come as text input; the window keeps Alt+Enter and F12.
      {SDLK_a, KMOD_NONE, std::nullopt},
      {SDLK_1, KMOD_LSHIFT, std::nullopt},
      {SDLK_SPACE, KMOD_NONE, std::nullopt},
      {SDLK_RETURN, KMOD_LALT, std::nullopt},
      {SDLK_F12, KMOD_NONE, std::nullopt},
      {SDLK_F11, KMOD_NONE, std::nullopt},
      {SDLK_a, KMOD_LCTRL | KMOD_LALT, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::key_for_keydown(c.sym, c.mod), c.code)
        << SDL_GetKeyName(c.sym) << " mod " << c.mod;
  }
  EXPECT_TRUE(host::is_fullscreen_toggle(SDLK_RETURN, KMOD_RALT));
  EXPECT_FALSE(host::is_fullscreen_toggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_TRUE(host::is_screenshot_key(SDLK_F12, KMOD_NONE));
}

TEST(WindowKeys, TextGoesOnThePc98KeyThatTypesIt) {
  struct Case {
    const char* text;
    std::vector<KeyCode> codes;
  };
  const Case cases[] = {
      {"1", {0x0131}},
      {"q", {0x1071}},
      {"Q", {0x1051}},
      {"!", {0x0121}},
      // '@' is a key of its own on the PC-9801, whatever SHIFT made it on the host.
      {"@", {0x1A40}},
      {"*", {0x272A}},
      {" ", {0x3420}},
      {"a1", {0x1D61, 0x0131}},
      // No PC-9801 key types these.
      {"\xC3\xA9", {}},
      {"\xE3\x81\x82", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(host::keys_for_text(c.text), c.codes) << c.text;
}

}  // namespace
