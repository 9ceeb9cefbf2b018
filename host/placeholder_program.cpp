#include "host/placeholder_program.h"

#include "crt/stdio.h"

int placeholder_main(int, char**) {
  crt::printf("Drel: the drill is not built yet. Press a key.\n");
  crt::fgetc(crt::stdin);
  return 0;
}
