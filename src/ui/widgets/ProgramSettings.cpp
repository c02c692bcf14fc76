/*
 * Reads and writes preferences through one QSettings object, which the constructor opens and the
 * other members share. Reading falls back to a default, or to none, where nothing usable is
 * stored, because the file may be missing, old or edited by hand. The setters store what they are
 * given without checking it, so the range and validity checks sit in the readers. A stored value
 * is visible to the readers at once, but reaches the disk when QSettings next syncs, by itself or
 * through sync().
 */
#include "ui/widgets/ProgramSettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "analysis/PriorText.h"
#include "record/Practice.h"

namespace pachislot {

namespace {

constexpr const char* kAutoSpeedKey = "play/autoSpeed";
constexpr const char* kPriorKey = "estimate/prior";
constexpr const char* kAdviceByKey = "advice/gamesLeftBy";
constexpr const char* kAdviceGamesKey = "advice/gamesLeft";
constexpr const char* kAdviceHoursKey = "advice/hoursLeft";
constexpr const char* kAdviceGamesPerHourKey = "advice/gamesPerHour";
constexpr const char* kAdviceMoveKey = "advice/moveGames";

// Saving and restoring both build their keys here, so they cannot drift apart: name "Main" with
// "size" gives "windows/Main/size".
QString key(const QString& name, const char* what) {
  return QStringLiteral("windows/") + name + QLatin1Char('/') + QString::fromUtf8(what);
}

}  // namespace

ProgramSettings::ProgramSettings(const std::optional<QString>& folder) {
  // A given folder forces the INI format at an explicit path; without one QSettings picks the
  // platform's native store.
  if (folder) {
    m_pSettings = std::make_unique<QSettings>(QDir(*folder).filePath(QString::fromUtf8(kFileName)),
                                              QSettings::IniFormat);
  } else {
    m_pSettings = std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("pachislot"),
                                              QStringLiteral("pachislot"));
  }
}

analysis::Prior ProgramSettings::hallWeights() const {
  const QString text = m_pSettings->value(QStringLiteral("practice/hallWeights")).toString();
  const auto weights = readWeightsText(text.toStdString());
  // A true result from checkPrior means refusal, so text that does not parse and weights that fail
  // the check both end at the default.
  if (!weights || analysis::checkPrior(*weights)) return kDefaultHallWeights;
  return *weights;
}

void ProgramSettings::setHallWeights(const analysis::Prior& weights) {
  m_pSettings->setValue(QStringLiteral("practice/hallWeights"),
                        QString::fromStdString(weightsText(weights)));
}

bool ProgramSettings::drawsFromHall() const {
  return m_pSettings->value(QStringLiteral("practice/fromHall"), false).toBool();
}

bool ProgramSettings::hidesEstimate() const {
  return m_pSettings->value(QStringLiteral("practice/hideEstimate"), false).toBool();
}

void ProgramSettings::setHidesEstimate(bool hides) {
  m_pSettings->setValue(QStringLiteral("practice/hideEstimate"), hides);
}

void ProgramSettings::setDrawsFromHall(bool fromHall) {
  m_pSettings->setValue(QStringLiteral("practice/fromHall"), fromHall);
}

void ProgramSettings::saveWindow(const QString& name, const QWidget& window) {
  // Both are needed: move() places the frame's corner, while resize() takes the client area
  // without title bar and borders.
  m_pSettings->setValue(key(name, "frame"), window.frameGeometry());
  m_pSettings->setValue(key(name, "size"), window.size());
}

bool ProgramSettings::restoreWindow(const QString& name, QWidget& window) {
  const QVariant frameValue = m_pSettings->value(key(name, "frame"));
  const QVariant sizeValue = m_pSettings->value(key(name, "size"));
  // A missing key gives an invalid QVariant, which converts to neither type, so a first start
  // leaves here.
  if (!frameValue.canConvert<QRect>() || !sizeValue.canConvert<QSize>()) {
    return false;
  }
  const QRect frame = frameValue.toRect();
  const QSize size = sizeValue.toSize();
  // A client area cannot exceed its own frame: 800 wide in a frame of 816 passes, 820 does not.
  if (!frame.isValid() || !size.isValid() || size.width() > frame.width() ||
      size.height() > frame.height()) {
    return false;
  }
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // The available area leaves out taskbars and docks, so a frame reaching under one is refused.
    screens.append(screen->availableGeometry());
  }
  if (!fits(frame, screens)) {
    return false;
  }
  // The limits may have changed since the save: a stored width of 300 under a minimum of 400
  // becomes 400. Nothing touches the window before this point, so each false return leaves it as
  // it was.
  window.resize(size.expandedTo(window.minimumSize()).boundedTo(window.maximumSize()));
  window.move(frame.topLeft());
  return true;
}

