/*
 * Prints one line, blocks until a key arrives and returns 0.
 */
#include "host/placeholder_program.h"

#include "crt/stdio.h"
#include "pc98/system/keyboard.h"

int placeholder_main(int, char**) {
  crt::printf("Drel: the drill is not built yet. Press a key.\n");
  read_key();
  return 0;
}
