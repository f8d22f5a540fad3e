// make_background_screenshot: the main window in drawing mode with an example project after a
// calculation, over a background picture and a DXF drawing that the program makes itself beside
// the project (an "aerial photograph" of fields and a drawing of ditches and wells), with the
// map grid, the model grid and the flow vectors of the aquifer; saves a picture of the screen.
//
//   make_background_screenshot PROJECT.fpr OUTPUT.png
//
// Meant to run under a virtual X server (scripts/screenshot.sh); the settings are not read or
// written.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <cstdio>

#include "TDocument.h"
#include "TMapWidget.h"
#include "TfrmMain.h"
#include "mapview/TKMGridTekening.h"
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

/// Fields in shades of green and brown over the model's extent with a margin, 1 m per pixel
/// rounded up, and its world file.
QString MakePhotograph(const QString& folder, const aquarond::TModel& model) {
  const double margin = 0.15 * std::max(model.XMax - model.XMin, model.YMax - model.YMin);
  const double x0 = model.XMin - margin, y0 = model.YMax + margin;
  const double width = model.XMax - model.XMin + 2 * margin, height = model.YMax - model.YMin + 2 * margin;
  const double pixel = std::max(width, height) / 800.0;
  QImage photo(static_cast<int>(width / pixel), static_cast<int>(height / pixel), QImage::Format_RGB32);
  QPainter painter(&photo);
  const QColor fields[] = {{88, 130, 60}, {120, 150, 70}, {150, 125, 80}, {70, 110, 55}, {135, 160, 90}};
  const int columns = 7, rows = 5;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      painter.fillRect(QRectF(c * photo.width() / double(columns), r * photo.height() / double(rows),
                              photo.width() / double(columns) + 1, photo.height() / double(rows) + 1),
                       fields[(r * 3 + c * 2) % 5]);
  painter.setPen(QPen(QColor(200, 190, 160), 3));
  painter.drawLine(0, photo.height() / 2, photo.width(), photo.height() / 3);  // a road
  painter.end();
  const QString name = folder + "/photo.png";
  photo.save(name);
  QFile world(folder + "/photo.PGW");
  world.open(QIODevice::WriteOnly);
  world.write(QString("%1\r\n0\r\n0\r\n%2\r\n%3\r\n%4\r\n")
                  .arg(pixel, 0, 'f', 6)
                  .arg(-pixel, 0, 'f', 6)
                  .arg(x0 + pixel / 2, 0, 'f', 3)
                  .arg(y0 - pixel / 2, 0, 'f', 3)
                  .toLatin1());
  return name;
}

/// Ditches along the field borders and a few wells as circles, as a DXF drawing.
QString MakeDrawing(const QString& folder, const aquarond::TModel& model) {
  QString text = "0\nSECTION\n2\nENTITIES\n";
  const double dx = model.XMax - model.XMin, dy = model.YMax - model.YMin;
  for (int k = 1; k < 4; ++k) {
    const double x = model.XMin + k * dx / 4;
    text += QString("0\nLWPOLYLINE\n8\nditches\n90\n3\n70\n0\n10\n%1\n20\n%2\n10\n%3\n20\n%4\n10\n%5\n20\n%6\n")
                .arg(x)
                .arg(model.YMin - 0.1 * dy)
                .arg(x + 0.05 * dx)
                .arg(model.YMin + 0.5 * dy)
                .arg(x - 0.03 * dx)
                .arg(model.YMax + 0.1 * dy);
  }
  for (int k = 0; k < 3; ++k)
    text += QString("0\nCIRCLE\n8\nwells\n10\n%1\n20\n%2\n40\n%3\n")
                .arg(model.XMin + (0.2 + 0.3 * k) * dx)
                .arg(model.YMin + (0.7 - 0.2 * k) * dy)
                .arg(0.02 * dx);
  text += "0\nENDSEC\n0\nEOF\n";
  const QString name = folder + "/plan.dxf";
  QFile file(name);
  file.open(QIODevice::WriteOnly);
  file.write(text.toLatin1());
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_background_screenshot PROJECT.fpr OUTPUT.png\n");
    return 2;
  }
  aquarond::TDocument document;
  const QSize screen = QApplication::primaryScreen()->size();
  document.Options().LoadDefaults({screen.width(), screen.height()});
  document.Options().MainWindow = {0, 0, screen.width(), screen.height(), aquarond::TWindowState::Normal};
  aquarond::TfrmMain window(document);
  window.show();
  if (!window.OpenFile(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "make_background_screenshot: %s could not be opened\n", argv[1]);
    return 1;
  }
  WaitForDrawing(window.Map());
  window.Command("actionGoCalculate")->trigger();
  WaitForDrawing(window.Map());

  const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath();
  const aquarond::TModel& model = document.Model();
  window.SetMode(aquarond::moDraw);
  WaitForDrawing(window.Map());
  window.Map().Netwerk().ImageBlend = 30;
  if (window.ImportPictures({MakePhotograph(folder, model)}) != 1 ||
      window.ImportDrawings({MakeDrawing(folder, model)}) != 1) {
    std::fprintf(stderr, "make_background_screenshot: the backgrounds could not be read\n");
    return 1;
  }
  WaitForDrawing(window.Map());
  const auto acceptNextDialog = [] {
    QTimer::singleShot(200, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
  };
  const auto key = [&window](Qt::Key code, const char* text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(&window, &press);
  };
  key(Qt::Key_W, "w");  // white model grid and map grid
  window.Command("actionDrawDrawGrid")->trigger();
  WaitForDrawing(window.Map());
  acceptNextDialog();
  window.Command("actionDrawMapGrid")->trigger();
  WaitForDrawing(window.Map());
  key(Qt::Key_Y, "y");  // yellow arrows
  window.Vivi().MainStatus.Kind = aquarond::ParamKind::Head;
  window.Vivi().MainStatus.Index = 1;
  acceptNextDialog();
  window.Command("actionDrawVectors")->trigger();
  WaitForDrawing(window.Map());
  Wait(500);
  const QPixmap picture = QApplication::primaryScreen()->grabWindow(0);
  if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "make_background_screenshot: the picture could not be saved to %s\n", argv[2]);
    return 1;
  }
  return 0;
}
