/*
 * Reads a variant as a number, parsing only when it holds text.
 */
#include "runtime/Value.h"

#include "runtime/Text.h"

namespace pachislot {

double numberOf(const Value& value) {
  if (const double* number = std::get_if<double>(&value)) return *number;
  return toNumberStrict(std::get<std::string>(value));
}

}  // namespace pachislot
