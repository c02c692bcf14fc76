/*
 * Writes through a C stream and turns each refusal into a WriteError that carries the system's
 * reason.
 */
#include "sim/CheckedOutput.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace pachislot::sim {

std::string writeFailure(int error) {
  return std::string("cannot write the output: ") +
         (error != 0 ? std::strerror(error) : "the stream refused it");
}

void CheckedOutput::write(std::string_view text) {
  if (text.empty()) return;
  // Cleared first so that an errno left by an earlier call is not reported; if it is still 0 after
  // a failure, writeFailure gives its general wording.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), m_pStream) != text.size() ||
      std::ferror(m_pStream) != 0) {
    throw WriteError(writeFailure(errno));
  }
}

void CheckedOutput::flush() {
  errno = 0;
  if (std::fflush(m_pStream) != 0 || std::ferror(m_pStream) != 0) {
    throw WriteError(writeFailure(errno));
  }
}

}  // namespace pachislot::sim
