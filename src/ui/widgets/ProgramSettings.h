// What the program remembers between runs beside the kept days, through QSettings: each window's
// place and size, by the window's name, the pace of auto play the player last chose, the prior of
// the setting estimate the player last chose in the data window, the games left of its panel 判断,
// and the practice's choice of what a hidden day's setting is drawn from (every setting as likely,
// or a hall's six weights, which the player edits) and whether it keeps the estimate back too. The
// settings file is the user's (QSettings' own place for the program:
// ~/.config/pachislot/pachislot.conf on Linux), or pachislot.conf in the folder that `--data-dir`
// names, so that a separate data folder is a separate player altogether.
//
// A window is put back only where its whole frame, as it was saved, lies on one of the screens
// there are now: a place saved on a screen that has gone (or grown smaller) is forgotten for this
// run and the window is placed as at a first start. The machine's and the player's options (the
// setting, skill-stop rate, hazushi, exchange rate and auto-play limit) are not kept here: they
// start from their designed values, and a resumed day brings back its own.
//
// Ownership: owns its QSettings. Threads: the window thread.
#pragma once

#include <QRect>
#include <QSettings>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "analysis/SettingEstimate.h"
#include "ui/widgets/AdviceChoices.h"
#include "ui/widgets/AutoSpeed.h"

class QWidget;

namespace pachislot {

class ProgramSettings {
 public:
  static constexpr const char* kFileName = "pachislot.conf";

  // The user's settings, or those in `folder` when one is given.
  explicit ProgramSettings(const std::optional<QString>& folder = std::nullopt);
  ProgramSettings(const ProgramSettings&) = delete;
  ProgramSettings& operator=(const ProgramSettings&) = delete;

  QSettings& settings() noexcept { return *m_pSettings; }
  QString fileName() const { return m_pSettings->fileName(); }

  // Keeps the window's place (its frame on the screen) and size (its client area).
  void saveWindow(const QString& name, const QWidget& window);
  // Moves and sizes the window as it was saved when that fits a screen now; false (and the window
  // untouched) when nothing was saved, the values are unreadable or they fit no screen.
  bool restoreWindow(const QString& name, QWidget& window);

  // The hall's weights of settings 1..6 for a hidden day, kDefaultHallWeights until others are
  // kept (and when the kept ones are not six weights with a positive sum); and whether the last
  // hidden day was drawn from them (false, the default: every setting as likely).
  static constexpr analysis::Prior kDefaultHallWeights{35, 25, 20, 10, 6, 4};
  analysis::Prior hallWeights() const;
  void setHallWeights(const analysis::Prior& weights);
  bool drawsFromHall() const;
  void setDrawsFromHall(bool fromHall);
  // Whether the last hidden day kept the estimate and the posterior picture back until its
  // answer as well (false, the default).
  bool hidesEstimate() const;
  void setHidesEstimate(bool hides);

  // The prior the player last chose for the estimate, as DataWindow::priorText() gives it: empty
  // for the uniform one (also when none was kept, or the kept one is no prior), else the hall
  // weights in the form `--prior` takes.
  QString priorText() const;
  void setPriorText(const QString& text);

  // The panel 判断's games left and move's cost as the player last gave them; the defaults of
  // AdviceChoices where none were kept, and each value that cannot be read or is out of range.
  AdviceChoices adviceChoices() const;
  void setAdviceChoices(const AdviceChoices& choices);

  // The pace of auto play the player last chose; none when none was kept or it cannot be read.
  std::optional<AutoSpeed> autoSpeed() const;
  void setAutoSpeed(AutoSpeed speed);
  // The pace the windows start with: the one the command line gives, else the last chosen, else
  // the designed pace.
  AutoSpeed startingSpeed(std::optional<AutoSpeed> given) const;

  // Whether a frame lies whole inside one of the given screen areas.
  static bool fits(const QRect& frame, const QList<QRect>& screens);

  // Writes what is pending to the file; false (the file untouched) when it could not be written.
  bool sync();

 private:
  std::unique_ptr<QSettings> m_pSettings;
};

}  // namespace pachislot
