// drel under Node.js: the WebAssembly build of the program on the host's files (Node's file
// system), headless, for checking that it behaves as the native one does. It is drel's own run
// (host/app/drel_main.h) without the terminal and the window.
#include "host/app/drel_main.h"

int main(int argc, char** argv) {
  host::FrontEnds frontends;
  // Node runs a script: drel's own folder is not where drive A: is.
  frontends.knows_its_folder = false;
  return host::drel_main(argc, argv, frontends);
}
