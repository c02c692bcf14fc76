/*
 * Supplies input through stream buffers that record a failed read as text instead of throwing.
 * open() builds a chain: a buffer over the descriptor and, for input that cannot simply be opened
 * again, a tee that also writes to a temporary file. again() starts the second reading, from the
 * path or from that copy. The buffers refer to members of the InputFile, so they must not outlive
 * it.
 */
#include "sim/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pachislot::sim {
namespace {

std::string reasonOf(int error) {
  return error != 0 ? std::strerror(error) : "it cannot be read";
}

// Reads a file descriptor it owns with read(2). A failed read ends the stream and leaves its
// reason in `fault`; nothing is thrown (the standard file buffer throws from underflow there).
class FileBuffer : public std::streambuf {
 public:
  // Takes over the descriptor, which the destructor closes; `fault` is held by reference.
  FileBuffer(int descriptor, std::optional<std::string>& fault)
      : m_descriptor(descriptor), m_fault(fault) {}
  ~FileBuffer() override { ::close(m_descriptor); }
  FileBuffer(const FileBuffer&) = delete;
  FileBuffer& operator=(const FileBuffer&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // An ended stream stays ended: a terminal is not asked for more, and a failed read is not
    // repeated.
    if (m_bEnded) return traits_type::eof();
    for (;;) {
      const ssize_t n = ::read(m_descriptor, m_block.data(), m_block.size());
      if (n > 0) {
        setg(m_block.data(), m_block.data(), m_block.data() + n);
        return traits_type::to_int_type(m_block[0]);
      }
      if (n < 0 && errno == EINTR) continue;
      m_bEnded = true;
      // A read of 0 bytes is the plain end of the file and leaves no fault.
      if (n < 0) m_fault = reasonOf(errno);
      return traits_type::eof();
    }
  }

 private:
  int m_descriptor;
  std::optional<std::string>& m_fault;
  bool m_bEnded = false;
  std::array<char, 1 << 16> m_block{};
};

// Hands on what it reads from `source`, writing a copy of every block to `copy` first.
class TeeBuffer : public std::streambuf {
 public:
  TeeBuffer(std::streambuf& source, std::ostream& copy, std::optional<std::string>& fault)
      : m_source(source), m_copy(copy), m_fault(fault) {}

 protected:
  int_type underflow() override {
    // sgetn() gathers until the block is full or the source ends, so a slow pipe hands on nothing
    // before 64 KiB have come or it closes.
    const std::streamsize n = m_source.sgetn(m_block.data(), m_block.size());
    if (n <= 0) return traits_type::eof();
    m_copy.write(m_block.data(), n);
    // Bytes the copy refused are withheld from the reader too, and the reading ends here.
    if (!m_copy) {
      m_fault = "cannot keep a copy of it: " + reasonOf(errno);
      return traits_type::eof();
    }
    setg(m_block.data(), m_block.data(), m_block.data() + n);
    return traits_type::to_int_type(m_block[0]);
  }

 private:
  std::streambuf& m_source;
  std::ostream& m_copy;
  std::optional<std::string>& m_fault;
  std::array<char, 1 << 16> m_block{};
};

// Opens `path` for reading: the descriptor and whether it is a regular file, or -1 with `error`.
int openForReading(const std::string& path, bool& regular, std::string& error) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = reasonOf(errno);
    return -1;
  }
  struct stat kind {};
  // Asks the descriptor and not the path, so the answer is about the file that was opened.
  if (::fstat(descriptor, &kind) != 0) {
    error = reasonOf(errno);
    ::close(descriptor);
    return -1;
  }
  // A folder can be opened read-only; without this test the failure would show only at the first
  // read.
  if (S_ISDIR(kind.st_mode)) {
    error = std::strerror(EISDIR);
    ::close(descriptor);
    return -1;
  }
  regular = S_ISREG(kind.st_mode);
  return descriptor;
}

}  // namespace

std::unique_ptr<InputFile> InputFile::open(const std::string& path, std::string& error,
                                           Readings readings) {
  bool regular = false;
  const int descriptor = openForReading(path, regular, error);
  if (descriptor < 0) return nullptr;
  std::unique_ptr<InputFile> file(new InputFile);
  file->m_path = path;
  // From here the buffer owns the descriptor, so the early returns below close it by destroying
  // `file`.
  file->m_pSource = std::make_unique<FileBuffer>(descriptor, file->m_fault);
  if (regular || readings == Readings::Once) {
    file->m_pFirst = std::make_unique<std::istream>(file->m_pSource.get());
    return file;
  }
  std::error_code status;
  std::string pattern =
      (std::filesystem::temp_directory_path(status) / "pachislot-sim-input-XXXXXX").string();
  // mkstemp() writes the chosen name over the X's in `pattern`, which the stream then opens by
  // name.
  const int copy = mkstemp(pattern.data());
  if (copy < 0) {
    error = "cannot keep a copy of it: " + reasonOf(errno);
    return nullptr;
  }
  ::close(copy);
  file->m_copy.open(pattern, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
  // Saved at once, since std::remove() may change errno before the reason is reported.
  const int openError = errno;
  // Open, the copy needs no name: it is gone with the run however the run ends.
  std::remove(pattern.c_str());
  if (!file->m_copy) {
    error = "cannot keep a copy of it: " + reasonOf(openError);
    return nullptr;
  }
  file->m_bCopied = true;
  file->m_pTee = std::make_unique<TeeBuffer>(*file->m_pSource, file->m_copy, file->m_fault);
  file->m_pFirst = std::make_unique<std::istream>(file->m_pTee.get());
  return file;
}

InputFile::~InputFile() = default;

std::istream* InputFile::again(std::string& error) {
  // fault() speaks of the latest reading, so the first one's reason is dropped.
  m_fault.reset();
  if (!m_bCopied) {
    bool regular = false;
    const int descriptor = openForReading(m_path, regular, error);
    if (descriptor < 0) return nullptr;
    m_pSecondSource = std::make_unique<FileBuffer>(descriptor, m_fault);
    m_pSecond = std::make_unique<std::istream>(m_pSecondSource.get());
    return m_pSecond.get();
  }
  // The end of the copy may still sit in the stream's buffer; flushing brings out a late write
  // error, such as a full disk, before the second reading starts.
  m_copy.flush();
  if (!m_copy) {
    error = "cannot keep a copy of it: " + reasonOf(errno);
    return nullptr;
  }
  // The stream stands at the end of what was written, so it goes back to the start. The copy holds
  // only what the first reading took.
  m_copy.seekg(0);
  return &m_copy;
}

}  // namespace pachislot::sim
