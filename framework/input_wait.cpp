#include "framework/input_wait.h"

#include "crt/stdio.h"
#include "framework/settings.h"
#include "pc98/system/beeper.h"

KeyCode wait_key() {
  // The poll goes straight back to the BIOS; an emulated machine idles its host while the
  // buffer stays empty.
  KeyCode key = poll_key();
  while (key == 0) key = poll_key();
  key_click_beep();
  return key;
}

void key_click_beep() {
  if (framework_settings.key_click != 0) beep_normal();
}

void wait_for_reader() {
  crt::fflush(crt::stdout);
  read_key();
}
