// The window front end inside its module: SDL2 set up, the window opened, the program run.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/exit_status.h"
#include "host/frontend/messages.h"
#include "host/window/quiet_stderr.h"
#include "host/window/run_window.h"
#include "host/window/stop_signals.h"
#include "host/window/window_frontend.h"
#include "host/window/window_module.h"

namespace host {

namespace {

// SDL falls back on drivers that draw into memory when no display answers; a window nobody can
// see or type into would wait for ever. They are used only when asked for by name.
bool invisible(const char* driver) {
  if (!driver) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || name != asked;
}

}  // namespace

RunResult run_sdl_window(machine::Machine& machine, const std::function<void()>& entry,
                         const HostOptions& options) {
  // SIGINT and SIGTERM are ours (128 + N), not SDL's quit event (which means the window closed).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::string no_window;
  {
    QuietStderr quiet;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      no_window = SDL_GetError();
    } else if (invisible(SDL_GetCurrentVideoDriver())) {
      const char* display = std::getenv("DISPLAY");
      no_window = display && *display
                      ? format_message(tr("no display answers at DISPLAY=%s"), display)
                      : std::string(tr("no display to show it on (DISPLAY is not set)"));
      SDL_Quit();
    }
  }
  if (!no_window.empty()) {
    return {kExitNoDisplay, false,
            format_message(tr("cannot open a window: %s"), no_window.c_str())};
  }
  std::optional<std::string> readback;
  if (const char* path = std::getenv(kReadbackVariable); path && *path) readback = path;
  RunResult result;
  {
    WindowFrontend window(options.scale, readback,
                          {options.monitor_shape, options.smooth, options.marks});
    std::string why;
    if (!window.open(&why)) {
      SDL_Quit();
      return {kExitNoDisplay, false, format_message(tr("cannot open a window: %s"), why.c_str())};
    }
    {
      // A signal wakes the window's wait for events with an event of no meaning of its own;
      // the watch is there before the handlers, so that no signal they note goes unheard.
      StopSignalWatch watch([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
      });
      catch_stop_signals();
      machine.set_host(&window);
      result.status = machine.run(entry, options.program_args);
      machine.set_host(nullptr);
      release_stop_signals();
    }
    result.stopped_by_host = window.stopped();
    if (!window.error().empty()) {
      result.error = window.error();
      result.output_failed = true;
    }
  }
  SDL_Quit();
  return result;
}

}  // namespace host
