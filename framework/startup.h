// Framework start-up and shut-down: the machine taken over for the run and handed back.
#pragma once

#include <cstdint>

void framework_start(int16_t argc, char** argv);
void framework_stop();
void set_framework_defaults();
void parse_framework_options(int16_t argc, char** argv);
void set_screen_palette();
