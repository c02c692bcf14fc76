// The desktop program's auto play timed with the data window shown and hidden, in one run: each
// round starts a fresh main window (with its record and data windows), seeds its machine, and
// auto-plays to the limit on the real 1 ms timer; the data window is hidden for the rounds that
// say so. Prints each round's seconds and the ratio of the shown rounds' total to the hidden ones'.
//
//   data_window_pace [games] [seed] [rounds]     (defaults 6000, 1, 2: hidden, shown, hidden, ...)
//
// Run it on a real display (Xvfb and a window manager) to time what a player sees.
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "entry/Module1.h"
#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "ui/DataWindow.h"
#include "ui/MainWindow.h"
#include "ui/PachislotApplication.h"
#include "ui/QtWarningSink.h"

namespace {

double playRound(int games, std::uint64_t seed, bool dataShown) {
  pachislot::MainWindow window(std::make_unique<pachislot::Day>(pachislot::standardMachine()));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "main window not exposed\n");
  if (!dataShown) window.dataWindow()->hide();
  QTest::qWait(200);
  window.tarnis().Text2.setText(std::to_string(games));
  window.tarnis().SlotInf1.random().seed(seed);
  QElapsedTimer clock;
  clock.start();
  window.tarnis().Command2_Click();
  while (window.tarnis().SlotInf1.isAuto()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  std::printf("%-6s %d games  %.3f s  (%d Big, %d Reg)\n", dataShown ? "shown" : "hidden",
              window.tarnis().games(), seconds, window.tarnis().bigCount(),
              window.tarnis().regCount());
  std::fflush(stdout);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 6000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 2;
  int qtArgc = 1;
  pachislot::PachislotApplication app(qtArgc, argv);
  pachislot::QtWarningSink warnings;
  pachislot::Module1::setWarningSink(&warnings);

  double hidden = 0;
  double shown = 0;
  for (int round = 0; round < rounds; ++round) {
    hidden += playRound(games, seed, false);
    shown += playRound(games, seed, true);
  }
  std::printf("shown / hidden = %.4f\n", shown / hidden);
  pachislot::Module1::setWarningSink(nullptr);
  return 0;
}
