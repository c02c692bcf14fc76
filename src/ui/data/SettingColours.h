// The colours of the six settings, the same in the estimate's bars and in the picture of each
// setting's posterior against games.
#pragma once

#include <QColor>

#include "machine/Gain.h"

namespace pachislot {

// Setting s (1..6) at index s - 1.
inline QColor settingColour(int setting) {
  static const QColor colours[kSettingCount] = {QColor(31, 119, 180), QColor(44, 160, 44),
                                                QColor(150, 150, 30), QColor(255, 127, 14),
                                                QColor(214, 39, 40),  QColor(148, 103, 189)};
  return colours[(setting - 1 + kSettingCount) % kSettingCount];
}

}  // namespace pachislot
