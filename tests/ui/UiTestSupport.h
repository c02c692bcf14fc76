// Helpers of the windows' tests: typing as a paste or key by key, closing the next message box,
// and a main window shown the way the program shows it.
#pragma once

#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "ui/play/MainWindow.h"
#include "ui/play/RecordWindow.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/ErrorBoundary.h"

namespace pachislot::uitest {

// An error boundary that records the end of the program instead of leaving the event loops, so
// that the tests after it run on in the same process.
class RecordingBoundary : public ErrorBoundary {
 public:
  RecordingBoundary() {
    setEndAction([this](int exitCode) { endedWith = exitCode; });
  }
  int endedWith = -1;  // the exit code asked for; -1 while the program goes on
};

// Replaces the whole text of a box as one edit by the player (a paste over the selection), so
// the change handler sees the finished text once.
inline void typeWhole(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty()) {
    edit->del();
  } else {
    edit->insert(text);
  }
}

// Types keys into a box as the player does, one key event after another, after Ctrl+A has
// selected its text so that the keys replace it. With a delay the event loop runs before each key
// (the auto-play timer ticks meanwhile), as it does between a player's keystrokes.
inline void typeKeys(QWidget* box, const QString& keys, int delayMs = -1) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, keys, Qt::NoModifier, delayMs);
}

// Asks a top-level window to close the way the window system does when the user clicks its close
// box: a spontaneous close event to its native window.
inline void closeByUser(QWidget* window) {
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// Whether a box shows every character of its text. A QLineEdit scrolls a text too wide for its
// room so as to keep the cursor in view: with the cursor after the last character such a text
// starts further left than with the cursor before the first, by more than nothing. (The box
// gives the cursor's place as the middle of a rectangle a few pixels wide.)
inline testing::AssertionResult showsWholeText(QLineEdit* box) {
  const int kept = box->cursorPosition();
  const auto cursorAt = [box](int position) {
    box->setCursorPosition(position);
    box->repaint();  // the box works out how far it scrolls when it paints
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  };
  const int first = cursorAt(0).center().x();
  const int last = cursorAt(static_cast<int>(box->text().size())).center().x();
  box->setCursorPosition(kept);
  box->repaint();
  const int advance = qRound(QFontMetricsF(box->font()).horizontalAdvance(box->text()));
  if (last - first < advance) {
    return testing::AssertionFailure() << "'" << box->text().toStdString() << "' is scrolled by "
                                       << advance - (last - first) << " px";
  }
  if (last > box->width() - 2) {
    return testing::AssertionFailure() << "'" << box->text().toStdString() << "' ends at " << last
                                       << " of " << box->width() << " px";
  }
  return testing::AssertionSuccess();
}

// What a message box showed before the test closed it.
struct SeenBox {
  int shown = 0;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool modal = false;
};

// Watches for modal message boxes while a test runs and closes each with its OK button, as the
// player would; remembers the last one.
class MessageBoxCloser {
 public:
  MessageBoxCloser() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { closeOpenBox(); });
    m_timer.start();
  }
  const SeenBox& seen() const { return m_seen; }

 private:
  void closeOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      return;
    }
    ++m_seen.shown;
    m_seen.title = box->windowTitle();
    m_seen.text = box->text();
    m_seen.icon = box->icon();
    m_seen.modal = box->isModal();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }

  QTimer m_timer;
  SeenBox m_seen;
};

// The data window's table from a quick stand-in: the exact analysis takes a second (many in the
// sanitizer build) on a worker, which no test but the data window's own needs.
inline std::vector<analysis::SettingRow> quickAnalysisRows(int stopRate,
                                                           std::optional<int> hazushi) {
  std::vector<analysis::SettingRow> rows;
  for (int s = 1; s <= 6; ++s) {
    rows.push_back({s, 1.0 / (300.0 - 10 * s), 1.0 / (450.0 - 20 * s),
                    0.95 + 0.03 * s + (hazushi ? 0.01 : 0.0) - (100 - stopRate) * 0.002,
                    0.37 + 0.02 * s, 0.44 + 0.025 * s, 0.52 + 0.03 * s});
  }
  return rows;
}

// Answers the next modal message boxes while it lives by clicking the button with the given text,
// as the player would (a box without it is rejected); remembers how many it saw and what the last
// one said.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QString button) : m_button(std::move(button)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start();
  }
  int shown = 0;
  QString title;
  QString text;

 private:
  void answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    ++shown;
    title = box->windowTitle();
    text = box->text();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == m_button) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    box->reject();
  }

  QString m_button;
  QTimer m_timer;
};

// The main window as the program opens it: Form_Load, then shown; the record window opens too.
class MainWindowTest : public testing::Test {
 protected:
  static std::vector<analysis::SettingRow> quickRows(int stopRate, std::optional<int> hazushi) {
    return quickAnalysisRows(stopRate, hazushi);
  }
  virtual DataWindow::AnalysisFunction analysis() { return &quickRows; }

  void SetUp() override {
    window = std::make_unique<MainWindow>(std::make_unique<Day>(standardMachine()), analysis());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The main window has the keyboard, as after the program starts: focus moves as it would.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Start-up seeded the machine from the clock; the tests play one fixed stream instead, so
    // that a test that plays a few games by hand meets the same draws (and no Big among them)
    // every run.
    slot().random().seed(kSeed);
  }
  void TearDown() override { window.reset(); }

  static constexpr std::uint64_t kSeed = 20261220;

  SlotPanelWidget& panel() { return *window->panel(); }
  Tarnis& tarnis() { return window->tarnis(); }
  SlotInf& slot() { return window->tarnis().SlotInf1; }

  // Presses the live game button by a mouse click; false when none is live.
  bool pressLiveButton() {
    for (int i = 0; i < 3; ++i) {
      QPushButton* button = panel().command1(i);
      if (button->isEnabled()) {
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
      }
    }
    return false;
  }

  RecordingBoundary boundary;  // an ended program stays with this test
  std::unique_ptr<MainWindow> window;
};

}  // namespace pachislot::uitest
