// A stand-in DOS program for the drill: says that the drill is not there yet, waits for a key.
#pragma once

int placeholder_main(int argc, char** argv);
