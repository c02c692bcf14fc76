#include "sim/MessageText.h"

#include <cstdint>
#include <cstdio>

namespace pachislot::sim {
namespace {

constexpr std::size_t kQuotedCharacters = 32;

// The length of the UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t sequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8 either.
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 0;
  }
  return length;
}

std::string hexEscape(const char* form, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, form, value);
  return buffer;
}

// Appends the character at `at` as it is shown, and returns how many bytes it took. A quoted
// value doubles its backslashes, so that what it shows as an escape is one.
std::size_t appendShown(std::string& out, std::string_view text, std::size_t at, bool value) {
  const std::size_t length = sequenceAt(text, at);
  const auto byte = static_cast<unsigned char>(text[at]);
  if (length == 0) {
    out += hexEscape("\\x%02X", byte);
    return 1;
  }
  if (length == 1) {
    switch (byte) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += value ? "\\\\" : "\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out += hexEscape("\\x%02X", byte);
        } else {
          out += static_cast<char>(byte);
        }
    }
    return 1;
  }
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (byte == 0xC2 && second >= 0x80 && second <= 0x9F) {  // C1 controls, U+0080..U+009F
    out += hexEscape("\\u%04X", second);
  } else {
    out.append(text.substr(at, length));
  }
  return length;
}

}  // namespace

std::string quote(std::string_view text) {
  std::string out = "'";
  std::size_t at = 0;
  for (std::size_t shown = 0; at < text.size() && shown < kQuotedCharacters; ++shown) {
    at += appendShown(out, text, at, true);
  }
  out += "'";
  if (at < text.size()) {
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(text.size()) + " bytes)";
  }
  return out;
}

std::string safeLine(std::string_view text, std::size_t most) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (out.size() >= most) {
      out += "...";
      break;
    }
    at += appendShown(out, text, at, false);
  }
  return out;
}

}  // namespace pachislot::sim
