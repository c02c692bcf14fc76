// Test helper: the number of the run-time error that a piece of code raises, 0 when it raises
// none.
#pragma once

#include "runtime/RuntimeError.h"

namespace pachislot {

template <class F>
int errorNumberOf(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace pachislot
