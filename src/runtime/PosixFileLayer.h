// The file operations of a save on the disk, through the system's calls: a new file is made
// exclusively (never over another), written in full, flushed to the device and closed, each step
// checked, so a full disk or a quota shows as the failure of the write that met it (ENOSPC,
// EDQUOT) and never as a file that silently holds less.
//
// Keeps nothing between calls. Threads: any.
#pragma once

#include "runtime/FileLayer.h"

namespace pachislot {

class PosixFileLayer final : public FileLayer {
 public:
  int writeNew(const std::string& path, std::string_view text) override;
  bool exists(const std::string& path) override;
  // A hard link where the file system has them, else a copy written as writeNew writes.
  int keepCopy(const std::string& path, const std::string& copy) override;
  int replace(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
};

}  // namespace pachislot
