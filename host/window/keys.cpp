#include "host/window/keys.h"

#include <array>
#include <string_view>

namespace host {

namespace {

struct SdlKey {
  SDL_Keycode sym;
  std::string_view name;  // for key_for_name
};

// Keys a PC keyboard lacks take the host keys PC-9801 users are used to: End for HELP, Home for
// HOME/CLR, Page Down for ROLL UP and Page Up for ROLL DOWN.
constexpr std::array<SdlKey, 25> kSdlKeys{{
    {SDLK_F1, "f1"},        {SDLK_F2, "f2"},           {SDLK_F3, "f3"},
    {SDLK_F4, "f4"},        {SDLK_F5, "f5"},           {SDLK_F6, "f6"},
    {SDLK_F7, "f7"},        {SDLK_F8, "f8"},           {SDLK_F9, "f9"},
    {SDLK_F10, "f10"},      {SDLK_UP, "up"},           {SDLK_DOWN, "down"},
    {SDLK_LEFT, "left"},    {SDLK_RIGHT, "right"},     {SDLK_END, "help"},
    {SDLK_HOME, "home"},    {SDLK_PAGEDOWN, "rollup"}, {SDLK_PAGEUP, "rolldown"},
    {SDLK_INSERT, "ins"},   {SDLK_DELETE, "del"},      {SDLK_ESCAPE, "esc"},
    {SDLK_TAB, "tab"},      {SDLK_RETURN, "enter"},    {SDLK_KP_ENTER, "enter"},
    {SDLK_BACKSPACE, "bs"},
}};

bool is_enter(SDL_Keycode sym) {
  return sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
}

}  // namespace

bool is_fullscreen_toggle(SDL_Keycode sym, uint16_t mod) {
  return is_enter(sym) && (mod & KMOD_ALT) != 0;
}

bool is_screenshot_key(SDL_Keycode sym, uint16_t /*mod*/) {
  return sym == SDLK_F12;
}

std::optional<KeyCode> key_for_keydown(SDL_Keycode sym, uint16_t mod) {
  if (is_fullscreen_toggle(sym, mod) || is_screenshot_key(sym, mod)) return std::nullopt;
  // CTRL with a letter makes no text-input event: it is typed here.
  if ((mod & KMOD_CTRL) != 0 && (mod & KMOD_ALT) == 0 && sym >= SDLK_a && sym <= SDLK_z) {
    return key_for_ctrl_letter(static_cast<char>(sym));
  }
  for (const SdlKey& key : kSdlKeys) {
    if (key.sym == sym) return key_for_name(key.name);
  }
  return std::nullopt;
}

std::vector<KeyCode> keys_for_text(const char* utf8) {
  std::vector<KeyCode> keys;
  for (const char* p = utf8; *p != '\0'; ++p) {
    // Bytes of a multi-byte character are all 80h or above and are passed over.
    if (std::optional<KeyCode> key = key_for_char(*p)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace host
