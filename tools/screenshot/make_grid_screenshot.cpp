// make_grid_screenshot: shows the main window in grid generation mode with the generator's
// example input generated to the end, as a user sees it before "Create aquifers", and saves a
// picture of the screen.
//
//   make_grid_screenshot OUTPUT.png [mesh]
//
// With "mesh" the mesh generator's example input is generated instead (its graded mesh).
//
// Meant to run under a virtual X server (as scripts/screenshot.sh runs make_screenshot); the
// settings are not read or written.

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <clocale>
#include <cstdio>
#include <string>

#include "TDocument.h"
#include "TGridController.h"
#include "TGridSession.h"
#include "TMapWidget.h"
#include "TfrmMain.h"
#include "TfrmNewGrid.h"
#include "files/TPrompt.h"
#include "network/TGrid.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const bool mesh = argc == 3 && std::string(argv[2]) == "mesh";
  if (argc != 2 && !mesh) {
    std::fprintf(stderr, "usage: make_grid_screenshot OUTPUT.png [mesh]\n");
    return 2;
  }
  aquarond::TDocument document;
  const QSize screen = QApplication::primaryScreen()->size();
  document.Options().LoadDefaults({screen.width(), screen.height()});
  document.Options().MainWindow = {0, 0, screen.width(), screen.height(), aquarond::TWindowState::Normal};

  aquarond::TfrmMain window(document);
  aquarond::TScriptedPrompt prompt;  // the closing message is not shown over the map
  window.SetPrompt(&prompt);
  window.show();
  aquarond::TGridController& controller = window.GridController();
  controller.ChooseNewGrid = [mesh] {
    return mesh ? aquarond::NewGridChoice::NewMesh : aquarond::NewGridChoice::NewGrid;
  };
  controller.AskProjectInformation = [](std::array<std::string, 14>& lines) {
    lines.fill("");
    lines[0] = "Example";
    return true;
  };
  window.Command("actionNewGrid")->trigger();
  const QString prefix = mesh ? "actionMesh" : "actionGrid";
  window.Command(prefix + "Example")->trigger();
  for (int i = 0; i < 6; ++i) window.Command(prefix + "NextStep")->trigger();
  window.SetPrompt(nullptr);

  QElapsedTimer clock;
  clock.start();
  while ((window.Map().IsDrawing() || clock.elapsed() < 500) && clock.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);

  const QPixmap picture = QApplication::primaryScreen()->grabWindow(0);
  if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "make_grid_screenshot: the picture could not be saved to %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
