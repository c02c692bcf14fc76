// What the batch simulator's three reports share: the document type, the header that opens every
// document and every table (the program, and the skill-stop rate and hazushi the figures hold
// for), and the way numbers are written in the tables.
//
// Ownership: plain functions on values. Threads: any.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "machine/PlayStyle.h"

namespace pachislot::sim {

using Json = nlohmann::ordered_json;

// {"program": "pachislot-sim", the keys of `before` in their order, "stop_rate": R,
// "hazushi": N or null}.
Json reportHeader(const PlayStyle& style, const Json& before = Json::object());

// "skill-stop rate R %, hazushi off" or "... hazushi N games", from a report's header.
std::string styleText(const Json& report);

// A number, or null for none.
Json orNull(const std::optional<double>& value);

// A number formatted by a printf format that takes one double ("%.2f", "%+.4f", "%6.1f%%").
std::string formatted(const char* format, double value);

// The table cells of a document's numbers; "-" for null.
std::string fixed(double value, int decimals);         // "12.35"
std::string number(const Json& value, int decimals);   // "12.35"
std::string percent(const Json& value, int decimals);  // a fraction as "96.326 %"
std::string oneIn(const Json& value, int decimals);    // games per bonus as "1/296.3"
std::string cell(const Json& value, const char* format);

// Columns a text takes on a terminal (full-width forms and CJK take two), and padding to them.
std::size_t displayWidth(const std::string& text);
std::string padRight(const std::string& text, std::size_t width);
std::string padLeft(const std::string& text, std::size_t width);

}  // namespace pachislot::sim
