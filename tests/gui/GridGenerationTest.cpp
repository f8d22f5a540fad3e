// Grid generation in the main window as a user does it: "&New grid...", "Example input", "Next
// step" through every step to "Create aquifers", Esc during "Nodes in regions", and Cancel at
// the question about the unsaved network.

#include <QDockWidget>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

#include "TDocument.h"
#include "TGridController.h"
#include "TGridSession.h"
#include "TMapWidget.h"
#include "TfrmMain.h"
#include "TfrmVerEvev.h"
#include "files/NetworkFile.h"
#include "files/TPrompt.h"
#include "mapview/TTekening.h"
#include "network/NetworkCheck.h"
#include "network/TGrid.h"

using namespace aquarond;

namespace {

/// A main window in grid generation mode with the example input, answers from prompt.
struct TGeneratingWindow {
  // Document comes before Window because Window is built on it, and members are initialised in
  // declaration order.
  TDocument Document;
  TfrmMain Window{Document};
  TScriptedPrompt Prompt;

  TGeneratingWindow() {
    Window.SetPrompt(&Prompt);
    Window.resize(1000, 700);
    Window.show();
    TGridController& controller = Window.GridController();
    controller.ChooseNewGrid = [] { return 1; };
    controller.AskProjectInformation = [](std::array<std::string, 14>& lines) {
      lines.fill("");
      lines[0] = "Polder: North";
      return true;
    };
    // New grid is started first, then the example input is loaded into that session.
    Window.Command("actionNewGrid")->trigger();
    Window.Command("actionGridExample")->trigger();
  }
  // Dereferences the controller's session, so it is only used while generation is running.
  TGrid& Grid() { return Window.GridController().Session()->Grid(); }
  QAction* Next() { return Window.Command("actionGridNextStep"); }
  /// Presses "Next step" until the generator stands at step (at most eight presses).
  void PressUntil(int step) {
    // Stops as soon as the step is reached; the cap of eight presses keeps a step that never comes
    // from looping forever, and the caller checks the state afterwards.
    for (int i = 0; i < 8 && Grid().Step() != step; ++i) Next()->trigger();
  }
};

}  // namespace

class GridGenerationTest : public QObject {
  Q_OBJECT
private slots:
  void ExampleInputToAModelWithOneAquifer() {
    TGeneratingWindow at;
    TfrmMain& window = at.Window;
    // While generating, the window is in grid mode with the generator toolbar showing and the
    // mode-2 toolbar hidden.
    QCOMPARE(window.Mode(), moGrid);
    QVERIFY(window.findChild<QToolBar*>("toolbarGenerator")->isVisible());
    QVERIFY(!window.findChild<QToolBar*>("toolbarMode2")->isVisible());
    QCOMPARE(window.windowTitle(), QString("Aquarond - Polder North.fen"));
    QVERIFY(!window.Command("actionOpen")->isEnabled());  // the generator owns the model
    QVERIFY(!window.Command("actionMode2")->isEnabled());
    TfrmVerEvev* form = window.GridController().Form();
    QVERIFY(form != nullptr);
    QCOMPARE(form->windowTitle(), QString("Network grid generator"));
    // The example input has 8 fixed nodes.
    QCOMPARE(form->Table(TfrmVerEvev::FixedNodePage)->rowCount(), 8);
    QCOMPARE(form->Table(TfrmVerEvev::SegmentPage)->item(0, 3)->text(), QString("8"));
    QCOMPARE(window.Command("actionGridCancel")->toolTip(), QString("Cancel grid generation (F2)"));

    QStringList captions;
    // Each caption is read before its press, because "Next step" is named after the step it will
    // run next; Create aquifers becomes enabled from the "Relax grid" caption on, the fifth of the
    // six.
    for (int i = 0; i < 6; ++i) {
      captions << at.Next()->iconText();
      QCOMPARE(window.Command("actionGridCreateAquifers")->isEnabled(), i >= 4);  // from "Relax grid" on
      at.Next()->trigger();
    }
    QCOMPARE(captions, QStringList({"Fixed nodes", "Nodes on segments", "Nodes in regions", "Elements", "Relax grid",
                                    "Renumber nodes"}));
    QCOMPARE(at.Grid().Step(), GenerationStep::Complete);
    QVERIFY(!at.Next()->isEnabled());
    QVERIFY(window.Command("actionGridCreateAquifers")->isEnabled());
    QCOMPARE(at.Prompt.Log.back(), std::string("information: The network has now been generated"));

    // The network is drawn.
    QDeadlineTimer deadline(20000);
    while (window.Map().IsDrawing() && !deadline.hasExpired()) QTest::qWait(10);
    // Counts the pixels that differ from the top-left one; more than 2000 shows the network was
    // drawn and the map is not blank.
    const QImage picture = window.Map().Picture();
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != picture.pixel(0, 0);
    QVERIFY2(drawn > 2000, qPrintable(QString::number(drawn)));

    // Answers are queued in the order they are asked: No to the save question, then 1 for the
    // integer requested after it.
    at.Prompt.Answers = {TAnswer::No};  // "Save a FEN-file first ?"
    at.Prompt.Integers = {1};
    window.Command("actionGridCreateAquifers")->trigger();
    // The question is second to last in the log because the integer request is logged after it.
    QCOMPARE(at.Prompt.Log[at.Prompt.Log.size() - 2], std::string("ask: Save a FEN-file first ?"));
    QCOMPARE(window.Mode(), moWalk);
    QVERIFY(!window.GridController().Active());
    QVERIFY(window.Command("actionOpen")->isEnabled());
    QVERIFY(window.findChild<QDockWidget*>("dockGridInput") == nullptr ||
            !window.findChild<QDockWidget*>("dockGridInput")->isVisible());
    const TModel& model = at.Document.Model();
    QCOMPARE(model.NodeCount(), 108);
    QCOMPARE(model.LayerCount(), 1);
    // The first header line keeps its trailing spaces.
    QCOMPARE(model.Header[0], std::string("Aqua-Rond  Finite  Element  Model    "));
    QCOMPARE(model.Header[1], std::string("Polder: North"));
    // An empty findings text means CheckNetwork found nothing wrong with the generated network.
    QCOMPARE(FindingsText(CheckNetwork(model)), std::string(""));
    QVERIFY(at.Document.Registry().IsModelInUse());
    QVERIFY(at.Document.Registry().ModelIdentity > 0.0);
    QVERIFY(QString::fromStdString(at.Document.Registry().ProjectFile().FileName).endsWith("/Polder North.fpr"));
    QVERIFY(window.Map().Netwerk().FindLayer(LayerName::NodePoints) != nullptr);
  }

