/*
 * Runs a private Xvfb for the length of one object and lets a test act on the windows shown there.
 * The constructor forks the server and blocks until it reports its display number through a pipe;
 * that number then names the display for the calls that follow. Apart from typing, which goes
 * through the xdotool command, each window operation opens its own short-lived Xlib connection, so
 * no connection is shared between calls. Window ids come from find_window, which matches on the
 * process id a client puts on its window.
 */
#include "tests/host/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace window_test {

namespace {

// Windows come and go while the test looks at them (a run that ended takes its window with it):
// a request about a window that is gone is answered with an error, which is no failure here.
int ignore_error(Display*, XErrorEvent*) {
  return 0;
}

// A connection to the display, closed with the object.
struct Connection {
  explicit Connection(const std::string& name) : display(XOpenDisplay(name.c_str())) {
    // Xlib's default handler ends the process on a protocol error. The handler is process-wide and
    // stays set after this connection closes.
    XSetErrorHandler(ignore_error);
  }
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
  Display* display;
};

unsigned long window_pid(Display* d, Window w) {
  // True asks for the atom only if it already exists: when no client has named it yet, no window
  // can carry the property, and 0, which matches no child's pid, is the answer.
  Atom pid_atom = XInternAtom(d, "_NET_WM_PID", True);
  if (pid_atom == None) return 0;
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  unsigned long pid = 0;
  if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                         &data) == Success &&
      data) {
    // Format 32 items arrive in client memory as unsigned longs, 8 bytes each on a 64-bit system,
    // so the cast is to long and not to uint32_t.
    if (items == 1 && format == 32) pid = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  return pid;
}

bool viewable(Display* d, Window w) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t test = getpid();
  server_ = fork();
  if (server_ == 0) {
    // The server goes with the test, also when the test dies.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the test died between fork and prctl, the death signal would never come; a changed parent
    // pid shows that case.
    if (getppid() != test) _exit(1);
    close(fds[0]);
    // -displayfd: the server picks a free display number and writes it to the pipe.
    std::string fd = std::to_string(fds[1]);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its copy of the write end: otherwise the read below would never see end
  // of file when Xvfb fails to start, and would block for good. With end of file the text stays
  // empty and number_ stays -1.
  close(fds[1]);
  if (server_ < 0) {
    close(fds[0]);
    return;
  }
  std::string text;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') text += c;
  close(fds[0]);
  if (!text.empty()) number_ = std::atoi(text.c_str());
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ > 0) {
    kill(server_, SIGTERM);
    // Waiting reaps the child, so no zombie is left and the server has ended when the destructor
    // returns.
    waitpid(server_, nullptr, 0);
  }
}

unsigned long VirtualDisplay::find_window(pid_t pid, double seconds) const {
  Connection c(name());
  if (!c.display) return 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The test comes after the body, so the tree is searched at least once even with `seconds` at 0.
  do {
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (XQueryTree(c.display, DefaultRootWindow(c.display), &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) {
        // Only direct children of the root are looked at. A window that has its pid but is not
        // mapped yet is passed over and tried again on the next round.
        if (window_pid(c.display, children[i]) == static_cast<unsigned long>(pid) &&
            viewable(c.display, children[i])) {
          found = children[i];
        }
      }
      if (children) XFree(children);
    }
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return 0;
}

std::string VirtualDisplay::window_name(unsigned long window) const {
  Connection c(name());
  if (!c.display) return "";
  std::string title;
  XTextProperty property;
  Atom utf8 = XInternAtom(c.display, "UTF8_STRING", False);
  Atom net_name = XInternAtom(c.display, "_NET_WM_NAME", False);
  if (XGetTextProperty(c.display, window, &property, net_name) && property.value) {
    if (property.encoding == utf8 || property.encoding == XA_STRING) {
      title.assign(reinterpret_cast<char*>(property.value), property.nitems);
    }
    XFree(property.value);
  }
  return title;
}

VirtualDisplay::Icon VirtualDisplay::window_icon(unsigned long window) const {
  Icon icon;
  Connection c(name());
  if (!c.display) return icon;
  Atom net_icon = XInternAtom(c.display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(c.display, window, net_icon, 0, 1 << 20, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) != Success ||
      !data) {
    return icon;
  }
  // Xlib hands 32-bit items as longs.
  const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
  // The data is width, height, then the pixels, with further icons possibly following. A 16 x 16
  // icon needs 2 + 256 items, so a count of 257 is refused and the icon stays empty.
  if (format == 32 && count >= 2 && items[0] * items[1] <= count - 2) {
    icon.width = static_cast<int>(items[0]);
    icon.height = static_cast<int>(items[1]);
    for (unsigned long i = 0; i < items[0] * items[1]; ++i) {
      icon.argb.push_back(static_cast<uint32_t>(items[2 + i]));
    }
  }
  XFree(data);
  return icon;
}

bool VirtualDisplay::type_keys(unsigned long window, const std::string& keys) const {
  // The shell splits `keys` at the spaces, so "1 Down" reaches xdotool as two keys. If the focus
  // wait hangs, timeout ends it after 20 seconds with a nonzero status, which gives false.
  std::string command = "DISPLAY=" + name() + " timeout 20 xdotool windowfocus --sync " +
                        std::to_string(window) + " key --delay 50 " + keys;
  return std::system(command.c_str()) == 0;
}

bool VirtualDisplay::resize_window(unsigned long window, int width, int height) const {
  Connection c(name());
  if (!c.display) return false;
  XResizeWindow(c.display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Returns once the server has handled the request; the client may redraw later, so a caller has
  // to poll for the new picture.
  XSync(c.display, False);
  return true;
}

bool VirtualDisplay::close_window(unsigned long window) const {
  Connection c(name());
  if (!c.display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(c.display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(c.display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. True means the
  // event was sent, not that the window has closed.
  bool sent = XSendEvent(c.display, window, False, NoEventMask, &event) != 0;
  XFlush(c.display);
  return sent;
}

}  // namespace window_test
