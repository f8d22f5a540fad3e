// make_profile_screenshot: shows the main window with an example project after a calculation
// with a well at its centre node, in drawing mode with the head contours, the profile line
// chosen across the well by two clicks ("Select profile") and the "Profile" window of the heads
// along it, and saves a picture of the screen.
//
//   make_profile_screenshot PROJECT.fpr OUTPUT.png
//
// Meant to run under a virtual X server (scripts/screenshot.sh); the settings are not read or
// written, so the picture does not depend on the user.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include "TDocument.h"
#include "TFrmProfiel.h"
#include "TMapWidget.h"
#include "TProfileController.h"
#include "TfrmMain.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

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

/// A press and release of button on the map at pixel at.
void Click(aquarond::TMapWidget& map, Qt::MouseButton button, const QPoint& at) {
  const QPointF global = map.mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
  QApplication::sendEvent(&map, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&map, &release);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_profile_screenshot PROJECT.fpr OUTPUT.png\n");
    return 2;
  }
  aquarond::TDocument document;
  const QSize screen = QApplication::primaryScreen()->size();
  document.Options().LoadDefaults({screen.width(), screen.height()});
  document.Options().MainWindow = {0, 0, screen.width(), screen.height(), aquarond::TWindowState::Normal};
  // The profile window in the lower right corner of the screen.
  document.Options().Profile.Window = {screen.width() - 560, screen.height() - 330, 540, 290,
                                       aquarond::TWindowState::Normal};

  aquarond::TfrmMain window(document);
  window.show();
  if (!window.OpenFile(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "make_profile_screenshot: %s could not be opened\n", argv[1]);
    return 1;
  }
  WaitForDrawing(window.Map());
  aquarond::TModel& model = document.Model();
  model.Node(model.CurrentNode)->Layers[1].Q = 1500.0;  // a well of 1500 m3/d
  window.Command("actionGoCalculate")->trigger();
  WaitForDrawing(window.Map());

  window.SetMode(aquarond::moDraw);
  WaitForDrawing(window.Map());
  window.Vivi().MainStatus.Kind = aquarond::ParamKind::Head;
  window.Vivi().MainStatus.Index = 1;
  QTimer::singleShot(200, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  window.Command("actionDrawContours")->trigger();
  WaitForDrawing(window.Map());

  // The line through the well from left to right, a little above the middle of the map.
  aquarond::TMapWidget& map = window.Map();
  const aquarond::Tnode& well = *model.Node(model.CurrentNode);
  const int row = map.Netwerk().ScreenY(well.Y);
  window.Command("actionSelectProfile")->trigger();
  Click(map, Qt::LeftButton, {map.width() / 10, row});
  Click(map, Qt::RightButton, {map.width() * 9 / 10, row});
  window.Command("actionDrawProfile")->trigger();
  Wait(800);

  const QPixmap picture = QApplication::primaryScreen()->grabWindow(0);
  if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "make_profile_screenshot: the picture could not be saved to %s\n", argv[2]);
    return 1;
  }
  std::printf("%s\n", argv[2]);
  return 0;
}
