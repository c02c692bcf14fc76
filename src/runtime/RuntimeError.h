// Run-time errors of the game: a number, the source that raised it and a description.
// The numbers follow the form run time the game was designed against: 6 overflow, 9 subscript
// out of range, 13 type mismatch; components raise their own numbers (1000 and up).
#pragma once

#include <exception>
#include <string>

namespace pachislot {

inline constexpr int kErrOverflow = 6;
inline constexpr int kErrSubscript = 9;
inline constexpr int kErrTypeMismatch = 13;

// Source of the errors that the run time itself raises.
inline constexpr const char* kRuntimeSource = "pachislot";

class RuntimeError : public std::exception {
 public:
  RuntimeError(int number, std::string source, std::string description);

  int number() const noexcept { return m_iNumber; }
  const std::string& source() const noexcept { return m_sSource; }
  const std::string& description() const noexcept { return m_sDescription; }
  const char* what() const noexcept override { return m_sDescription.c_str(); }

 private:
  int m_iNumber;
  std::string m_sSource;
  std::string m_sDescription;
};

// The run time's own errors, with their standard descriptions. Marked cold: they leave hot loops.
[[noreturn, gnu::cold]] void raiseOverflow();
[[noreturn, gnu::cold]] void raiseSubscriptOutOfRange();
[[noreturn, gnu::cold]] void raiseTypeMismatch();

}  // namespace pachislot
