// A file named on the command line, read once or twice (once to check every row before anything
// is printed, once to use them). A regular file is opened again for the second reading; anything
// else (a pipe, /dev/stdin, a device) is copied aside during the first, into a temporary file
// whose name is removed at once, so that both readings see the same bytes in flat memory and
// nothing is left behind however the run ends.
//
// Reading never throws: a folder or a name that cannot be opened is refused by open(), and a
// read that fails on the way (/proc/self/mem, a device that errs) ends that reading as if at the
// end of the file, with fault() saying why. Ownership: owns its streams and the temporary copy.
// Threads: one at a time.
#pragma once

#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

namespace pachislot::sim {

class InputFile {
 public:
  enum class Readings { Once, Twice };

  // Opens `path` for the first reading; none and `error` set (the system's reason) when it
  // cannot be read: no such file, a folder, no permission.
  static std::unique_ptr<InputFile> open(const std::string& path, std::string& error,
                                         Readings readings = Readings::Twice);
  ~InputFile();

  // The first reading.
  std::istream& first() { return *m_pFirst; }
  // The second reading (Twice only), from the start of the same bytes, once the first is done;
  // none and `error` set when the file can no longer be read or its copy could not be kept.
  std::istream* again(std::string& error);

  // Why the last reading stopped before the end of the file (the system's reason), if it did.
  // What the reader made of the bytes before it is then no verdict on the file.
  const std::optional<std::string>& fault() const noexcept { return m_fault; }

 private:
  InputFile() = default;

  std::string m_path;
  std::optional<std::string> m_fault;
  std::unique_ptr<std::streambuf> m_pSource;  // the file, read through read(2)
  std::unique_ptr<std::streambuf> m_pTee;     // copies what the first reading takes into m_copy
  std::unique_ptr<std::istream> m_pFirst;
  bool m_bCopied = false;
  std::fstream m_copy;  // unnamed once open
  std::unique_ptr<std::streambuf> m_pSecondSource;
  std::unique_ptr<std::istream> m_pSecond;
};

}  // namespace pachislot::sim
