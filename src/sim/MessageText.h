// Input shown in a message, made safe for a terminal: what a user typed or a file holds may carry
// carriage returns, escape sequences (one clears the screen) or megabytes, and a message must be
// one short line that shows them without acting on them.
//
// Control characters (C0, DEL and C1) are written as escapes (\n, \r, \t, \x1B, \u009B); bytes
// that are not UTF-8 as \xFF; a quoted value doubles its backslashes. Long texts are cut short at
// a character boundary with "...".
//
// Ownership: plain functions on values. Threads: any.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pachislot::sim {

// A value as a message quotes it: 'TEXT', escaped, at most 32 characters of it and then "..."
// with its length in bytes ("'9999...' (10485760 bytes)").
std::string quote(std::string_view text);

// A whole message made one safe line: escaped, and cut short after `most` bytes.
std::string safeLine(std::string_view text, std::size_t most = 300);

}  // namespace pachislot::sim
