// Drives the main window as a user would: an example opened as from the command line, marking,
// zooming and panning on the map, the working modes with their commands and keys, "&Go
// calculate", a batch file run in the calculation window and stopped, a damaged file, and the
// recent files and window placement kept in the settings.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "MessagePrompt.h"
#include "TDataGridView.h"
#include "TDocument.h"
#include "TGridController.h"
#include "TMapWidget.h"
#include "TestSupport.h"
#include "TfrmCalculation.h"
#include "TfrmFirstStart.h"
#include "TfrmMain.h"
#include "TfrmNewGrid.h"
#include "TfrmWaterBalance.h"
#include "calc/run/TECalculate.h"
#include "files/TPrompt.h"
#include "mapview/TTekening.h"
#include "model/TParamLaag.h"
#include "support/TSettingsStore.h"

using namespace aquarond;

namespace {

QString Example(const QString& relative) { return qEnvironmentVariable("AQUAROND_EXAMPLES") + "/" + relative; }

/// A copy of an example folder in dir.
bool CopyExample(const QString& name, const QTemporaryDir& dir) {
  return test::CopyExample(name.toStdString(), dir.path().toStdString());
}

/// Waits until the map has finished drawing.
bool WaitForMap(TMapWidget& map) {
  QDeadlineTimer deadline(20000);
  while (map.IsDrawing() && !deadline.hasExpired()) QTest::qWait(10);
  return !map.IsDrawing();
}

/// Pixels of the map picture that differ from its background.
int DrawnPixels(TMapWidget& map) {
  const QImage& image = map.Picture();
  const QRgb background = image.pixel(0, 0);
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != background ? 1 : 0;
  return drawn;
}

/// Where node number is drawn on the map.
QPoint NodePoint(TfrmMain& window, TModel& model, int number) {
  TPixelPoint point;
  const Tnode* node = model.Node(number);
  if (node == nullptr || !window.Map().Netwerk().ToScreen(node->X, node->Y, point)) return {-1, -1};
  return {point.X, point.Y};
}

std::vector<double> Heads(TModel& model, int aquifer) {
  std::vector<double> heads;
  for (int i = 1; i <= model.NodeCount(); ++i)
    heads.push_back(model.GetValue(*model.Node(i), aquifer, ParamKind::Head));
  return heads;
}

/// Clicks the value cell of a row of the "Param" table.
void ClickParamRow(TfrmMain& window, int row) {
  auto* view = window.findChild<TDataGridView*>("gridParam");
  const QModelIndex cell = view->model()->index(row, 2);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

QStringList MenuTexts(QMenu& menu) {
  QStringList texts;
  for (QAction* action : menu.actions()) texts << action->text();
  return texts;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

private slots:
  void opensTheExampleMarksZoomsPansAndCalculates() {
    QTemporaryDir dir;
    QVERIFY(CopyExample("polder", dir));
    TDocument document;
    TfrmMain window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TMapWidget& map = window.Map();
    QVERIFY(WaitForMap(map));
    QCOMPARE(DrawnPixels(map), 0);  // no model: an empty map
    QVERIFY(!window.Command("actionGoCalculate")->isEnabled());

    QVERIFY(window.OpenFile(dir.filePath("polder.fpr")));
    QCOMPARE(window.windowTitle(), QString("Aquarond - polder.fpr"));
    QCOMPARE(window.findChild<QLabel*>("statusModel")->text(),
             QString("231 nodes  400 elements  1 aquifer  x 0.000 .. 2000.000  y 0.000 .. 1000.000"));
    QCOMPARE(window.Mode(), moWalk);
    QVERIFY(window.Command("actionGoCalculate")->isEnabled());
    QVERIFY(WaitForMap(map));
    const int networkPixels = DrawnPixels(map);
    QVERIFY(networkPixels > 5000);
    TModel& model = document.Model();
    const int centre = model.CurrentNode;
    QVERIFY(centre > 0);
    QVERIFY(window.findChild<QLabel*>("statusCurrent")->text().startsWith(QString("Node %1  x = ").arg(centre)));

    // A click makes a node current; with the automarker on it is marked too (F10).
    QTest::keyClick(&map, Qt::Key_F10);
    QVERIFY(window.Command("actionAutomarker")->isChecked());
    for (int node : {1, 2, 3}) QTest::mouseClick(&map, Qt::LeftButton, {}, NodePoint(window, model, node));
    QCOMPARE(model.CurrentNode, 3);
    QCOMPARE(model.CountMarked(), 3);
    QVERIFY(window.findChild<QLabel*>("statusCurrent")->text().endsWith("marked"));
    QTest::keyClick(&map, Qt::Key_F9);  // toggle all marks
    QCOMPARE(model.CountMarked(), model.NodeCount() - 3);
    QTest::keyClick(&map, Qt::Key_Delete);
    QCOMPARE(model.CountMarked(), 0);

    // Zoom in with the keypad key: the network grows on the map; zoom out brings it back.
    const double scale = map.Netwerk().Scale();
    QTest::keyClick(&map, Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(map.Netwerk().Scale() < scale);
    QVERIFY(WaitForMap(map));
    const QPoint before = NodePoint(window, model, 1);
    // Pan by a drag of 40 pixels to the right.
    map.SetPanMode(true);
    QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(&map, QPoint(240, 150));
    QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(240, 150));
    map.SetPanMode(false);
    QCOMPARE(NodePoint(window, model, 1), before + QPoint(40, 0));
    QTest::keyClick(&map, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(map.Netwerk().Scale(), scale);
    QVERIFY(WaitForMap(map));

    // Go calculate: the window closes by itself; the heads changed and the map was drawn again.
    const std::vector<double> start = Heads(model, 1);
    QSignalSpy drawings(&map, &TMapWidget::drawingFinished);
    document.Options().CalculationWindow = {10, 20, 500, 300, TWindowState::Normal};
    window.Command("actionGoCalculate")->trigger();
    // The calculation window opened where the options keep it and left its place there.
    QCOMPARE(document.Options().CalculationWindow.Width, 500);
    QCOMPARE(document.Options().CalculationWindow.Height, 300);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    window.activateWindow();  // the keys below go to the window's shortcuts
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(Heads(model, 1) != start);
    QVERIFY(WaitForMap(map));
    QVERIFY(drawings.count() >= 1);
    QVERIFY(model.UndoValid() || !document.Options().CalcOptions.UndoEnabled);
    QVERIFY(window.findChild<QLabel*>("statusCurrent")
                ->text()
                .contains(QString("h1 = %1").arg(model.GetValue(*model.Node(model.CurrentNode), 1, ParamKind::Head), 0,
                                                 'f', 3)));

    // The water balance of all nodes (F5) closes within the solver's criterion; F5 again hides it.
    QTest::keyClick(&map, Qt::Key_F5);
    auto* balance = window.findChild<TfrmWaterBalance*>("frmWaterBalance");
    QVERIFY(balance != nullptr && balance->isVisible());
    QVERIFY(map.Netwerk().ShowBalanceAreas);
    const double flow = balance->Balance().CompleteIn(1);
    QVERIFY2(flow > 0.0 && std::abs(balance->Balance().CompleteError(1)) < 1e-3 * flow,
             qPrintable(QString("%1 of %2").arg(balance->Balance().CompleteError(1)).arg(flow)));
    QTest::keyClick(&map, Qt::Key_F5);
    QVERIFY(!balance->isVisible());
    QVERIFY(!window.Command("actionBalance3")->isChecked());
  }

  void modesCarryTheirCommandsKeysAndToolbars() {
    TDocument document;
    TfrmMain window(document);
    window.AquiferQuestion = [] { return 2; };
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.OpenFile(Example("rectangle/rectangle.fen")));
    TMapWidget& map = window.Map();
    auto* commands = window.findChild<QMenu*>("menuCommands");
    QVERIFY(commands != nullptr);
    QVERIFY(MenuTexts(*commands).contains("Mark model boundary"));
    QCOMPARE(window.Command("actionMarkBoundary")->shortcut(), QKeySequence(Qt::Key_F7));

    // Alt+3: drawing mode. Its commands replace walking mode's, with the same keys.
    QTest::keyClick(&window, Qt::Key_3, Qt::AltModifier);
    QCOMPARE(window.Mode(), moDraw);
    QCOMPARE(window.Vivi().MainStatus.Mode, moDraw);
    QVERIFY(!MenuTexts(*commands).contains("Mark model boundary"));
    QVERIFY(MenuTexts(*commands).contains("Draw all nodes "));
    QCOMPARE(window.Command("actionMarkBoundary")->shortcut(), QKeySequence());
    QVERIFY(window.ModeToolbar(moDraw)->isVisible());
    QVERIFY(!window.ModeToolbar(moWalk)->isVisible());

    // F5 adds "Model boundary" in the drawing colour; R chooses colour 13 first.
    QTest::keyClick(&map, Qt::Key_R);
    QCOMPARE(window.DrawColorIndex(), 13);
    QTest::keyClick(&map, Qt::Key_F5);
    const TTekening* boundary = map.Netwerk().FindLayer(LayerName::ModelBoundary);
    QVERIFY(boundary != nullptr);
    QCOMPARE(boundary->Color, document.Options().Palette(13));
    QTest::keyClick(&map, Qt::Key_Delete);  // "Clear graph"
    QVERIFY(map.Netwerk().Layers().empty());

    // Input mode: the head commands need a head of an aquifer as the quantity.
    QStringList errors;
    test::TMessagePrompt messages(errors);
    window.SetPrompt(&messages);
    QTest::keyClick(&window, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(window.Mode(), moEnter);
    QTest::keyClick(&map, Qt::Key_F10);
    QCOMPARE(errors, QStringList{"First select head parameter"});
    ClickParamRow(window, 7);  // H2
    QCOMPARE((TParamLaag{window.Vivi().MainStatus.Kind, window.Vivi().MainStatus.Index}),
             (TParamLaag{ParamKind::Head, 2}));
    TModel& model = document.Model();
    model.Node(5)->SetMarked(true);
    const bool wasFixed = model.Node(5)->IsFixed(2);
    QTest::keyClick(&map, wasFixed ? Qt::Key_F8 : Qt::Key_F9);
    QCOMPARE(model.Node(5)->IsFixed(2), !wasFixed);
    QVERIFY(document.Registry().ModelFile().Modified);

    // F12 saves the chosen quantity to a file of its own, F11 reads it back.
    ClickParamRow(window, 2);  // T1
    QTemporaryDir dir;
    TScriptedPrompt& prompt = messages;
    prompt.Files = {dir.filePath("rect.t1").toStdString(), dir.filePath("rect.t1").toStdString()};
    const double before = model.GetValue(*model.Node(7), 1, ParamKind::Transmissivity);
    QTest::keyClick(&map, Qt::Key_F12);
    QVERIFY(QFile::exists(dir.filePath("rect.t1")));
    QCOMPARE(prompt.Dialogs.at(0).FileName, std::string("rectangle.t1"));
    model.SetValue(*model.Node(7), 1, before + 50.0, ParamKind::Transmissivity);
    QTest::keyClick(&map, Qt::Key_F11);
    QCOMPARE(model.GetValue(*model.Node(7), 1, ParamKind::Transmissivity), before);
    QCOMPARE(errors.size(), 1);  // only the head error above
    window.SetPrompt(nullptr);

    // F2 marks the nodes whose chosen quantity is above a value.
    model.SetMarks(0);
    model.SetValue(*model.Node(9), 1, 1.0e6, ParamKind::Transmissivity);
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog->objectName() != "frmMarkNodes") return;
      dialog->findChild<QRadioButton*>("radioAbove")->setChecked(true);
      dialog->findChild<QLineEdit*>("editValue1")->setText("999999");
      dialog->accept();
    });
    QTest::keyClick(&map, Qt::Key_F2);
    QCOMPARE(model.CountMarked(), 1);
    QVERIFY(model.Node(9)->IsMarked());

    // View > Toolbars: a second toolbar stacks under the first; the last one cannot be hidden.
    window.Command(QString("actionToolbar%1").arg(int(moWalk)))->trigger();
    QCOMPARE(window.Vivi().ModeController.Shown(), (std::vector<Tmode>{moWalk, moEnter}));
    QVERIFY(window.ModeToolbar(moWalk)->isVisible());
    window.Command(QString("actionToolbar%1").arg(int(moWalk)))->trigger();
    window.Command(QString("actionToolbar%1").arg(int(moEnter)))->trigger();  // refused: the last one
    QCOMPARE(window.Vivi().ModeController.Shown(), std::vector<Tmode>{moEnter});
  }

