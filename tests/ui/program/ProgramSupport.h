// The real program on a private X server, for the tests that run it whole: an Xvfb server on a
// free display, the program started on it with a home and a data folder of the test's own (it
// never sees the user's), its windows found by their titles, closed as a window manager closes
// them, and clicked and typed at through the XTEST extension as a player's mouse and keyboard do.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace pachislot::programtest {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Sanitizer builds start slowly; these are upper bounds, not expectations.
constexpr auto kServerStartTimeout = 20s;
constexpr auto kWindowsTimeout = 60s;
constexpr auto kEndTimeout = 10s;

// Waits for a child to end; its wait status, or nothing when it is still running at the deadline.
// It looks at least once, so a zero timeout asks whether it has ended.
inline std::optional<int> waitForExit(pid_t pid, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      return status;
    }
    if (done < 0 || Clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(10ms);
  }
}

inline void stopChild(pid_t& pid) {
  if (pid <= 0) {
    return;
  }
  kill(pid, SIGTERM);
  if (!waitForExit(pid, 5s)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

// A private X server on the first free display, started with -displayfd.
class XvfbServer {
 public:
  XvfbServer() {
    int fds[2];
    if (pipe(fds) != 0) {
      return;
    }
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + kServerStartTimeout;
    while (m_pid > 0 && Clock::now() < deadline) {
      pollfd readable{fds[0], POLLIN, 0};
      if (poll(&readable, 1, 100) <= 0) {
        continue;
      }
      char c = 0;
      if (read(fds[0], &c, 1) != 1) {
        break;
      }
      if (c == '\n') {
        m_sDisplay = ":" + number;
        break;
      }
      number += c;
    }
    close(fds[0]);
  }
  ~XvfbServer() { stopChild(m_pid); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& display() const { return m_sDisplay; }

 private:
  pid_t m_pid = -1;
  std::string m_sDisplay;
};

using testing_support::TempFolder;

// How the program is told its display: by the environment, or by Qt's own options alone.
enum class DisplayBy { Environment, QtOptions };

// The program, started on a display with its own home and the data folder given.
class Program {
 public:
  // `more` are arguments after the data folder (the environment's display only).
  Program(const std::string& display, const std::string& home, const std::string& dataDir,
          DisplayBy by = DisplayBy::Environment, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {PACHISLOT_PROGRAM, "--data-dir", dataDir};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
      setenv("HOME", home.c_str(), 1);
      unsetenv("XDG_CONFIG_HOME");
      unsetenv("XDG_DATA_HOME");
      // Images go to the private server by the socket, not by shared memory: a loaded machine
      // running several servers at once now and then fails to pass a segment, and the program's
      // X connection breaks (exit 1) for a reason that is the test machine's, not the program's.
      setenv("QT_XCB_NO_MITSHM", "1", 1);
      if (by == DisplayBy::Environment) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execv(PACHISLOT_PROGRAM, argv.data());
      } else {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        execl(PACHISLOT_PROGRAM, PACHISLOT_PROGRAM, "-platform", "xcb", "-display", display.c_str(),
              "-style", "Fusion", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
      }
      _exit(127);
    }
  }
  ~Program() { stopChild(m_pid); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  std::optional<int> waitForEnd(Clock::duration timeout) {
    if (m_pid > 0) {
      m_ended = waitForExit(m_pid, timeout);
      if (m_ended) {
        m_pid = -1;
      }
    }
    return m_ended;
  }
  // False once the program has ended; it is reaped here and its status kept for waitForEnd.
  bool running() {
    if (m_pid > 0) {
      waitForEnd(Clock::duration::zero());
    }
    return m_pid > 0;
  }
  // Kills the program at once, as a crash or the system would, and reaps it.
  void killNow() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitForEnd(kEndTimeout);
    }
  }

 private:
  pid_t m_pid = -1;
  std::optional<int> m_ended;  // wait status, once reaped
};

// The mapped top-level windows of a display, found by their _NET_WM_NAME.
class WindowFinder {
 public:
  explicit WindowFinder(Display* display) : m_pDisplay(display) {
    m_utf8 = XInternAtom(display, "UTF8_STRING", False);
    m_netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  }

  std::optional<Window> find(const std::string& title) {
    return search(DefaultRootWindow(m_pDisplay), title, 0);
  }

 private:
  std::optional<Window> search(Window parent, const std::string& title, int depth) {
    Window root = 0;
    Window ignored = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_pDisplay, parent, &root, &ignored, &children, &count) == 0) {
      return std::nullopt;
    }
    // The list is read in place and freed once: GCC 12 warns falsely on a vector copy of it.
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
      const Window w = children[i];
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(m_pDisplay, w, &attributes) != 0 &&
          attributes.map_state == IsViewable && name(w) == title) {
        found = w;
      } else if (depth < 2) {
        found = search(w, title, depth + 1);
      }
    }
    if (children != nullptr) {
      XFree(children);
    }
    return found;
  }

  std::string name(Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string result;
    if (XGetWindowProperty(m_pDisplay, w, m_netWmName, 0, 1024, False, m_utf8, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr) {
      result.assign(reinterpret_cast<const char*>(data), items);
    }
    if (data != nullptr) {
      XFree(data);
    }
    return result;
  }

  Display* m_pDisplay;
  Atom m_utf8;
  Atom m_netWmName;
};

