// An error that no handler of the game catches: stopped at the edge of the event loop, shown with
// its number, source and description, and the end of the program.
#include <QObject>
#include <QPushButton>
#include <QTest>

#include "UiTestSupport.h"
#include "runtime/RuntimeError.h"

namespace pachislot::uitest {
namespace {

TEST(ErrorBoundaryTest, AnUncaughtErrorIsShownAndEndsTheProgram) {
  RecordingBoundary boundary;
  MessageBoxCloser closer;
  bool ranAfter = false;
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ErrorBoundary::guardHandler(
        [] { throw RuntimeError(kErrOverflow, "SlotInf", "オーバーフローしました。"); });
    ErrorBoundary::guardHandler([&] { ranAfter = true; });
  });
  button.click();

  EXPECT_EQ(closer.seen().shown, 1);
  EXPECT_TRUE(closer.seen().text.contains(QStringLiteral("6")));
  EXPECT_TRUE(closer.seen().text.contains(QStringLiteral("SlotInf")));
  EXPECT_TRUE(closer.seen().text.contains(QStringLiteral("オーバーフローしました。")));
  EXPECT_EQ(closer.seen().icon, QMessageBox::Critical);
  EXPECT_TRUE(boundary.ending());
  EXPECT_EQ(boundary.exitCode(), ErrorBoundary::kExitUncaughtError);
  EXPECT_EQ(boundary.endedWith, ErrorBoundary::kExitUncaughtError);
  EXPECT_FALSE(ranAfter);  // nothing of the game runs once the program ends
}

TEST(ErrorBoundaryTest, AnErrorOutOfAMachineHandlerStopsTheGameAtTheBoundary) {
  RecordingBoundary boundary;
  MessageBoxCloser closer;
  MainWindow window(std::make_unique<Day>(standardMachine()));
  window.show();
  // A second registration of a role chain is error 1000 from "SlotInf"; here a handler on the
  // coin button raises it just before the button's own click handler would run.
  QObject::connect(window.panel()->command1(0), &QPushButton::pressed, [&] {
    ErrorBoundary::guardHandler(
        [&] { window.tarnis().SlotInf1.setGain(std::make_unique<Gain>()); });
  });
  QTest::mouseClick(window.panel()->command1(0), Qt::LeftButton);
  EXPECT_EQ(closer.seen().shown, 1);
  EXPECT_TRUE(closer.seen().text.contains(QStringLiteral("1000")));
  EXPECT_TRUE(closer.seen().text.contains(QStringLiteral("オブジェクトは登録済みです")));
  EXPECT_EQ(boundary.endedWith, ErrorBoundary::kExitUncaughtError);
  // The click's own handler was skipped: no game was started.
  EXPECT_EQ(window.tarnis().SlotInf1.daiMode(), 0);
  EXPECT_EQ(window.tarnis().money(), 100000);
}

// An object that throws out of its event handler, past every handler's guard.
class ThrowingObject : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      throw RuntimeError(kErrSubscript, kRuntimeSource, "インデックスが有効範囲にありません。");
    }
    return QObject::event(e);
  }
};

TEST(ErrorBoundaryTest, TheApplicationStopsAnErrorThatEscapesAnEventHandler) {
  RecordingBoundary boundary;
  MessageBoxCloser closer;
  ThrowingObject target;
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&target, &event);
  EXPECT_EQ(closer.seen().shown, 1);
  EXPECT_TRUE(closer.seen().text.contains(QStringLiteral("9")));
  EXPECT_TRUE(closer.seen().text.contains(QStringLiteral("pachislot")));
  EXPECT_EQ(boundary.endedWith, ErrorBoundary::kExitUncaughtError);
}

}  // namespace
}  // namespace pachislot::uitest
