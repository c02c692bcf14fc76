// The edge between the window toolkit and the game. Every handler that the windows run on the
// game goes through guardHandler: a RuntimeError (or any other exception) that no handler of the
// game catches is stopped there, before it can reach the toolkit's event loop, shown in a message
// box with its number, source and description, and then the program ends. From that moment no
// further handler of the game runs. The application's notify uses guardEvent as a last line.
//
// Ownership: the boundary in use is the innermost live ErrorBoundary object (a stack), or a
// process-wide one when none is live. Tests make their own so that an ended boundary does not
// outlive them.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace pachislot {

class ErrorBoundary {
 public:
  // Exit status of the program after an error that nothing caught.
  static constexpr int kExitUncaughtError = 1;

  ErrorBoundary();
  ~ErrorBoundary();
  ErrorBoundary(const ErrorBoundary&) = delete;
  ErrorBoundary& operator=(const ErrorBoundary&) = delete;

  static ErrorBoundary& current() noexcept;

  // Runs a handler of the game unless the program is ending; an escaping error ends it.
  template <class Handler>
  static void guardHandler(Handler&& handler) {
    ErrorBoundary& boundary = current();
    if (boundary.m_bEnding) {
      return;
    }
    guardEvent(std::forward<Handler>(handler));
  }

  // Runs the code whatever state the program is in and stops any escaping error.
  template <class Code>
  static void guardEvent(Code&& code) noexcept {
    try {
      std::forward<Code>(code)();
    } catch (...) {
      current().fail(std::current_exception());
    }
  }

  // Ends the program: no further handler runs and the event loop returns with exitCode.
  void endProgram(int exitCode);
  // What ending does once the handlers are stopped: by default the application's event loops
  // return with the exit code. Tests that go on in the same process put a recorder here.
  void setEndAction(std::function<void(int)> end) { m_end = std::move(end); }
  bool ending() const noexcept { return m_bEnding; }
  int exitCode() const noexcept { return m_iExitCode; }

  // The text of the message box for an error.
  static std::string describe(const std::exception_ptr& error);

 private:
  void fail(const std::exception_ptr& error) noexcept;

  ErrorBoundary* m_pOuter = nullptr;
  bool m_bEnding = false;
  bool m_bReporting = false;
  int m_iExitCode = 0;
  std::function<void(int)> m_end;
};

}  // namespace pachislot
