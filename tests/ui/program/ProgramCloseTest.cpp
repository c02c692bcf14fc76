// The real program on a real X server: a private Xvfb server is started on a free display, the
// program is started on it, its three windows are found by their titles, closing the record and
// data windows leaves it running, and closing the main window the way a window manager does (a
// WM_DELETE_WINDOW message) ends the program. Started with Qt's own options instead of the
// environment, it opens its windows where they say. The program keeps its days in a data folder
// of the test's own and knows a home of the test's own.
#include <memory>

#include "ProgramSupport.h"

namespace pachislot::programtest {
namespace {

TEST_F(ProgramTest, ClosingTheMainWindowEndsTheProgramAndTheOtherWindowsOnlyMinimise) {
  Display* display = m_pDisplay;
  const auto started = start();
  Program& program = *started;
  WindowFinder finder(display);
  const auto mainWindow = waitForWindow(finder, "メイン", program);
  const auto recordWindow = waitForWindow(finder, "記録", program);
  const auto dataWindow = waitForWindow(finder, "データ", program);
  ASSERT_TRUE(mainWindow.has_value()) << "no window titled メイン";
  ASSERT_TRUE(recordWindow.has_value()) << "no window titled 記録";
  ASSERT_TRUE(dataWindow.has_value()) << "no window titled データ";

  // The record and data windows refuse the close: the program goes on.
  askToClose(display, *recordWindow);
  EXPECT_FALSE(program.waitForEnd(500ms).has_value()) << "closing 記録 ended the program";
  askToClose(display, *dataWindow);
  EXPECT_FALSE(program.waitForEnd(500ms).has_value()) << "closing データ ended the program";

  askToClose(display, *mainWindow);
  const auto status = program.waitForEnd(kEndTimeout);
  ASSERT_TRUE(status.has_value()) << "the program still runs after its main window closed";
  ASSERT_TRUE(WIFEXITED(*status)) << "the program did not end normally";
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// The program reads its own command line before the toolkit: Qt's options still reach it. With no
// DISPLAY in the environment the windows can only appear on the display that -display names.
TEST_F(ProgramTest, QtsOwnOptionsStillReachTheToolkit) {
  const auto started = start(DisplayBy::QtOptions);
  Program& program = *started;
  WindowFinder finder(m_pDisplay);
  const auto mainWindow = waitForWindow(finder, "メイン", program);
  ASSERT_TRUE(mainWindow.has_value()) << "no window titled メイン on " << m_server.display();

  askToClose(m_pDisplay, *mainWindow);
  const auto status = program.waitForEnd(kEndTimeout);
  ASSERT_TRUE(status.has_value()) << "the program still runs after its main window closed";
  ASSERT_TRUE(WIFEXITED(*status)) << "the program did not end normally";
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace pachislot::programtest
