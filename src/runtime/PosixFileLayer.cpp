#include "runtime/PosixFileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pachislot {

namespace {

// Closes the descriptor and gives the first error among `error` and the close's.
int closeKeeping(int fd, int error) {
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// The whole content of a file, or the error of reading it.
int readAll(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return closeKeeping(fd, errno);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return closeKeeping(fd, 0);
}

}  // namespace

int PosixFileLayer::writeNew(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return closeKeeping(fd, errno);
    }
    if (n == 0) return closeKeeping(fd, ENOSPC);  // no progress: the device takes no more
    done += static_cast<std::size_t>(n);
  }
  // A file system may accept the bytes and find no room for them only when they go to the
  // device: the flush and the close say so.
  if (::fsync(fd) != 0) return closeKeeping(fd, errno);
  return closeKeeping(fd, 0);
}

bool PosixFileLayer::exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

int PosixFileLayer::keepCopy(const std::string& path, const std::string& copy) {
  if (::link(path.c_str(), copy.c_str()) == 0) return 0;
  const int error = errno;
  // No hard links here (a file system without them, a limit reached): a copy does as well.
  if (error != EPERM && error != EXDEV && error != EMLINK && error != ENOTSUP) {
    return error;
  }
  std::string text;
  if (const int read = readAll(path, text); read != 0) return read;
  return writeNew(copy, text);
}

int PosixFileLayer::replace(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileLayer::remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

}  // namespace pachislot
