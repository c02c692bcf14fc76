// A FileLayer over the disk's (PosixFileLayer) that fails on demand: the next call of a kind
// whose path holds a given text fails with a given error number, a failing write leaving part of
// its text behind as a full disk does. Every call is logged. For the suites of the file-set
// writer and of the data window's saver.
#pragma once

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "runtime/PosixFileLayer.h"

namespace pachislot::testing_support {

class FailingFileLayer final : public FileLayer {
 public:
  enum class Call { Write, Exists, Keep, Replace, Remove };

  // The next call of `call` whose first path holds `pathPart` fails with `error` (a write after
  // writing `partBytes` of its text). Several failures may wait at once; each is used once.
  void failNext(Call call, std::string pathPart, int error = ENOSPC, std::size_t partBytes = 0) {
    m_failures.push_back({call, std::move(pathPart), error, partBytes});
  }

  int writeNew(const std::string& path, std::string_view text) override {
    log("write " + path);
    if (const Failure* f = take(Call::Write, path)) {
      m_disk.writeNew(path, text.substr(0, std::min(f->partBytes, text.size())));
      return f->error;
    }
    return m_disk.writeNew(path, text);
  }
  bool exists(const std::string& path) override { return m_disk.exists(path); }
  int keepCopy(const std::string& path, const std::string& copy) override {
    log("keep " + path + " " + copy);
    if (const Failure* f = take(Call::Keep, path)) return f->error;
    return m_disk.keepCopy(path, copy);
  }
  int replace(const std::string& from, const std::string& to) override {
    log("replace " + from + " " + to);
    if (const Failure* f = take(Call::Replace, from)) return f->error;
    return m_disk.replace(from, to);
  }
  int remove(const std::string& path) override {
    log("remove " + path);
    if (const Failure* f = take(Call::Remove, path)) return f->error;
    return m_disk.remove(path);
  }

  std::vector<std::string> calls;  // "write PATH", "keep PATH COPY", "replace FROM TO", ...

 private:
  struct Failure {
    Call call;
    std::string pathPart;
    int error;
    std::size_t partBytes;
  };

  void log(std::string line) { calls.push_back(std::move(line)); }
  // The waiting failure for this call, taken off the list (kept aside so it can be read).
  const Failure* take(Call call, const std::string& path) {
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
      if (it->call == call && path.find(it->pathPart) != std::string::npos) {
        m_used = *it;
        m_failures.erase(it);
        return &m_used;
      }
    }
    return nullptr;
  }

  PosixFileLayer m_disk;
  std::vector<Failure> m_failures;
  Failure m_used{};
};

}  // namespace pachislot::testing_support
