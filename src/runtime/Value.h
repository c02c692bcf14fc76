// An untyped value of the run time: a number or a text. Tables handed in from outside (a role's
// odds) may hold either; a text is read strictly when a number is needed.
#pragma once

#include <string>
#include <variant>

namespace pachislot {

using Value = std::variant<double, std::string>;

// The value as a double real: a number as it is, a text by the strict reading (type mismatch,
// error 13, when it is not wholly a number).
double numberOf(const Value& value);

}  // namespace pachislot
