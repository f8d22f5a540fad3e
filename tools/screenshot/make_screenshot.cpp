// make_screenshot: shows the main window with an example project as a user would see it after a
// calculation and a water balance of the marked nodes, the aquifer's head chosen in the data
// panel, and saves a picture of the screen; with a third name also a picture of the "Calculation
// options" window, its two pages side by side. With "flow" in its place it shows instead, after a
// calculation with a well at the centre node, the heads in full colour with their legend and the
// flowlines traced back from the well with yearly marks; with "layers" the same flowlines start at
// three depths of the aquifer (the project has layer thicknesses: they go through the layers).
//
//   make_screenshot PROJECT.fpr OUTPUT.png [OPTIONS.png | flow | layers]
//
// Meant to run under a virtual X server (scripts/screenshot.sh); the settings are not read or
// written, so the picture does not depend on the user.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdio>

#include "TDataPanel.h"
#include "TDocument.h"
#include "TMapWidget.h"
#include "TTraceRunner.h"
#include "TfrmCalcOptions.h"
#include "TfrmCalculation.h"
#include "TfrmLegend.h"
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

/// The two pages of the "Calculation options" window over a transient run of the project, side by
/// side; a null picture when the window did not open.
QImage CalcOptionsPicture(aquarond::TfrmMain& window, aquarond::TDocument& document) {
  aquarond::TCalcOptions& calc = document.Options().CalcOptions;
  calc.BatchText =
      "A month of rain on the polder, the heads kept at the pumping station.\n"
      "LOAD FPR=polder.fpr\n"
      "\n"
      "OPEN-H STATION=station.hds\n"
      "TIME DAYS=30 STEPS=15 FACTOR=1.1\n"
      "RUN\n"
      "SAVE H1=after-rain.h1\n"
      "END";
  calc.Steady = false;
  calc.SaveLogFile = true;
  QImage picture;
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* options = qobject_cast<aquarond::TfrmCalcOptions*>(QApplication::activeModalWidget());
    if (options == nullptr || !picture.isNull()) return;
    picture = QImage(1, 1, QImage::Format_RGB32);  // taken
    options->resize(options->sizeHint().expandedTo(QSize(620, 420)));
    Wait(300);
    const QImage optionsPage = options->grab().toImage();
    options->findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* commands = options->findChild<QListWidget*>("CommandWords");
    commands->setCurrentItem(commands->findItems("TIME", Qt::MatchExactly).front());
    Wait(300);
    const QImage batchPage = options->grab().toImage();
    options->reject();
    picture = QImage(optionsPage.width() + batchPage.width() + 16, std::max(optionsPage.height(), batchPage.height()),
                     QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, optionsPage);
    painter.drawImage(optionsPage.width() + 16, 0, batchPage);
  });
  poll.start();
  window.Command("actionCalcOptions")->trigger();
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const bool layers = argc == 4 && QString::fromLocal8Bit(argv[3]) == "layers";
  const bool flow = layers || (argc == 4 && QString::fromLocal8Bit(argv[3]) == "flow");
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_screenshot PROJECT.fpr OUTPUT.png [OPTIONS.png | flow | layers]\n");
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

  aquarond::TModel& model = document.Model();
  if (flow) model.Node(model.CurrentNode)->Layers[1].Q = 1500.0;  // a well of 1500 m3/d

  // Go calculate: the calculation window closes by itself when the solve ends.
  window.Command("actionGoCalculate")->trigger();
  WaitForDrawing(window.Map());

  if (flow) {
    // The dialogs are answered OK as they come up.
    const auto acceptNextDialog = [] {
      QTimer::singleShot(200, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
      });
    };
    window.SetMode(aquarond::moDraw);
    WaitForDrawing(window.Map());
    window.Vivi().MainStatus.Kind = aquarond::ParamKind::Head;
    window.Vivi().MainStatus.Index = 1;
    window.Map().Netwerk().FullColor = true;
    acceptNextDialog();
    window.Command("actionDrawContours")->trigger();
    WaitForDrawing(window.Map());
    QKeyEvent white(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, "w");  // drawing colour 15, white
    QApplication::sendEvent(&window, &white);
    aquarond::TFlowlineSettings& settings = window.Vivi().Flowlines.Settings;
    settings.Direction = 1.0;  // upstream from the well
    settings.LinesPerWell = 16;
    settings.TimeStep = 1.0;
    settings.MaxTime = 0.0;
    settings.FileMode = 2;  // a flowline file beside the project: the lines become a layer
    if (layers) {
      settings.LinesPerWell = 8;
      settings.Levels = 3;  // three start depths: near the top, in the middle, near the bottom
    }
    acceptNextDialog();
    window.Command("actionDrawFlowlines")->trigger();
    QElapsedTimer clock;
    clock.start();
    while (window.Tracing().Running() && clock.elapsed() < 60000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (aquarond::TfrmLegend* legend = window.Legend()) legend->move(window.geometry().right() - 140, 120);
    Wait(500);
    const QPixmap picture = QApplication::primaryScreen()->grabWindow(0);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
      std::fprintf(stderr, "make_screenshot: the picture could not be saved to %s\n", argv[2]);
      return 1;
    }
    std::printf("%s\n", argv[2]);
    return 0;
  }

  // Mark the region around the current node and show its water balance.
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

  if (argc == 4) {
    const QImage options = CalcOptionsPicture(window, document);
    if (options.width() <= 1 || !options.save(QString::fromLocal8Bit(argv[3]))) {
      std::fprintf(stderr, "make_screenshot: the options window could not be saved to %s\n", argv[3]);
      return 1;
    }
    std::printf("%s\n", argv[3]);
  }
  return 0;
}
