// SIGINT and SIGTERM end a window run with 128 + the signal: the handler only notes the signal,
// and the front end stops the machine the next time the program waits for a key (at once when
// it is waiting already: the wait for events has a short timeout). A second signal before that
// ends the process at once, as an unhandled signal does.
#pragma once

namespace host {

// Installs the handlers (without SA_RESTART) and forgets any signal noted before.
void catch_stop_signals();
// Puts the default handlers back.
void release_stop_signals();
// The signal noted since, or 0.
int stop_signal();

}  // namespace host
