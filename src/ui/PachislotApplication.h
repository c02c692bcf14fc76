// The desktop program's application object: the user-interface font that fits the designed
// control sizes and Japanese captions, and the last line of the error boundary around every event.
#pragma once

#include <QApplication>

namespace pachislot {

class PachislotApplication final : public QApplication {
 public:
  // Captions are designed 180 twips high: 9 points.
  static constexpr int kFontPoints = 9;
  static constexpr const char* kFontFamily = "Noto Sans CJK JP";

  PachislotApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace pachislot
