/*
 * Small helpers that start a report document and turn its values into table text. The formatters
 * that take a Json value print "-" for null, so callers can pass a missing figure straight
 * through. The padding functions measure text in terminal columns rather than bytes, which keeps
 * columns aligned when names hold Japanese characters.
 */
#include "sim/ReportText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace pachislot::sim {

Json reportHeader(const PlayStyle& style, const Json& before) {
  Json header;
  header["program"] = "pachislot-sim";
  // The style is written after these, so a stop_rate or hazushi key in `before` would be
  // overwritten.
  for (const auto& [key, value] : before.items()) header[key] = value;
  header["stop_rate"] = style.stopRate;
  header["hazushi"] = style.hazushi ? Json(*style.hazushi) : Json(nullptr);
  return header;
}

std::string styleText(const Json& report) {
  return "skill-stop rate " + std::to_string(report["stop_rate"].get<int>()) + " %, hazushi " +
         (report["hazushi"].is_null() ? std::string("off")
                                      : std::to_string(report["hazushi"].get<int>()) + " games");
}

Json orNull(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// The format must hold exactly one conversion for a double; text beyond 63 characters is cut off.
std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string number(const Json& value, int decimals) {
  return value.is_null() ? std::string("-") : fixed(value.get<double>(), decimals);
}

std::string percent(const Json& value, int decimals) {
  return value.is_null() ? std::string("-") : fixed(100.0 * value.get<double>(), decimals) + " %";
}

// The value is already the x of 1/x, so it is not inverted: 250 gives "1/250.0".
std::string oneIn(const Json& value, int decimals) {
  return value.is_null() ? std::string("-") : "1/" + fixed(value.get<double>(), decimals);
}

std::string cell(const Json& value, const char* format) {
  return value.is_null() ? std::string("-") : formatted(format, value.get<double>());
}

std::size_t displayWidth(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t code = byte;
    std::size_t length = 1;
    if (byte >= 0xF0) {
      length = 4;
    } else if (byte >= 0xE0 && i + 2 < text.size()) {
      length = 3;
      // Joins the payload bits of a three-byte UTF-8 sequence: E3 81 82 gives 0x3042, which takes
      // two columns.
      code = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    } else if (byte >= 0xC0) {
      length = 2;
    }
    // A sequence cut short by the end of the text must not carry the index past it.
    length = std::min(length, text.size() - i);
    // Half-width katakana, 0xFF61 to 0xFF9F, take one column although they lie in the wide range.
    const bool wide =
        length == 4 || (code >= 0x1100 && !(code >= 0xFF61 && code <= 0xFF9F) && length == 3);
    width += wide ? 2 : 1;
    i += length;
  }
  return width;
}

// Text already as wide as the column is returned whole, never cut, so a long name pushes its row
// to the right.
std::string padRight(const std::string& text, std::size_t width) {
  const std::size_t used = displayWidth(text);
  return used >= width ? text : text + std::string(width - used, ' ');
}

std::string padLeft(const std::string& text, std::size_t width) {
  const std::size_t used = displayWidth(text);
  return used >= width ? text : std::string(width - used, ' ') + text;
}

}  // namespace pachislot::sim