  void aBatchFileRunsInTheCalculationWindowAndALongRunStops() {
    QTemporaryDir dir;
    QVERIFY(CopyExample("pumpingtest", dir));
    TDocument document;
    TfrmMain window(document);
    window.show();

    // The example batch runs to its end; the window stays open with "&Run" enabled.
    bool sawCompletedRun = false;
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, [&] {
      auto* calculation = qobject_cast<TfrmCalculation*>(QApplication::activeModalWidget());
      if (calculation == nullptr) return;
      QPushButton* run = nullptr;
      for (QPushButton* button : calculation->findChildren<QPushButton*>())
        if (button->text() == "&Run") run = button;
      if (run != nullptr && run->isEnabled()) {
        sawCompletedRun = calculation->Calculation().RunCompleted();
        calculation->close();
      }
    });
    poll.start();
    window.OpenFile(dir.filePath("pumpingtest.feb"));
    poll.stop();
    QVERIFY(sawCompletedRun);
    QVERIFY(QFile::exists(dir.filePath("after-recovery.h2")));
    QVERIFY(document.Model().NodeCount() > 0);
    QVERIFY(window.findChild<QLabel*>("statusModel")
                ->text()
                .startsWith(QString("%1 nodes ").arg(document.Model().NodeCount())));

    // A long run shows progress in the log and stops on "&Stop" without freezing the window.
    QFile batch(dir.filePath("long.feb"));
    QVERIFY(batch.open(QIODevice::WriteOnly));
    // The model of the first run stays loaded with its storativity.
    for (int period = 0; period < 100; ++period) batch.write("TIME DAYS=10 STEPS=10000\r\nRUN\r\n");
    batch.close();
    QString logSeen;
    bool stopClicked = false;
    bool stopped = false;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* stopDialog = qobject_cast<TfrmStopDialog*>(modal); stopDialog != nullptr && stopClicked) {
        stopDialog->Select(TStopChoice::StopProcess);
        for (QPushButton* button : stopDialog->findChildren<QPushButton*>())
          if (button->text() == "Yes") button->click();
        stopped = true;
        return;
      }
      auto* calculation = qobject_cast<TfrmCalculation*>(modal);
      if (calculation == nullptr || stopClicked) return;
      TECalculate& calc = calculation->Calculation();
      logSeen = calculation->findChild<QPlainTextEdit*>("Log")->toPlainText();
      if (!calc.InStressPeriod() || calc.Engine().CurrentTime <= 0.0 || logSeen.isEmpty()) return;
      stopClicked = true;
      // Clicked from the event loop: the stop dialog's own loop must not run inside this timer.
      for (QPushButton* button : calculation->findChildren<QPushButton*>())
        if (button->text() == "&Stop") QTimer::singleShot(0, button, &QPushButton::click);
    });
    watch.start();
    window.OpenFile(dir.filePath("long.feb"));
    watch.stop();
    QVERIFY(stopped);
    QVERIFY2(logSeen.contains("Reading from"), qPrintable("[" + logSeen + "]"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(window.Command("actionGoCalculate")->isEnabled());

    // EXIT ends the program: the main window closes after the run (the save question answered No).
    QFile exitBatch(dir.filePath("exit.feb"));
    QVERIFY(exitBatch.open(QIODevice::WriteOnly));
    exitBatch.write("EXIT\r\n");
    exitBatch.close();
    TScriptedPrompt prompt;
    prompt.DefaultAnswer = TAnswer::No;
    window.SetPrompt(&prompt);
    window.OpenFile(dir.filePath("exit.feb"));
    QTRY_VERIFY(!window.isVisible());
  }

  void aDamagedFileShowsTheErrorBoxAndLeavesAnEmptyModel() {
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.fen"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("Aqua-Rond  Finite  Element  Network\r\n");
    broken.close();
    TDocument document;
    TfrmMain window(document);
    window.AquiferQuestion = [] { return 1; };
    window.show();
    QVERIFY(window.OpenFile(Example("rectangle/rectangle.fen")));

    QString shown;
    QTimer::singleShot(100, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    QVERIFY(!window.OpenFile(broken.fileName()));
    QVERIFY2(shown.startsWith("End of file not expected in file"), qPrintable(shown));
    QVERIFY(shown.contains("broken.fen"));
    QCOMPARE(document.Model().NodeCount(), 0);
    QCOMPARE(window.findChild<QLabel*>("statusModel")->text(), QString("No model"));
    QCOMPARE(window.windowTitle(), QString("Aquarond"));
    QVERIFY(!window.Command("actionGoCalculate")->isEnabled());
  }

  void aDroppedFileOpensAndTheWheelZooms() {
    QTemporaryDir dir;
    QVERIFY(CopyExample("polder", dir));
    TDocument document;
    TfrmMain window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("polder.fpr"))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QTRY_COMPARE(document.Model().NodeCount(), 231);
    QCOMPARE(window.windowTitle(), QString("Aquarond - polder.fpr"));

    // One notch away zooms in, one towards the user zooms back out; half a notch does nothing yet.
    TMapWidget& map = window.Map();
    const double scale = map.Netwerk().Scale();
    const auto turn = [&](int angle) {
      QWheelEvent wheel(QPointF(100, 100), map.mapToGlobal(QPointF(100, 100)), {}, QPoint(0, angle), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&map, &wheel);
    };
    turn(60);
    QCOMPARE(map.Netwerk().Scale(), scale);
    turn(60);
    QVERIFY(map.Netwerk().Scale() < scale);
    turn(-120);
    QCOMPARE(map.Netwerk().Scale(), scale);
  }

  void recentFilesAndThePlacementAreKeptInTheSettings() {
    TMemorySettingsStore settings;
    settings.WriteString("RecentFiles", "File1", "/nowhere/gone.fem");
    {
      TDocument document;
      document.Options().MainWindow = {30, 40, 700, 500, TWindowState::Normal};
      TfrmMain window(document);
      TScriptedPrompt prompt;
      prompt.DefaultAnswer = TAnswer::No;  // the network's new project is not saved
      window.SetPrompt(&prompt);
      window.SetSettingsStore(&settings);
      window.AquiferQuestion = [] { return 1; };
      QCOMPARE(window.size(), QSize(700, 500));
      window.show();
      QVERIFY(window.OpenFile(Example("rectangle/rectangle.fen")));
      const std::string opened = QFileInfo(Example("rectangle/rectangle.fen")).absoluteFilePath().toStdString();
      QCOMPARE(window.RecentFiles().Files(), (std::vector<std::string>{opened, "/nowhere/gone.fem"}));

      // A recent file that no longer exists is reported and leaves the list.
      QStringList errors;
      test::TMessagePrompt messages(errors);
      messages.DefaultAnswer = TAnswer::No;  // still: the network's new project is not saved
      window.SetPrompt(&messages);
      auto* recent = window.findChild<QMenu*>("menuRecent");
      QCOMPARE(recent->actions().size(), 2);
      recent->actions().at(1)->trigger();
      QTRY_COMPARE(errors, QStringList{"File \"/nowhere/gone.fem\" not found"});
      QCOMPARE(window.RecentFiles().Files(), std::vector<std::string>{opened});
      QCOMPARE(settings.ReadString("RecentFiles", "File1"), opened);

      window.resize(720, 480);
      QVERIFY(window.close());
    }
    QCOMPARE(settings.ReadInteger("frmMain", "Widht"), 720);
    QCOMPARE(settings.ReadInteger("frmMain", "Height"), 480);
    QCOMPARE(settings.ReadInteger("frmMain", "WindowState"), 0);
    QCOMPARE(settings.ReadString("Units", "Measurement"), std::nullopt);  // only the placement
  }

  void theFirstStartOpensACopyOfAnExampleOrStartsANetwork() {
    QTemporaryDir documents;
    TfrmFirstStart::SetCopiesFolder(documents.path());
    TDocument document;
    TfrmMain window(document);
    TScriptedPrompt prompt;
    prompt.DefaultAnswer = TAnswer::No;
    window.SetPrompt(&prompt);
    window.show();
    // Answers the first-start dialog when it appears; false when none appeared.
    const auto answer = [](const char* button, const QString& example = {}) {
      auto shown = std::make_shared<bool>(false);
      QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<TfrmFirstStart*>(QApplication::activeModalWidget());
        if (!dialog) return;
        *shown = true;
        if (!example.isEmpty()) QVERIFY(dialog->SelectExample(example));
        dialog->findChild<QPushButton*>(button)->click();
      });
      return shown;
    };

    auto shown = answer("buttonOpenExample", "polder");
    window.OfferFirstStart();
    QVERIFY(*shown);
    const QString copy = documents.filePath("polder/polder.fpr");
    QVERIFY(QFileInfo::exists(copy));
    QVERIFY(QFileInfo(documents.filePath("polder/polder.thi")).isWritable());
    QCOMPARE(window.windowTitle(), QString("Aquarond - polder.fpr"));
    QCOMPARE(document.Model().NodeCount(), 231);
    QCOMPARE(QFileInfo(QString::fromStdString(window.RecentFiles().Files().front())).absoluteFilePath(),
             QFileInfo(copy).absoluteFilePath());

    // A copy made before is opened as the user left it.
    const QList<TExample> examples = TfrmFirstStart::FindExamples(Example(""));
    const auto found = std::find_if(examples.begin(), examples.end(),
                                    [](const TExample& e) { return QFileInfo(e.Folder).fileName() == "polder"; });
    QVERIFY(found != examples.end());
    const TExample polder = *found;
    QCOMPARE(polder.Title, QString("Polder between two dikes and a river"));
    QFile changed(documents.filePath("polder/polder.ppn"));
    QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write("changed");
    changed.close();
    QCOMPARE(TfrmFirstStart::CopyExample(polder, documents.path()), copy);
    QVERIFY(changed.open(QIODevice::ReadOnly));
    QCOMPARE(changed.readAll(), QByteArray("changed"));
    changed.close();

    // With recent files the program starts as it was left: no offer.
    shown = answer("buttonEmpty");
    window.OfferFirstStart();
    QCoreApplication::processEvents();  // the answer finds no dialog
    QVERIFY(!*shown);

    // A new network starts the grid generator.
    TDocument fresh;
    TfrmMain second(fresh);
    second.SetPrompt(&prompt);
    second.show();
    int generatorsOffered = 0;
    second.GridController().ChooseNewGrid = [&generatorsOffered] {
      ++generatorsOffered;
      return NewGridChoice::Cancelled;
    };
    shown = answer("buttonNewNetwork");
    second.OfferFirstStart();
    QVERIFY(*shown);
    QCOMPARE(generatorsOffered, 1);
    TfrmFirstStart::SetCopiesFolder({});
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
