/*
 * Splits a byte stream into CSV records, one per call of next(). The first call looks at up to
 * three bytes for a byte-order mark; peek and take then serve those bytes before the rest of the
 * stream, so the parser sees one sequence. readRecord runs a small state machine over it, and
 * next() repeats it past blank records. A fault is final: once it is set, every later call returns
 * none.
 */
#include "sim/CsvReader.h"

namespace pachislot::sim {
namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool isBlank(int c) {
  return c == ' ' || c == '\t';
}

void trimEnd(std::string& field) {
  while (!field.empty() && isBlank(field.back())) field.pop_back();
}

}  // namespace

CsvReader::CsvReader(std::istream& in) : m_pBuffer(in.rdbuf()) {}

int CsvReader::peek() {
  // Through unsigned char, so that a byte 0xFF reads as 255 and is not mistaken for the end of the
  // stream.
  if (m_pendingAt < m_pending.size()) return static_cast<unsigned char>(m_pending[m_pendingAt]);
  return m_pBuffer != nullptr ? m_pBuffer->sgetc() : kEnd;
}

int CsvReader::take() {
  int c = kEnd;
  if (m_pendingAt < m_pending.size()) {
    c = static_cast<unsigned char>(m_pending[m_pendingAt++]);
  } else if (m_pBuffer != nullptr) {
    c = m_pBuffer->sbumpc();
  }
  if (c != kEnd) ++m_recordBytes;
  return c;
}

bool CsvReader::fail(std::int64_t line, std::string reason) {
  m_fault = Fault{line, std::move(reason)};
  return false;
}

std::optional<std::vector<std::string>> CsvReader::next() {
  if (m_fault) return std::nullopt;
  if (!m_bStarted) {
    // The first bytes tell a UTF-8 byte-order mark, passed over, from a UTF-16 one.
    m_bStarted = true;
    // A shorter stream just leaves fewer bytes in m_pending, and these are parsed as text.
    for (int i = 0; i < 3 && m_pBuffer != nullptr; ++i) {
      const int c = m_pBuffer->sbumpc();
      if (c == kEnd) break;
      m_pending += static_cast<char>(c);
    }
    if (m_pending.rfind("\xEF\xBB\xBF", 0) == 0) {
      m_pendingAt = 3;
    } else if (m_pending.rfind("\xFF\xFE", 0) == 0 || m_pending.rfind("\xFE\xFF", 0) == 0) {
      fail(0, "is UTF-16 text (it begins with a UTF-16 byte-order mark): save it as UTF-8");
      return std::nullopt;
    }
  }
  std::vector<std::string> fields;
  for (;;) {
    bool blank = true;
    if (!readRecord(fields, blank)) return std::nullopt;
    if (!blank) return fields;
  }
}

bool CsvReader::readRecord(std::vector<std::string>& fields, bool& blank) {
  fields.clear();
  // The end of the stream before any byte is no record and no fault, so a file ending in a line
  // break yields no extra record.
  if (peek() == kEnd) return false;
  m_recordLine = m_line;
  m_recordBytes = 0;
  std::string field;
  bool quoted = false;     // inside a quoted field
  bool wasQuoted = false;  // the field's closing quote has been read
  for (;;) {
    // Checked before each byte is taken, so the field cannot grow without bound, inside quotes
    // either.
    if (m_recordBytes > kMaxRecordBytes) {
      return fail(m_recordLine, "is longer than " + std::to_string(kMaxRecordBytes) +
                                    " bytes: no CSV record of this kind is that long");
    }
    const int c = take();
    if (c == 0) {
      return fail(m_line, "holds a NUL byte: the file is not UTF-8 text (UTF-16 text holds them)");
    }
    if (quoted) {
      if (c == kEnd) return fail(m_recordLine, "has a quote that is never closed");
      if (c == '"') {
        // A doubled quote stands for one: "a""b" reads as a"b. A single one closes the field.
        if (peek() == '"') {
          take();
          field += '"';
        } else {
          quoted = false;
          wasQuoted = true;
        }
        continue;
      }
      // Line breaks inside quotes still count, so later records keep their true line number.
      if (c == '\n') ++m_line;
      field += static_cast<char>(c);
      continue;
    }
    const bool lineEnd = c == '\n' || c == kEnd || (c == '\r' && peek() == '\n');
    if (c == '\r' && !lineEnd) {
      return fail(m_line,
                  "ends a line with a CR alone (old Mac line ends): save it with LF or CRLF line "
                  "ends");
    }
    // A comma alone makes a record: "," gives two empty fields, while a line of spaces is skipped.
    if (c == ',') blank = false;
    if (c == ',' || lineEnd) {
      // Blanks inside the quotes are part of the value, so only an unquoted field is trimmed.
      if (!wasQuoted) trimEnd(field);
      fields.push_back(std::move(field));
      field.clear();
      wasQuoted = false;
      if (lineEnd) {
        // The LF of a CRLF is taken here, or the next record would begin with it and count a
        // second line.
        if (c == '\r') take();
        if (c != kEnd) ++m_line;
        return true;
      }
      continue;
    }
    if (isBlank(c)) {
      if (!field.empty() && !wasQuoted) field += static_cast<char>(c);
      continue;
    }
    blank = false;
    if (wasQuoted) return fail(m_recordLine, "has text after a closing quote");
    if (c == '"') {
      if (!field.empty()) return fail(m_recordLine, "has a quote inside a field");
      quoted = true;
      continue;
    }
    field += static_cast<char>(c);
  }
}

}  // namespace pachislot::sim
