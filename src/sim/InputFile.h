// A file named on the command line, to be read twice: once to check every row before anything is
// printed, once to use them. A regular file is opened again for the second reading; anything else
// (a pipe, /dev/stdin, a device) is copied aside during the first, into a temporary file whose
// name is removed at once, so that both readings see the same bytes in flat memory and nothing is
// left behind however the run ends.
//
// Ownership: owns its streams and the temporary copy. Threads: one at a time.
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
  // Opens `path` for the first reading; none and `error` set (the system's reason) when it
  // cannot be read.
  static std::unique_ptr<InputFile> open(const std::string& path, std::string& error);
  ~InputFile();

  // The first reading.
  std::istream& first() { return *m_pFirst; }
  // The second reading, from the start of the same bytes, once the first is done; none and
  // `error` set when the file can no longer be read or its copy could not be kept.
  std::istream* again(std::string& error);

 private:
  InputFile() = default;

  std::string m_path;
  std::ifstream m_source;
  std::unique_ptr<std::streambuf> m_pTee;  // copies what the first reading takes into m_copy
  std::unique_ptr<std::istream> m_pFirst;
  bool m_bCopied = false;
  std::fstream m_copy;  // unnamed once open
  std::ifstream m_second;
};

}  // namespace pachislot::sim
