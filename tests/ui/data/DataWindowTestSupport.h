// Helpers of the data window's tests: a day fed by hand, stand-in computations for the table and
// the estimate, a data window on a day of its own, and a player who answers the modal dialogs
// that open (a save dialog, a question, a warning) by typing and clicking.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <numeric>
#include <variant>

#include "UiTestSupport.h"
#include "ui/data/DataWindow.h"

namespace pachislot::uitest {

// A day fed by hand: counted games whose net medals are known.
inline SettledGame counted(std::int64_t bet, std::int64_t paid, bool autoPlay = false) {
  SettledGame game;
  game.counted = true;
  game.medalsBet = bet;
  game.medalsPaid = paid;
  game.autoPlay = autoPlay;
  return game;
}

inline std::vector<analysis::SettingRow> fakeRows(int stopRate, std::optional<int> hazushi) {
  std::vector<analysis::SettingRow> rows;
  for (int s = 1; s <= 6; ++s) {
    // Figures that tell the rate and hazushi they were made for.
    rows.push_back({s, 1.0 / (300.0 - 10 * s), 1.0 / (400.0 - 10 * s),
                    0.9 + 0.01 * s + stopRate / 10000.0 + (hazushi ? 0.0001 * *hazushi : 0.0),
                    0.37 + 0.02 * s, 0.42, 0.53});
  }
  return rows;
}

// A posterior that leans to setting 6 more the more Bigs, times the prior: always sums to 1.
inline std::array<double, 6> fakePosterior(const DayCounts& counts,
                                           const std::vector<analysis::SettingRow>& rows,
                                           const analysis::Prior& prior = analysis::kUniformPrior) {
  std::array<double, 6> p{};
  for (std::size_t i = 0; i < 6; ++i) {
    p[i] = prior[i] * (1.0 + static_cast<double>(i) * static_cast<double>(counts.bigs));
  }
  const double sum = std::accumulate(p.begin(), p.end(), 0.0);
  for (double& v : p) v /= sum;
  EXPECT_EQ(rows.size(), 6u);
  return p;
}

// A data window on a day of its own, next to a headless machine and record grid.
class StandaloneDataWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    tarnis.Form_Load();
    window = std::make_unique<DataWindow>(day, tarnis.SlotInf1, tarnis.scoreGraph().ScoreGrid1);
    window->setRedrawInterval(0);  // every push drawn at once
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override { window.reset(); }

  bool waitForAnalysis() {
    return QTest::qWaitFor([this] { return !window->analysisRunning(); }, 5000);
  }

  RecordingBoundary boundary;
  Tarnis tarnis{standardMachine()};
  DayData day;
  std::unique_ptr<DataWindow> window;
};

// The data window in the program's own windows.
class DataWindowTest : public MainWindowTest {
 protected:
  DataWindow& data() { return *window->dataWindow(); }
  DayData& day() { return window->dayData(); }
};

// Answers the modal dialogs that open while a test runs, one answer each in the order given, as
// the player would: a file dialog by typing a name into its name box and pressing Enter (or
// Escape), a message box by clicking one of its buttons. Remembers what each one showed.
class ModalAnswers {
 public:
  struct Seen {
    QString kind;         // "file" or "box"
    QString title;        // the window title
    QString text;         // a message box's text; a file dialog's proposed name
    QStringList buttons;  // the texts of its buttons
    QStringList labels;   // a file dialog's labels
  };

  ModalAnswers() {
    m_timer.setInterval(15);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start();
  }
  // The next file dialog gets `name` typed and Enter; an empty name presses Escape.
  void typeFileName(const QString& name) { m_answers.push_back(FileName{name}); }
  // The next message box gets a click on `button`.
  void click(QMessageBox::StandardButton button) { m_answers.push_back(button); }

  const std::vector<Seen>& seen() const { return m_seen; }
  bool allAnswered() const { return m_answers.empty(); }

 private:
  struct FileName {
    QString name;
  };

  // Runs on the timer, and answers from a call of its own: an answer that opens another modal
  // dialog (Enter in a file dialog that then asks a question) runs that dialog's loop, where the
  // timer, no longer inside its own call, answers it next.
  void tick() {
    if (m_scheduled) return;
    m_scheduled = true;
    QTimer::singleShot(0, &m_timer, [this] {  // dropped when this object goes
      m_scheduled = false;
      answer();
    });
  }

  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (modal == m_last) {
      // A name that completes to a file there opens the completion list, which takes the first
      // Enter, as it does for the player; the next Enter goes to the dialog.
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
          QTest::keyClick(edit, Qt::Key_Return);
        }
      }
      return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      answerFileDialog(dialog);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      answerBox(box);
    }
  }

  void answerFileDialog(QFileDialog* dialog) {
    Seen seen{QStringLiteral("file"), dialog->windowTitle(), {}, {}, {}};
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit != nullptr) seen.text = edit->text();
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
      if (qobject_cast<const QPushButton*>(b) != nullptr) seen.buttons << b->text();
    }
    for (const QLabel* l : dialog->findChildren<QLabel*>()) seen.labels << l->text();
    m_seen.push_back(seen);
    m_last = dialog;
    if (m_answers.empty() || !std::holds_alternative<FileName>(m_answers.front()) ||
        edit == nullptr) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    const QString name = std::get<FileName>(m_answers.front()).name;
    m_answers.pop_front();
    if (name.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Escape);
      return;
    }
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  void answerBox(QMessageBox* box) {
    Seen seen{QStringLiteral("box"), box->windowTitle(), box->text(), {}, {}};
    for (const QAbstractButton* b : box->buttons()) seen.buttons << b->text();
    m_seen.push_back(seen);
    m_last = box;
    QAbstractButton* button = nullptr;
    if (!m_answers.empty() &&
        std::holds_alternative<QMessageBox::StandardButton>(m_answers.front())) {
      button = box->button(std::get<QMessageBox::StandardButton>(m_answers.front()));
      m_answers.pop_front();
    }
    // A box no answer was given for: OK, else its way out (No, Cancel), so that a question the
    // test did not expect fails the test rather than waiting for ever.
    if (button == nullptr) button = box->button(QMessageBox::Ok);
    if (button == nullptr) button = box->escapeButton();
    if (button == nullptr) button = box->button(QMessageBox::No);
    if (button == nullptr && !box->buttons().isEmpty()) button = box->buttons().back();
    if (button != nullptr) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      box->reject();
    }
  }

  QTimer m_timer;
  std::deque<std::variant<FileName, QMessageBox::StandardButton>> m_answers;
  std::vector<Seen> m_seen;
  QPointer<QWidget> m_last;  // the dialog answered last, which may still be closing
  bool m_scheduled = false;  // an answer waits to run
};

}  // namespace pachislot::uitest
