// Writes a set of files whole, or leaves every old file as it was: a save of several files that
// meets a full disk, a missing folder or a name it may not use changes none of them.
//
// How: every new text is first written in full beside its file under a helper name
// ("<file>.new~N"); a failure there removes what was written (and nothing that was not) and
// stops. Then each old file is
// kept under a second name ("<file>.old~N") and the new files replace the old ones one by one,
// each in one step; a failure there puts the kept old files back. At the end the kept copies
// are removed. Every failure met is given back, naming the file it was for, including a helper
// file that could not be removed and an old file that could not be put back (then still kept
// under its helper name, which the fault names).
//
// Ownership: the layer is the caller's and must outlive the writer. Threads: one at a time;
// write() blocks while the files are written.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "runtime/FileLayer.h"

namespace pachislot {

struct FileToWrite {
  std::string path;  // where the file goes (UTF-8)
  std::string text;  // its whole content
};

// What a failure was doing.
enum class FileStep {
  Write,    // writing the new text (beside the file)
  Keep,     // keeping the old file under a helper name
  Replace,  // putting the new file in the old one's place
  Restore,  // putting the old file back after a failure (it stays under `helper`)
  Remove,   // removing a helper file (it stays at `helper`), or a new file where none was before
};

struct FileFault {
  std::string path;  // the file the step was for, as the caller named it
  FileStep step = FileStep::Write;
  int error = 0;       // the system's error number
  std::string helper;  // the helper file involved, when one is
};

struct FileSetOutcome {
  // True: every file holds its new text (the faults can then only be helper files left over).
  // False: no file was changed, unless a fault says an old file could not be put back.
  bool written = false;
  std::vector<FileFault> faults;  // in the order they were met
};

class FileSetWriter {
 public:
  explicit FileSetWriter(FileLayer& layer) : m_layer(layer) {}

  // The paths of `files` where something is already (what a write would replace), in order.
  std::vector<std::string> existing(std::span<const FileToWrite> files) const;

  // Raises std::invalid_argument when two entries name the same path or a path is empty.
  FileSetOutcome write(std::span<const FileToWrite> files);

 private:
  std::string freeName(const std::string& path, const char* tag,
                       const std::vector<std::string>& taken) const;

  FileLayer& m_layer;
};

}  // namespace pachislot
