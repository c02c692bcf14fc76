/*
 * Builds the run time's own errors in one place: each raise function throws a RuntimeError that
 * pairs a fixed number with its Japanese description and the common source name.
 */
#include "runtime/RuntimeError.h"

#include <utility>

namespace pachislot {

RuntimeError::RuntimeError(int number, std::string source, std::string description)
    : m_iNumber(number), m_sSource(std::move(source)), m_sDescription(std::move(description)) {}

void raiseOverflow() {
  throw RuntimeError(kErrOverflow, kRuntimeSource, "オーバーフローしました。");
}

void raiseSubscriptOutOfRange() {
  throw RuntimeError(kErrSubscript, kRuntimeSource, "インデックスが有効範囲にありません。");
}

void raiseTypeMismatch() {
  throw RuntimeError(kErrTypeMismatch, kRuntimeSource, "型が一致しません。");
}

}  // namespace pachislot
