// The stream a report is written to, with every write checked: a write the stream refuses (a
// full disk, a closed pipe with SIGPIPE ignored, a file-size limit, a closed descriptor) throws
// WriteError at once, so a run never ends as if its report had been written.
//
// Ownership: the stream is not owned (the program's stdout, or a test's file); closing it is its
// owner's. Threads: one at a time.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pachislot::sim {

class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CheckedOutput {
 public:
  explicit CheckedOutput(std::FILE* stream) : m_pStream(stream) {}

  // Writes all of `text`, or throws WriteError naming the system's reason.
  void write(std::string_view text);
  // Hands everything written to the system, or throws WriteError.
  void flush();

 private:
  std::FILE* m_pStream;
};

// "cannot write the output: REASON", from the errno of the failed call.
std::string writeFailure(int error);

}  // namespace pachislot::sim
