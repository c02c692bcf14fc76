// The game's texts (UTF-8, as std::string_view) as the windows' QStrings.
#pragma once

#include <QString>
#include <string_view>

namespace pachislot {

inline QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace pachislot
