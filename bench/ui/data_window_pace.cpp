// The desktop program's auto play timed at each pace and with the data window shown and hidden,
// in one run: each round starts a fresh main window (with its record and data windows), seeds
// its machine, sets the pace and auto-plays to the limit on the program's own timer; the data
// window is hidden for the rounds that say so. Prints each round's seconds, games a second and
// the frames a second the player saw (repaints of the main window's games box while auto play
// ran, and the longest time between two of them), the program's resident memory (VmRSS) at the
// day's start and end, the ratio of the shown rounds' total to the hidden ones' per pace, and the
// resident memory before the first round and after the last.
//
//   data_window_pace [games] [seed] [rounds] [paces]
//     defaults 6000, 1, 2, designed; paces a comma list of designed, fast, fastest
//
// Run it on a real display (Xvfb and a window manager) to time what a player sees.
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "entry/Module1.h"
#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "ui/app/PachislotApplication.h"
#include "ui/data/DataWindow.h"
#include "ui/play/MainWindow.h"
#include "ui/widgets/AutoSpeed.h"
#include "ui/widgets/QtWarningSink.h"

namespace {

// Counts the paint events of one widget and the longest time between two (from the start of
// the clock to the first, and between any two after it).
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(const QElapsedTimer& clock) : m_clock(clock) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && m_clock.isValid()) {
      ++paints;
      const qint64 now = m_clock.nsecsElapsed();
      longestGapNs = std::max(longestGapNs, now - m_lastNs);
      m_lastNs = now;
    }
    return QObject::eventFilter(watched, event);
  }
  long paints = 0;
  qint64 longestGapNs = 0;

 private:
  const QElapsedTimer& m_clock;
  qint64 m_lastNs = 0;
};

// The resident memory of this process in kB, from /proc/self/status (0 where there is none).
long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

double playRound(int games, std::uint64_t seed, pachislot::AutoSpeed speed, bool dataShown) {
  pachislot::MainWindow window(std::make_unique<pachislot::Day>(pachislot::standardMachine()));
  window.setAutoSpeed(speed);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "main window not exposed\n");
  if (!dataShown) window.dataWindow()->hide();
  QTest::qWait(200);
  window.tarnis().Text2.setText(std::to_string(games));
  window.tarnis().SlotInf1.random().seed(seed);
  QElapsedTimer clock;
  PaintCounter frames(clock);
  window.text1(2)->installEventFilter(&frames);
  const long dayStartKb = residentKb();
  clock.start();
  window.tarnis().Command2_Click();
  while (window.tarnis().SlotInf1.isAuto()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  const long paints = frames.paints;
  window.text1(2)->removeEventFilter(&frames);
  std::printf(
      "%-8s %-6s %d games  %7.3f s  %8.0f games/s  %5.1f frames/s, longest %5.1f ms  VmRSS %ld "
      "-> %ld kB  (%d Big, %d Reg)\n",
      std::string(pachislot::autoSpeedName(speed)).c_str(), dataShown ? "shown" : "hidden",
      window.tarnis().games(), seconds, window.tarnis().games() / seconds,
      static_cast<double>(paints) / seconds, static_cast<double>(frames.longestGapNs) / 1e6,
      dayStartKb, residentKb(), window.tarnis().bigCount(), window.tarnis().regCount());
  std::fflush(stdout);
  return seconds;
}

std::vector<pachislot::AutoSpeed> pacesOf(const char* list) {
  std::vector<pachislot::AutoSpeed> paces;
  std::stringstream names(list);
  std::string name;
  while (std::getline(names, name, ',')) {
    if (const auto speed = pachislot::autoSpeedNamed(name)) {
      paces.push_back(*speed);
    } else {
      std::fprintf(stderr, "data_window_pace: '%s' is not designed, fast or fastest\n",
                   name.c_str());
      std::exit(2);
    }
  }
  return paces;
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 6000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 2;
  const std::vector<pachislot::AutoSpeed> paces = pacesOf(argc > 4 ? argv[4] : "designed");
  int qtArgc = 1;
  pachislot::PachislotApplication app(qtArgc, argv);
  pachislot::QtWarningSink warnings;
  pachislot::Module1::setWarningSink(&warnings);

  const long before = residentKb();
  std::map<pachislot::AutoSpeed, double> hidden;
  std::map<pachislot::AutoSpeed, double> shown;
  for (int round = 0; round < rounds; ++round) {
    for (const pachislot::AutoSpeed speed : paces) {
      hidden[speed] += playRound(games, seed, speed, false);
      shown[speed] += playRound(games, seed, speed, true);
    }
  }
  for (const pachislot::AutoSpeed speed : paces) {
    std::printf("%-8s shown / hidden = %.4f\n",
                std::string(pachislot::autoSpeedName(speed)).c_str(), shown[speed] / hidden[speed]);
  }
  std::printf("VmRSS %ld kB before the first round, %ld kB after the last\n", before, residentKb());
  pachislot::Module1::setWarningSink(nullptr);
  return 0;
}
