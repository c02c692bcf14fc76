#include "ui/widgets/PlayHold.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <optional>

namespace pachislot {

// Follows its window's show and hide; a child of the window, so it goes with it.
class ShownHold final : public QObject {
 public:
  explicit ShownHold(QWidget& window) : QObject(&window) {
    window.installEventFilter(this);
    if (window.isVisible()) m_hold.emplace();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent()) {
      if (event->type() == QEvent::Show && !m_hold) m_hold.emplace();
      if (event->type() == QEvent::Hide) m_hold.reset();
    }
    return false;
  }

 private:
  std::optional<PlayHold::Scope> m_hold;
};

int PlayHold::exec(QDialog& box) {
  const Scope hold;
  return box.exec();
}

void PlayHold::whileShown(QWidget& window) {
  new ShownHold(window);
}

}  // namespace pachislot
