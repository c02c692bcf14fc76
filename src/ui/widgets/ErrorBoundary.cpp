#include "ui/widgets/ErrorBoundary.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "runtime/RuntimeError.h"
#include "ui/widgets/PlayHold.h"

namespace pachislot {

namespace {

ErrorBoundary* g_pInnermost = nullptr;

const char* const kErrorTitle = "pachislot";

}  // namespace

ErrorBoundary::ErrorBoundary()
    : m_pOuter(g_pInnermost), m_end([](int exitCode) { QCoreApplication::exit(exitCode); }) {
  g_pInnermost = this;
}

ErrorBoundary::~ErrorBoundary() {
  if (g_pInnermost == this) {
    g_pInnermost = m_pOuter;
  }
}

ErrorBoundary& ErrorBoundary::current() noexcept {
  if (g_pInnermost != nullptr) {
    return *g_pInnermost;
  }
  static ErrorBoundary processWide;
  return processWide;
}

void ErrorBoundary::endProgram(int exitCode) {
  if (!m_bEnding) {
    m_iExitCode = exitCode;
  }
  m_bEnding = true;
  if (m_end) {
    m_end(m_iExitCode);
  }
}

std::string ErrorBoundary::describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const RuntimeError& e) {
    return "実行時エラー '" + std::to_string(e.number()) + "':\n\n" + e.description() +
           "\n\nソース: " + e.source();
  } catch (const std::exception& e) {
    return std::string("予期しないエラー:\n\n") + e.what();
  } catch (...) {
    return "予期しないエラー";
  }
}

void ErrorBoundary::fail(const std::exception_ptr& error) noexcept {
  // An error while the first one is on screen only ends the program; it is not shown again.
  const bool firstError = !m_bEnding && !m_bReporting;
  m_bEnding = true;
  if (m_iExitCode == 0) {
    m_iExitCode = kExitUncaughtError;
  }
  if (firstError && qApp != nullptr) {
    m_bReporting = true;
    try {
      QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kErrorTitle),
                      QString::fromStdString(describe(error)), QMessageBox::Ok);
      PlayHold::exec(box);
    } catch (...) {
      // Nothing more can be shown; the program still ends.
    }
    m_bReporting = false;
  }
  if (m_end) {
    try {
      m_end(m_iExitCode);
    } catch (...) {
      // Ending cannot fail further: the handlers are stopped already.
    }
  }
}

}  // namespace pachislot
