// The records of a CSV file (RFC 4180), read one at a time from a stream: fields separated by
// commas, a field in double quotes may hold commas, line breaks and "" for a quote; lines end in
// LF or CRLF. Blanks around a field are dropped (around a quoted one too), while what stands
// between quotes is the field as written, blanks at either end alike (" 20" and "20 " are no
// number); blank lines are skipped, and a UTF-8 byte-order mark at the very start is passed over.
//
// Reading is bounded: a record longer than kMaxRecordBytes is a fault, so an endless line (say
// /dev/zero) is refused without being held. A file that is not this dialect is named for what it
// is: a NUL byte or a UTF-16 byte-order mark (UTF-16 text), a CR that ends a line alone (old Mac
// line ends), a quote that is never closed, text after a closing quote, a quote inside a field.
//
// Ownership: the stream is the caller's and must outlive the reader. Threads: one at a time.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace pachislot::sim {

class CsvReader {
 public:
  static constexpr std::size_t kMaxRecordBytes = 65536;

  explicit CsvReader(std::istream& in);

  // The fields of the next record that is not blank; none at the end of the stream or at a
  // fault, which fault() then holds.
  std::optional<std::vector<std::string>> next();

  // The line the last record began on (1 for the first line of the stream).
  std::int64_t line() const noexcept { return m_recordLine; }

  struct Fault {
    std::int64_t line = 0;  // where the fault was found; 0 for the stream as a whole
    std::string reason;
  };
  const std::optional<Fault>& fault() const noexcept { return m_fault; }

 private:
  int peek();
  int take();
  bool fail(std::int64_t line, std::string reason);
  // Reads one record into `fields`; false at the end of the stream or at a fault. `blank` tells
  // whether the record held nothing but blanks.
  bool readRecord(std::vector<std::string>& fields, bool& blank);

  std::streambuf* m_pBuffer;
  std::string m_pending;  // the first bytes, read to look for a byte-order mark
  std::size_t m_pendingAt = 0;
  bool m_bStarted = false;
  std::int64_t m_line = 1;  // the line being read
  std::int64_t m_recordLine = 0;
  std::size_t m_recordBytes = 0;
  std::optional<Fault> m_fault;
};

}  // namespace pachislot::sim
