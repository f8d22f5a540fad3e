// make_screenshot: shows the main window with an example project as a user would see it after a
// calculation and a water balance of the marked nodes, the aquifer's head chosen in the data
// panel, and saves a picture of the screen.
//
//   make_screenshot PROJECT.fpr OUTPUT.png
//
// Meant to run under a virtual X server (scripts/screenshot.sh); the settings are not read or
// written, so the picture does not depend on the user.

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdio>

#include "TDataPanel.h"
#include "TDocument.h"
#include "TMapWidget.h"
#include "TfrmCalculation.h"
#include "TfrmMain.h"
#include "model/TModel.h"

namespace {

void Wait(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void WaitForDrawing(aquarond::TMapWidget& map) {
  QElapsedTimer clock;
  clock.start();
  while (map.IsDrawing() && clock.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_screenshot PROJECT.fpr OUTPUT.png\n");
    return 2;
  }
  aquarond::TDocument document;
  const QSize screen = QApplication::primaryScreen()->size();
  document.Options().LoadDefaults({screen.width(), screen.height()});
  document.Options().MainWindow = {0, 0, screen.width(), screen.height(), aquarond::TWindowState::Normal};

  aquarond::TfrmMain window(document);
  window.show();
  if (!window.OpenFile(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "make_screenshot: %s could not be opened\n", argv[1]);
    return 1;
  }
  WaitForDrawing(window.Map());

  // Go calculate: the calculation window closes by itself when the solve ends.
  window.Command("actionGoCalculate")->trigger();
  WaitForDrawing(window.Map());

  // Mark the region around the current node and show its water balance.
  aquarond::TModel& model = document.Model();
  const int centre = model.CurrentNode;
  window.Command("actionMarkBoundary")->trigger();
  for (int i = 1; i <= model.NodeCount(); ++i) {
    const aquarond::Tnode* node = model.Node(i);
    const aquarond::Tnode* middle = model.Node(centre);
    const double dx = node->X - middle->X, dy = node->Y - middle->Y;
    if (dx * dx + dy * dy < 0.04 * (model.XMax - model.XMin) * (model.XMax - model.XMin))
      window.Map().SetNodeMark(i, true);
  }
  window.Command("actionBalance1")->trigger();
  // The calculated head of the aquifer as the current quantity: the map colours it at every node.
  window.DataPanel().PageQuantity(1);
  WaitForDrawing(window.Map());
  Wait(500);

  const QPixmap picture = QApplication::primaryScreen()->grabWindow(0);
  if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "make_screenshot: the picture could not be saved to %s\n", argv[2]);
    return 1;
  }
  std::printf("%s\n", argv[2]);
  return 0;
}
