// The few file operations a whole-or-nothing save needs, each answering with the system's error
// number (errno) when it fails and 0 when it succeeds. PosixFileLayer does them on the disk;
// tests put a layer in front of it that fails on demand.
//
// Paths are UTF-8 byte strings as the system takes them. Threads: a layer is used by one thread
// at a time.
#pragma once

#include <string>
#include <string_view>

namespace pachislot {

class FileLayer {
 public:
  virtual ~FileLayer() = default;

  // Makes a new file at `path` (none may be there) holding `text` and nothing else, on the disk
  // (written, flushed to the device and closed) when it returns 0. On a failure the file may be
  // left with part of the text; the caller removes it.
  virtual int writeNew(const std::string& path, std::string_view text) = 0;
  // Whether anything (a file, a folder, a link) is at `path`.
  virtual bool exists(const std::string& path) = 0;
  // Makes `copy` (none may be there) a second name of, or else a copy of, the file at `path`.
  virtual int keepCopy(const std::string& path, const std::string& copy) = 0;
  // Puts the file at `from` in the place of `to` in one step: `to` names either its old file or
  // the new one at every moment.
  virtual int replace(const std::string& from, const std::string& to) = 0;
  // Removes the file at `path`; a path where nothing is counts as removed.
  virtual int remove(const std::string& path) = 0;
};

}  // namespace pachislot
