// aquarond: the desktop program.

#include <QApplication>
#include <clocale>

#include "TDocument.h"
#include "TfrmMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Aqua-Rond");
  QApplication::setApplicationName("Aquarond");
  // Numbers in files, logs and formulas always use "." whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");

  aquarond::TDocument document;
  aquarond::TfrmMain window(document);
  window.show();
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) window.OpenFile(args.at(1));
  return app.exec();
}
