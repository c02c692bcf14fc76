// The desktop program's application object: the user-interface font that fits the designed
// control sizes and Japanese captions, the toolkit's own words (a file dialog's buttons and
// labels, a message box's はい and いいえ) in Japanese like the program's, and the last line of
// the error boundary around every event.
#pragma once

#include <QApplication>

namespace pachislot {

class PachislotApplication final : public QApplication {
 public:
  // Captions are designed 180 twips high: 9 points.
  static constexpr int kFontPoints = 9;
  static constexpr const char* kFontFamily = "Noto Sans CJK JP";

  // Without Qt's Japanese translation installed (qt6-translations-l10n) the toolkit's words stay
  // in English and the program runs on.
  PachislotApplication(int& argc, char** argv);
  // Whether the toolkit's Japanese words were found and are in use.
  bool toolkitInJapanese() const noexcept { return m_bToolkitInJapanese; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  bool m_bToolkitInJapanese = false;
};

}  // namespace pachislot