QString ProgramSettings::priorText() const {
  const QString text = m_pSettings->value(QString::fromUtf8(kPriorKey)).toString();
  if (text.isEmpty()) return {};
  // The kept text is parsed and written out again, so callers get the weightsText form however the
  // file spells it.
  const analysis::PriorReading reading = analysis::readPrior(text.toStdString());
  return reading.prior ? QString::fromStdString(weightsText(*reading.prior)) : QString();
}

void ProgramSettings::setPriorText(const QString& text) {
  m_pSettings->setValue(QString::fromUtf8(kPriorKey), text);
}

AdviceChoices ProgramSettings::adviceChoices() const {
  AdviceChoices choices;
  const QSettings& s = *m_pSettings;
  // Each value on its own: one that is not there, not a number or out of range stays the default.
  const auto whole = [&s](const char* key, int least, int most, int& value) {
    bool ok = false;
    const int read = s.value(QString::fromUtf8(key)).toInt(&ok);
    if (ok && read >= least && read <= most) value = read;
  };
  whole(kAdviceGamesKey, 1, AdviceChoices::kMostGames, choices.gamesLeft);
  whole(kAdviceGamesPerHourKey, 1, 9999, choices.gamesPerHour);
  whole(kAdviceMoveKey, 0, AdviceChoices::kMostGames, choices.moveGames);
  bool ok = false;
  const double hours = s.value(QString::fromUtf8(kAdviceHoursKey)).toDouble(&ok);
  // A stored NaN fails both comparisons and leaves the default too.
  if (ok && hours >= 0.1 && hours <= 99.0) choices.hours = hours;
  const QString way = s.value(QString::fromUtf8(kAdviceByKey)).toString();
  // Any other text, a missing key included, means counting by games.
  choices.byHours = way == QStringLiteral("hours");
  return choices;
}

void ProgramSettings::setAdviceChoices(const AdviceChoices& choices) {
  QSettings& s = *m_pSettings;
  s.setValue(QString::fromUtf8(kAdviceByKey),
             choices.byHours ? QStringLiteral("hours") : QStringLiteral("games"));
  // Games and hours are both stored whichever is in use, so switching between them loses neither.
  s.setValue(QString::fromUtf8(kAdviceGamesKey), choices.gamesLeft);
  s.setValue(QString::fromUtf8(kAdviceHoursKey), choices.hours);
  s.setValue(QString::fromUtf8(kAdviceGamesPerHourKey), choices.gamesPerHour);
  s.setValue(QString::fromUtf8(kAdviceMoveKey), choices.moveGames);
}

std::optional<AutoSpeed> ProgramSettings::autoSpeed() const {
  const QByteArray name = m_pSettings->value(QString::fromUtf8(kAutoSpeedKey)).toString().toUtf8();
  // The view points into `name`, which must stay alive until the lookup returns.
  return autoSpeedNamed(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

void ProgramSettings::setAutoSpeed(AutoSpeed speed) {
  const std::string_view name = autoSpeedName(speed);
  m_pSettings->setValue(QString::fromUtf8(kAutoSpeedKey),
                        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

AutoSpeed ProgramSettings::startingSpeed(std::optional<AutoSpeed> given) const {
  // A given pace wins for this run but is not stored, so the kept choice survives it.
  if (given) return *given;
  return autoSpeed().value_or(AutoSpeed::Designed);
}

bool ProgramSettings::fits(const QRect& frame, const QList<QRect>& screens) {
  for (const QRect& screen : screens) {
    // One screen must hold the whole frame: with two 1920-wide screens side by side, a frame 800
    // wide at x = 1500 spans both and fits neither.
    if (screen.contains(frame)) {
      return true;
    }
  }
  return false;
}

bool ProgramSettings::sync() {
  m_pSettings->sync();
  // QSettings::sync() returns nothing, so a failed write shows only in the status read after it.
  return m_pSettings->status() == QSettings::NoError;
}

}  // namespace pachislot
