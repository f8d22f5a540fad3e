// aquarond: the desktop program.

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <clocale>

#include "TDocument.h"
#include "TQtSettingsStore.h"
#include "TfrmMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Aqua-Rond");
  QApplication::setApplicationName("Aquarond");
  // The icon and desktop entry the package installs.
  QApplication::setDesktopFileName("aquarond");
  QApplication::setWindowIcon(QIcon::fromTheme("aquarond"));
  // Numbers in files, logs and formulas always use "." whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");

  aquarond::TDocument document;
  aquarond::TQtSettingsStore settings;
  // Defaults centred on this screen, then what the user saved.
  const QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->size() : QSize(1920, 1080);
  document.Options().LoadDefaults({screen.width(), screen.height()});
  // No placement until the user's is read: the first start sizes the window to the screen.
  document.Options().MainWindow = {};
  document.Options().LoadFromRegistry(settings);

  aquarond::TfrmMain window(document);
  window.SetSettingsStore(&settings);
  window.show();
  const QStringList args = QApplication::arguments();
  // Opened once the event loop runs: a batch file may end the program (EXIT) through the window.
  if (args.size() > 1)
    QTimer::singleShot(0, &window, [&window, file = args.at(1)] { window.OpenFile(file); });
  else
    QTimer::singleShot(0, &window, [&window] { window.OfferFirstStart(); });
  return app.exec();
}
