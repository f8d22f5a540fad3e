// What the main window tells the user after a calculation and around it: the status line's run
// summary, the defaults of the options, the window's first size, the batch file over a loaded
// model, F1's page of the manual and the alter-grid mode's command list.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "THelpBrowser.h"
#include "TMapWidget.h"
#include "TestSupport.h"
#include "TfrmCalculation.h"
#include "TfrmHelp.h"
#include "TfrmMain.h"
#include "TfrmWaterBalance.h"
#include "calc/run/TECalculate.h"
#include "model/TParamLaag.h"

using namespace aquarond;

namespace {

/// The polder example copied into dir and opened in window.
bool OpenPolder(TfrmMain& window, const QTemporaryDir& dir) {
  // Thanks to &&, OpenFile is not called when the copy fails.
  return test::CopyExample("polder", dir.path().toStdString()) && window.OpenFile(dir.filePath("polder.fpr"));
}

// Nodes are numbered from 1 to NodeCount inclusive, and the heads are taken from layer 1.
std::vector<double> Heads(TModel& model) {
  std::vector<double> heads;
  for (int i = 1; i <= model.NodeCount(); ++i) heads.push_back(model.GetValue(*model.Node(i), 1, ParamKind::Head));
  return heads;
}

// Dereferences without a check, so the window must hold a label of that name.
QLabel& Label(TfrmMain& window, const char* name) { return *window.findChild<QLabel*>(name); }

}  // namespace

class StatusLineTest : public QObject {
  Q_OBJECT

private slots:
  void defaultsKeepASteadyRunForAModelWithoutABatchFile() {
    QTemporaryDir dir;
    TDocument document;
    TfrmMain window(document);
    window.show();
    QVERIFY(OpenPolder(window, dir));
    const std::vector<double> start = Heads(document.Model());

    window.Command("actionDefaults")->trigger();
    window.Command("actionGoCalculate")->trigger();
    // The calculation ran to its end without leaving its window or any other modal dialog open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(document.Options().CalcOptions.Steady);
    QVERIFY(Heads(document.Model()) != start);
    QVERIFY2(Label(window, "statusMessage").text().startsWith("Steady state reached: "),
             qPrintable(Label(window, "statusMessage").text()));
  }

