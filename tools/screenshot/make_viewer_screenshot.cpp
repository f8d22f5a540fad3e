// make_viewer_screenshot: opens the three-dimensional viewer on an example project after a
// calculation, shows the heads of both aquifers, the top level and the wells, turns the model a
// little and saves a picture of the viewer's window.
//
//   make_viewer_screenshot PROJECT.fpr OUTPUT.png
//
// Meant to run under a virtual X server (scripts/screenshot.sh); the settings are not read or
// written, so the picture does not depend on the user.

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include "TDocument.h"
#include "TMapWidget.h"
#include "Tfrm3dViewer.h"
#include "TfrmMain.h"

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
    std::fprintf(stderr, "usage: make_viewer_screenshot PROJECT.fpr OUTPUT.png\n");
    return 2;
  }
  aquarond::TDocument document;
  const QSize screen = QApplication::primaryScreen()->size();
  document.Options().LoadDefaults({screen.width(), screen.height()});
  document.Options().Viewer3DWindow = {100, 60, 900, 600, aquarond::TWindowState::Normal};
  aquarond::TfrmMain window(document);
  window.show();
  if (!window.OpenFile(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "make_viewer_screenshot: %s could not be opened\n", argv[1]);
    return 1;
  }
  WaitForDrawing(window.Map());
  window.Command("actionGoCalculate")->trigger();
  WaitForDrawing(window.Map());

  bool saved = false;
  QTimer::singleShot(300, [&] {
    auto* viewer = qobject_cast<aquarond::Tfrm3dViewer*>(QApplication::activeModalWidget());
    if (viewer == nullptr) return;
    aquarond::Map3dOptionsValue settings = *window.Vivi().Viewer.Settings();
    (void)settings;
    viewer->ShowEntry("Heads")->trigger();
    viewer->Viewer().Orbit(-40, -20);
    Wait(500);
    const QPixmap picture = viewer->grab();
    saved = !picture.isNull() && picture.save(QString::fromLocal8Bit(argv[2]));
    viewer->reject();
  });
  window.Command("actionViewer3D")->trigger();
  if (!saved) {
    std::fprintf(stderr, "make_viewer_screenshot: the picture could not be saved to %s\n", argv[2]);
    return 1;
  }
  std::printf("%s\n", argv[2]);
  return 0;
}
