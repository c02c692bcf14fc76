/*
 * Opens an input so that it can be read twice. A regular file is read directly and reopened by its
 * path for the second pass. For other inputs the first pass goes through a TeeBuffer that writes
 * each block to a temporary file, and the second pass rewinds that file. The copy holds just what
 * the first pass has pulled, so that pass must reach the end before again() is called.
 */
#include "sim/InputFile.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pachislot::sim {
namespace {

// Hands on what it reads from `source`, writing a copy of every block to `copy` first.
class TeeBuffer : public std::streambuf {
 public:
  TeeBuffer(std::streambuf& source, std::ostream& copy) : m_source(source), m_copy(copy) {}

 protected:
  // Runs when the current block is used up. The block is written to the copy before the reader
  // sees it, so the copy never lags behind.
  int_type underflow() override {
    const std::streamsize n = m_source.sgetn(m_block.data(), m_block.size());
    if (n <= 0) return traits_type::eof();
    m_copy.write(m_block.data(), n);
    if (!m_copy) return traits_type::eof();  // the copy failed: again() tells
    setg(m_block.data(), m_block.data(), m_block.data() + n);
    // to_int_type keeps a byte 0xFF apart from the end-of-file value.
    return traits_type::to_int_type(m_block[0]);
  }

 private:
  std::streambuf& m_source;
  std::ostream& m_copy;
  std::array<char, 1 << 16> m_block{};
};

std::string reasonOf(int error) {
  return error != 0 ? std::strerror(error) : "it cannot be read";
}

}  // namespace

std::unique_ptr<InputFile> InputFile::open(const std::string& path, std::string& error) {
  std::error_code status;
  const std::filesystem::file_status kind = std::filesystem::status(path, status);
  if (status) {
    error = status.message();
    return nullptr;
  }
  if (std::filesystem::is_directory(kind)) {
    error = std::strerror(EISDIR);
    return nullptr;
  }
  std::unique_ptr<InputFile> file(new InputFile);
  file->m_path = path;
  // Cleared so that an open that fails without setting errno gives the general reason and not an
  // older error.
  errno = 0;
  file->m_source.open(path, std::ios::binary);
  if (!file->m_source) {
    error = reasonOf(errno);
    return nullptr;
  }
  if (std::filesystem::is_regular_file(kind)) {
    file->m_pFirst = std::make_unique<std::istream>(file->m_source.rdbuf());
    return file;
  }
  std::string pattern =
      (std::filesystem::temp_directory_path(status) / "pachislot-sim-input-XXXXXX").string();
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) {
    error = "cannot keep a copy of it: " + reasonOf(errno);
    return nullptr;
  }
  close(descriptor);
  file->m_copy.open(pattern, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
  // Kept now because the removal below may change errno.
  const int openError = errno;
  // Open, the copy needs no name: it is gone with the run however the run ends.
  std::remove(pattern.c_str());
  if (!file->m_copy) {
    error = "cannot keep a copy of it: " + reasonOf(openError);
    return nullptr;
  }
  file->m_bCopied = true;
  file->m_pTee = std::make_unique<TeeBuffer>(*file->m_source.rdbuf(), file->m_copy);
  file->m_pFirst = std::make_unique<std::istream>(file->m_pTee.get());
  return file;
}

InputFile::~InputFile() = default;

std::istream* InputFile::again(std::string& error) {
  if (!m_bCopied) {
    errno = 0;
    m_second.open(m_path, std::ios::binary);
    if (!m_second) {
      error = reasonOf(errno);
      return nullptr;
    }
    return &m_second;
  }
  // A write that failed during the first pass left m_copy in a failed state, and that pass merely
  // seemed to end early. This check is where the failure comes out.
  m_copy.flush();
  if (!m_copy) {
    error = "cannot keep a copy of it: " + reasonOf(errno);
    return nullptr;
  }
  // A file stream must be repositioned between writing and reading; this also returns to the first
  // byte.
  m_copy.seekg(0);
  return &m_copy;
}

}  // namespace pachislot::sim
