// make_curve_screenshot: shows the time-curve window on a result file of times and heads as a
// user would see it after ticking the observation wells, and saves a picture of the window.
//
//   make_curve_screenshot RESULTS.hds OUTPUT.png
//
// Meant to run under a virtual X server (scripts/screenshot.sh) on the pumping test's
// observation file: the drawdown in the lower aquifer at the four wells, time on a logarithmic
// axis.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPixmap>
#include <clocale>
#include <cstdio>

#include "TfrmCurve.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_curve_screenshot RESULTS.hds OUTPUT.png\n");
    return 2;
  }
  aquarond::TfrmCurve window;
  window.resize(1100, 640);
  window.show();
  if (!window.LoadFile(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "make_curve_screenshot: %s could not be read\n", argv[1]);
    return 1;
  }
  // The pumped (lower) aquifer only, on a logarithmic time axis with grid lines.
  auto* layers = window.findChild<QListWidget*>("LayerList");
  if (layers->count() > 1) layers->item(0)->setCheckState(Qt::Unchecked);
  window.findChild<QCheckBox*>("LogHorizontal")->setChecked(true);
  window.findChild<QCheckBox*>("HorizontalGrid")->setChecked(true);
  window.findChild<QCheckBox*>("VerticalGrid")->setChecked(true);
  window.findChild<QCheckBox*>("NodesAsLabels")->setChecked(true);
  window.findChild<QCheckBox*>("ColorPerLayer")->setChecked(false);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!window.DrawCurves()) return 1;
  clock.restart();
  while (clock.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);

  const QPixmap picture = window.grab();
  if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "make_curve_screenshot: the picture could not be saved to %s\n", argv[2]);
    return 1;
  }
  std::printf("%s\n", argv[2]);
  return 0;
}