  // Esc is posted rather than sent, so it waits in the queue until the step first processes
  // events, which interrupts the step and leaves it to be run again.
  void EscapeInNodesInRegionsKeepsTheStep() {
    TGeneratingWindow at;
    at.PressUntil(GenerationStep::NodesInRegions);
    QCOMPARE(at.Next()->iconText(), QString("Nodes in regions"));
    // Esc waits in the queue for the step's first yield point.
    QCoreApplication::postEvent(&at.Window.Map(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    at.Next()->trigger();
    QCOMPARE(at.Prompt.Log.back(), std::string("warning: Interruption by escape key"));
    QCOMPARE(at.Grid().Step(), GenerationStep::NodesInRegions);
    QCOMPARE(at.Next()->iconText(), QString("Nodes in regions"));
    // A second press runs the interrupted step to its end, giving the same 108 nodes as the
    // uninterrupted run.
    at.Next()->trigger();
    QCOMPARE(at.Grid().Step(), GenerationStep::Elements);
    QCOMPARE(at.Document.Model().NodeCount(), 108);
  }

  void CancelAtTheQuestionChangesNothing() {
    TGeneratingWindow at;
    at.PressUntil(GenerationStep::Elements);
    const int nodes = at.Document.Model().NodeCount();
    // Two Cancels: one for the grid-cancel question and one for the question asked when the window
    // is closed.
    at.Prompt.Answers = {TAnswer::Cancel, TAnswer::Cancel};
    at.Window.Command("actionGridCancel")->trigger();
    QCOMPARE(at.Window.Mode(), moGrid);
    QVERIFY(at.Window.GridController().Active());
    QCOMPARE(at.Grid().Step(), GenerationStep::Elements);
    QCOMPARE(at.Document.Model().NodeCount(), nodes);
    // Cancel at the same save question also keeps the window open.
    at.Window.close();
    QVERIFY(at.Window.isVisible());
    QCOMPARE(at.Prompt.Log.back(), std::string("ask: Save a FEN-file first ?"));

    // No: generation ends, the model is cleared.
    at.Prompt.Answers = {TAnswer::No};
    at.Window.Command("actionGridCancel")->trigger();
    QCOMPARE(at.Window.Mode(), moWalk);
    QVERIFY(!at.Window.GridController().Active());
    QCOMPARE(at.Document.Model().NodeCount(), 0);
  }

  // The first save has no file name yet, so it opens one dialog proposing "Polder North.fen"; the
  // save after Complete reuses that file without asking, and reading it back gives 108 nodes.
  void TheFirstSaveAsksWhereThenSavesThere() {
    TGeneratingWindow at;
    QTemporaryDir dir;
    const std::string file = dir.filePath("north.fen").toStdString();
    at.Prompt.Files = {file};
    at.Window.Command("actionGridSave")->trigger();
    QCOMPARE(at.Prompt.Dialogs.size(), std::size_t{1});
    QCOMPARE(at.Prompt.Dialogs[0].Title, std::string("Save network file"));
    QCOMPARE(at.Prompt.Dialogs[0].FileName, std::string("Polder North.fen"));
    QVERIFY(QFileInfo::exists(QString::fromStdString(file)));
    QVERIFY(!at.Grid().Modified);
    at.PressUntil(GenerationStep::Complete);
    at.Window.Command("actionGridSave")->trigger();
    QCOMPARE(at.Prompt.Dialogs.size(), std::size_t{1});  // no second question
    TModel network;
    ReadNetworkFile(network, file, 1);
    QCOMPARE(network.NodeCount(), 108);
  }

  // While generating, these keys change neither the mode nor the step.
  void OtherKeysBeepWhileGenerating() {
    TGeneratingWindow at;
    QTest::keyClick(&at.Window, Qt::Key_Minus);  // zooms out, no command
    QTest::keyClick(&at.Window, Qt::Key_A);
    QCOMPARE(at.Window.Mode(), moGrid);
    QCOMPARE(at.Grid().Step(), GenerationStep::FixedNodes);
  }
};

QTEST_MAIN(GridGenerationTest)
#include "GridGenerationTest.moc"