  void theStatusLineSaysHowTheSteadyRunEnded() {
    QTemporaryDir dir;
    TDocument document;
    TfrmMain window(document);
    window.show();
    QVERIFY(OpenPolder(window, dir));
    QLabel& message = Label(window, "statusMessage");
    QCOMPARE(message.text(), QString());

    TCalcOptions& calc = document.Options().CalcOptions;
    // With ITMAX 3, the solve stops after three iterations whatever the change. The message names
    // that limit and is styled with a colour.
    calc.ITMIN = 2;
    calc.ITMAX = 3;
    window.Command("actionGoCalculate")->trigger();
    QVERIFY2(message.text().startsWith("Not converged: ITMAX (3) reached before the change fell below ERROR"),
             qPrintable(message.text()));
    QVERIFY(message.text().contains("3 iterations, largest change "));
    QVERIFY(message.styleSheet().contains("color"));

    // Here the solve converges, so the message gives the time in seconds and carries no colour.
    calc.ITMIN = 20;
    calc.ITMAX = 5000;
    window.Command("actionGoCalculate")->trigger();
    QVERIFY2(message.text().startsWith("Steady state reached: "), qPrintable(message.text()));
    QVERIFY(message.text().endsWith(" s"));
    QVERIFY(!message.styleSheet().contains("color"));

    // A solve that cannot end by itself, stopped from the calculation window.
    calc.ITMAX = 100000000;
    calc.ERROR = 1e-300;
    calc.RELAX = 1.99;
    bool clicked = false;
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, [&] {
      auto* calculation = qobject_cast<TfrmCalculation*>(QApplication::activeModalWidget());
      if (calculation == nullptr || clicked) return;
      for (QPushButton* button : calculation->findChildren<QPushButton*>())
        if (button->text() == "&Stop") {
          clicked = true;
          QTimer::singleShot(0, button, &QPushButton::click);
        }
    });
    poll.start();
    window.Command("actionGoCalculate")->trigger();
    // The trigger returns only after the calculation window has closed, so the poll can stop here.
    poll.stop();
    QVERIFY(clicked);
    QVERIFY2(message.text().startsWith("Calculation stopped: the heads are those of an interrupted solve"),
             qPrintable(message.text()));
    QVERIFY(message.styleSheet().contains("color"));
  }

  void theWaterBalanceSaysWhatItsHeadsAreAndFollowsTheMarks() {
    QTemporaryDir dir;
    TDocument document;
    TfrmMain window(document);
    window.show();
    // The window must be active for the F5 and F3 shortcuts below to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(OpenPolder(window, dir));
    TMapWidget& map = window.Map();

    // Straight after opening: heads no calculation produced.
    QTest::keyClick(&map, Qt::Key_F5);
    auto* balance = window.findChild<TfrmWaterBalance*>("frmWaterBalance");
    QVERIFY(balance != nullptr && balance->isVisible());
    auto* note = balance->findChild<QLabel*>("HeadsNote");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QString("Heads not calculated: the balance uses the heads as read"));

    // Calculated: the open balance is computed again without the note.
    window.Command("actionGoCalculate")->trigger();
    QVERIFY(balance->isVisible());
    QVERIFY(!note->isVisible());
    window.activateWindow();  // the keys below go to the window's shortcuts
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The balance of the marked nodes with none marked says so; marking refreshes it.
    document.UnmarkAll();
    QTest::keyClick(&map, Qt::Key_F3);
    QVERIFY(balance->isVisible());
    auto* area = balance->findChild<QLabel*>("AreaLabel");
    QCOMPARE(area->text(), QString("No marked nodes"));
    QVERIFY(!balance->findChild<QTableWidget*>("Table")->isVisible());
    // Marking nodes recomputes the open balance without another key press.
    document.MarkBoundary();
    QVERIFY2(area->text().startsWith("Total Area"), qPrintable(area->text()));
    QVERIFY(balance->findChild<QTableWidget*>("Table")->isVisible());
    QVERIFY(balance->HasResult());

    // A change of the data after the calculation.
    document.UnmarkAll();
    document.Model().Node(1)->SetMarked(true);
    // Toggles node 1's fixed state in layer 1. The call returns the number of marked nodes
    // changed, here just node 1.
    QCOMPARE(document.FixHeads(1, !document.Model().Node(1)->IsFixed(1)), 1);
    QTest::keyClick(&map, Qt::Key_F3);
    QTest::keyClick(&map, Qt::Key_F3);
    QVERIFY(balance->isVisible());
    QCOMPARE(note->text(), QString("Data changed since the last calculation: the heads are not up to date"));
  }

  void aBatchFileLoadingOverALoadedModelSaysWhatToDo() {
    QTemporaryDir dir;
    TDocument document;
    TfrmMain window(document);
    window.show();
    QVERIFY(OpenPolder(window, dir));
    QFile batch(dir.filePath("again.feb"));
    QVERIFY(batch.open(QIODevice::WriteOnly));
    // The batch file's only command is a LOAD of the base model, which meets the model already
    // open.
    batch.write("LOAD FEM=polder.fem\r\n");
    batch.close();

    QStringList texts;
    QTimer poll;
    poll.setInterval(20);
    // Every 20 ms the poll reads the stop dialog's label texts and its enabled radio buttons, then
    // clicks Yes to stop the batch run.
    connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<TfrmStopDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
      for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
        if (radio->isEnabled()) texts << radio->text();
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Yes") button->click();
    });
    poll.start();
    window.OpenFile(batch.fileName());
    poll.stop();
    QCOMPARE(texts.value(0), QString("Model already exists"));
    QVERIFY2(texts.value(1).startsWith("LOAD in a batch file reads a model into an empty model only."),
             qPrintable(texts.join("|")));
    QVERIFY(texts.value(1).contains("clear the model"));
    QVERIFY(texts.contains("Stop batch-file process ?"));
    // The polder model has 231 nodes, so the unchanged count shows that LOAD read nothing.
    QCOMPARE(document.Model().NodeCount(), 231);  // the model in use stays
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void theHelpAndTheAlterGridModeSpeakPlainly() {
    QTemporaryDir dir;
    TDocument document;
    TfrmMain window(document);
    // The model is opened before the window is shown. The prompt records any message, so F1
    // opening the help must record none.
    QVERIFY(OpenPolder(window, dir));  // the modes need a model
    QStringList shown;
    test::TMessagePrompt prompt(shown);
    window.SetPrompt(&prompt);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // F1: the manual's page of the main window, with the map's commands, in the help window.
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(shown.size(), 0);
    TfrmHelp* help = TfrmHelp::Current();
    QVERIFY(help);
    QCOMPARE(help->Source().fileName(), QString("main-window.md"));
    QVERIFY(help->Browser()->toPlainText().contains("Previous view"));
    delete help;

    // Alter-grid mode: its commands with their hints; no connection is selected yet.
    QTest::keyClick(&window, Qt::Key_4, Qt::AltModifier);
    QCOMPARE(window.Mode(), moResize);
    const QList<QAction*> commands = window.findChild<QMenu*>("menuCommands")->actions();
    QCOMPARE(commands.size(), 11);
    QCOMPARE(commands[0]->toolTip(), QString("Relocate node (Ins)"));
    QCOMPARE(commands[1]->toolTip(), QString("Swap connection (F2)"));
    // Swap connection needs a selected connection, so it starts disabled while the fourth command
    // is available.
    QVERIFY(!commands[1]->isEnabled());
    QVERIFY(commands[3]->isEnabled());
    QVERIFY(window.ModeToolbar(moResize)->isVisible());
    QVERIFY(window.ModeToolbar(moResize)->actions().contains(commands[0]));
  }

  void theFirstStartShowsTheStatusLineAndTheModeBarWhole() {
    QTemporaryDir dir;
    TDocument document;
    // Clearing the kept placement makes the window choose its own first size.
    document.Options().MainWindow = {};  // no placement kept yet
    TfrmMain window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    // The window must be at least two thirds of the screen, or 640×400 at least, but never more
    // than the screen. On a 1920 px wide screen, max(640, 1280)=1280 and min(1920, 1280)=1280. On
    // an 800 px screen the minimum width is 640.
    QVERIFY(window.width() >= std::min(screen.width(), std::max(640, screen.width() * 2 / 3)));
    QVERIFY(window.height() >= std::min(screen.height(), std::max(400, screen.height() * 2 / 3)));
    QVERIFY(window.width() <= screen.width() && window.height() <= screen.height());

    QVERIFY(OpenPolder(window, dir));
    window.Map().SetCurrentNode(116);
    // qWait(0) processes pending events so the status line shows the new current node.
    QTest::qWait(0);
    QLabel& current = Label(window, "statusCurrent");
    QVERIFY2(current.text().startsWith("Node 116  x = "), qPrintable(current.text()));
    // The label must be wide enough for its whole text in its own font.
    QVERIFY2(
        current.width() >= current.fontMetrics().horizontalAdvance(current.text()),
        qPrintable(
            QString("%1 of %2").arg(current.width()).arg(current.fontMetrics().horizontalAdvance(current.text()))));
    // Every mode bar fits unless the screen is narrower than it.
    for (Tmode mode : {moWalk, moEnter, moDraw, moResize}) {
      const int needed = window.ModeToolbar(mode)->sizeHint().width();
      // A mode bar may be wider than the window only when the window already fills the screen's
      // width.
      QVERIFY2(needed <= window.width() || window.width() == screen.width(), qPrintable(QString::number(needed)));
    }
  }
};

// QTEST_MAIN creates the QApplication and runs the private slots in order.
QTEST_MAIN(StatusLineTest)
#include "StatusLineTest.moc"
