#include "ui/app/PachislotApplication.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ProgramVersion.h"
#include "ui/widgets/ErrorBoundary.h"

namespace pachislot {

PachislotApplication::PachislotApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("pachislot"));
  setApplicationVersion(QString::fromUtf8(kProgramVersion));
  // The installed desktop entry, pachislot.desktop: window systems that match windows to their
  // entry by this name (Wayland) show its name and icon.
  setDesktopFileName(QStringLiteral("pachislot"));
  QFont font(QString::fromUtf8(kFontFamily), kFontPoints);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  // Every window speaks Japanese whatever the system's language, so the toolkit's dialogs do too
  // (a save dialog in English among Japanese windows reads as another program's).
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    m_bToolkitInJapanese = installTranslator(translator);
  }
}

bool PachislotApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  ErrorBoundary::guardEvent([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace pachislot
