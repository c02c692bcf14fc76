// A value or the fault that kept it from being made: what a new module returns instead of
// throwing. The fault says what is wrong and where (a field, a line of a file, an option), so
// that a caller can name it to the user as it stands.
//
// Ownership: a plain value. Threads: any.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace pachislot {

struct Fault {
  std::string where;    // the field, file line or option at fault ("weights.normal[2]")
  std::string message;  // what is wrong with it ("must be a number from 0 up")
  int line = 0;         // the line of a file at fault, 0 when none

  // "where: message", with "line N: " before it when a line is known.
  std::string text() const {
    std::string out = line > 0 ? "line " + std::to_string(line) + ": " : std::string();
    if (!where.empty()) out += where + ": ";
    return out + message;
  }
};

template <class T>
class Outcome {
 public:
  Outcome(T value) : m_held(std::move(value)) {}  // NOLINT: a value converts implicitly
  Outcome(Fault fault) : m_held(std::move(fault)) {}

  bool ok() const noexcept { return std::holds_alternative<T>(m_held); }
  explicit operator bool() const noexcept { return ok(); }

  // The value; asking a fault for it is a broken invariant (std::logic_error).
  const T& value() const& {
    if (!ok()) throw std::logic_error("an outcome with a fault has no value: " + fault().text());
    return std::get<T>(m_held);
  }
  T&& value() && {
    if (!ok()) throw std::logic_error("an outcome with a fault has no value: " + fault().text());
    return std::get<T>(std::move(m_held));
  }
  // The fault; asking a value for one is a broken invariant (std::logic_error).
  const Fault& fault() const {
    if (ok()) throw std::logic_error("an outcome with a value has no fault");
    return std::get<Fault>(m_held);
  }

 private:
  std::variant<T, Fault> m_held;
};

}  // namespace pachislot