// What a window manager sends when the user clicks a window's close box.
inline void askToClose(Display* display, Window w) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, w, False, NoEventMask, &event);
  XFlush(display);
}

inline std::optional<Window> waitForWindow(WindowFinder& finder, const std::string& title,
                                           Program& program) {
  const auto deadline = Clock::now() + kWindowsTimeout;
  while (Clock::now() < deadline && program.running()) {
    if (auto w = finder.find(title)) {
      return w;
    }
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

// A click of the first mouse button at a point of a window (pixels from its top left), through
// XTEST: the server moves the pointer and presses as a mouse would.
inline void clickAt(Display* display, Window w, int x, int y) {
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, w, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// Whether the keyboard's focus lies in a window or one of its children.
inline bool hasFocusWithin(Display* display, Window w) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  while (focus != 0 && focus != PointerRoot && focus != DefaultRootWindow(display)) {
    if (focus == w) return true;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    focus = parent;
  }
  return false;
}

// A window is found once it is mapped, which may be before the program has given it the
// keyboard: a key pressed then goes elsewhere. Waits for the focus, or for the program's end.
inline bool waitForFocus(Display* display, Window w, Program& program) {
  const auto deadline = Clock::now() + kWindowsTimeout;
  while (Clock::now() < deadline && program.running()) {
    if (hasFocusWithin(display, w)) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// A key pressed and let go, through XTEST, to the window that has the keyboard.
inline void pressKey(Display* display, KeySym key) {
  const KeyCode code = XKeysymToKeycode(display, key);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

// Xlib's own handler ends the process at any error; a window the program takes down (the
// question once answered) may go between the finder's listing of the windows and its look at
// one, which is no failure of the test. Other errors are printed and left to the test's checks.
inline int ignoreVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code != BadWindow && error->error_code != BadDrawable) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
  }
  return 0;
}

// A private X server and a connection of the test's own to it.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XSetErrorHandler(&ignoreVanishedWindows);
    ASSERT_FALSE(m_server.display().empty()) << "Xvfb did not start";
    ASSERT_FALSE(m_home.path().empty());
    ASSERT_FALSE(m_data.path().empty());
    for (int attempt = 0; attempt < 100 && m_pDisplay == nullptr; ++attempt) {
      m_pDisplay = XOpenDisplay(m_server.display().c_str());
      if (m_pDisplay == nullptr) {
        std::this_thread::sleep_for(50ms);
      }
    }
    ASSERT_NE(m_pDisplay, nullptr) << "cannot open " << m_server.display();
  }
  void TearDown() override {
    if (m_pDisplay != nullptr) {
      XCloseDisplay(m_pDisplay);
    }
  }

  // The program on this test's server, home and data folder.
  std::unique_ptr<Program> start(DisplayBy by = DisplayBy::Environment,
                                 std::vector<std::string> more = {}) {
    return std::make_unique<Program>(m_server.display(), m_home.path(), m_data.path(), by,
                                     std::move(more));
  }

  XvfbServer m_server;
  TempFolder m_home;
  TempFolder m_data;
  Display* m_pDisplay = nullptr;
};

}  // namespace pachislot::programtest
