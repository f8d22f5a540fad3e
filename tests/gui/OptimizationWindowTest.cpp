// The fitting windows: the calibration example fitted as a user would, through the Tools menu,
// with the results accepted (T1 changed, the right files modified) or discarded (every head as
// before).

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmOptimization.h"
#include "TfrmOptimizeCalculation.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

using namespace aquarond;

namespace {

/// Fills the field data and the four rows of the example's README.
void FillTabs(TfrmOptimization& window) {
  // The field table's register choice is a combo box placed as a cell widget, so the text is set
  // on the widget rather than on an item.
  auto* register1 = static_cast<QComboBox*>(window.FieldTable()->cellWidget(0, 1));
  register1->setCurrentText("x1");
  // The count is set before the rows are filled; the loop then reads the cell widgets of rows 0 ..
  // 3.
  window.ParameterCount()->setValue(4);
  const char* rows[][2] = {{"T1", "north"}, {"T1", "south"}, {"C1", "All Nodes"}, {"DC1", "All Nodes"}};
  for (int r = 0; r < 4; ++r) {
    static_cast<QComboBox*>(window.ParameterTable()->cellWidget(r, 1))->setCurrentText(rows[r][0]);
    static_cast<QComboBox*>(window.ParameterTable()->cellWidget(r, 2))->setCurrentText(rows[r][1]);
  }
}

QString Cell(QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  // A cell without an item reads as an empty string, so comparisons never dereference null.
  return item != nullptr ? item->text() : QString();
}

}  // namespace

// Each test copies the calibration example into a temporary directory and opens it through the
// main window. Runs, accepts and saves therefore act on that copy, which the QTemporaryDir removes
// afterwards.
class OptimizationWindowTest : public QObject {
  Q_OBJECT

private slots:
  void theExampleIsFittedAndAccepted() {
    QTemporaryDir dir;
    QVERIFY(test::CopyExample("calibration", dir.path().toStdString()));
    TDocument document;
    TfrmMain main(document);
    main.show();
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    main.SetPrompt(&prompt);
    QVERIFY(main.OpenFile(dir.filePath("calibration.fpr")));

    // "Optimization" follows "&Time curves..." in "&Tools".
    auto* tools = main.findChild<QMenu*>("menuTools");
    QVERIFY(tools != nullptr);
    QStringList entries;
    for (QAction* action : tools->actions()) entries << action->text();
    // "Optimization" must be the entry immediately after "&Time curves...".
    QCOMPARE(entries.indexOf("Optimization"), entries.indexOf("&Time curves...") + 1);
    main.findChild<QAction*>("actionOptimization")->trigger();
    // The window is found as a child of the main window by its object name.
    auto* window = main.findChild<TfrmOptimization*>("frmOptimization");
    QVERIFY(window != nullptr && window->isVisible());
    QStringList tabs;
    for (int t = 0; t < window->Tabs()->count(); ++t) tabs << window->Tabs()->tabText(t);
    QCOMPARE(tabs, (QStringList{"Field data", "Parameters", "Optimize", "Results", "Save residuals", "Accept model"}));

    FillTabs(*window);
    QCOMPARE(Cell(window->FieldTable(), 0, 2), QString("20"));
    QVERIFY(!Cell(window->FieldTable(), 0, 3).isEmpty());
    QCOMPARE(Cell(window->ParameterTable(), 0, 3), QString("96"));  // the northern half
    QCOMPARE(Cell(window->ParameterTable(), 3, 3), QString("88"));  // where the ditches are
    // Column 4 starts at 100, with % in column 5. After the run, row 0 reads 200, and T1 at node
    // 177 is later checked to have doubled. The column therefore holds each parameter as a
    // percentage of its starting value.
    QCOMPARE(Cell(window->ParameterTable(), 0, 4), QString("100"));
    QCOMPARE(Cell(window->ParameterTable(), 0, 5), QString("%"));

    const TModel& model = document.Model();
    // Node 177 (16 * 11 + 1) is read before the run, so its T1 can be compared after accepting.
    const double northBefore = model.Node(16 * 11 + 1)->Layers[1].T;
    // The click returns only after the fit has run, so the results can be read right away.
    window->findChild<QPushButton*>("start")->click();
    QCOMPARE(messages, QStringList{});
    QCOMPARE(window->Tabs()->currentIndex(), int(TfrmOptimization::ResultsTab));
    QCOMPARE(Cell(window->ResultTable(), 3, 0), QString("Calculation result"));
    QCOMPARE(Cell(window->ResultTable(), 3, 1), QString("Parameters found"));
    // When the run is finished, the progress window's stop button reads "Close".
    QVERIFY(window->ProgressWindow()->Table()->rowCount() >= 4);
    QCOMPARE(window->ProgressWindow()->StopButton()->text(), QString("Close"));
    QCOMPARE(Cell(window->ParameterTable(), 0, 4), QString("200"));
    QCOMPARE(Cell(window->ParameterTable(), 1, 4), QString("50"));
    // Shows the table for result row 3, "Parameters found", whose first row names T1.
    window->ShowResultTable(3);
    QCOMPARE(Cell(window->ResultTable(), 1, 0), QString("T1"));

    // A screenshot is saved only when this environment variable names a file.
    if (const char* picture = std::getenv("AQUAROND_OPTIMIZATION_SCREENSHOT")) window->grab().save(picture);

    // One Yes is queued for the question that accepting asks.
    prompt.Answers.push_back(TAnswer::Yes);
    window->AcceptButton()->click();
    QVERIFY(!window->isVisible());
    // T1 must be within 2 % of twice its old value, matching the 200 % found.
    QVERIFY(std::abs(model.Node(16 * 11 + 1)->Layers[1].T - 2.0 * northBefore) < 0.02 * northBefore);
    // The save question lists the model file (T1, C1, heads) and the drain resistances.
    TBestanden& registry = document.Registry();
    QVERIFY(registry.ModelFile().Modified);
    QVERIFY(registry.DrainFile(1, ParamKind::DrainResistance).Modified);
    QVERIFY(!registry.DrainFile(1, ParamKind::DrainLevel).Modified);
  }

  void closingWithoutAcceptingPutsEveryHeadBack() {
    QTemporaryDir dir;
    QVERIFY(test::CopyExample("calibration", dir.path().toStdString()));
    TDocument document;
    TfrmMain main(document);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    main.SetPrompt(&prompt);
    QVERIFY(main.OpenFile(dir.filePath("calibration.fpr")));
    main.findChild<QAction*>("actionOptimization")->trigger();
    auto* window = main.findChild<TfrmOptimization*>("frmOptimization");
    QVERIFY(window != nullptr);

    // Closed before any run: nothing changes, nothing is marked.
    window->findChild<QPushButton*>("close")->click();
    QVERIFY(!document.Registry().ModelFile().Modified);

    const TModel& model = document.Model();
    std::vector<double> heads;
    // The snapshots are indexed by position in model.Nodes and read back by Number - 1, so this
    // expects nodes numbered 1 .. n in that order.
    for (const Tnode* node : model.Nodes) heads.push_back(node->Layers[1].H);
    std::vector<double> transmissivities;
    for (const Tnode* node : model.Nodes) transmissivities.push_back(node->Layers[1].T);
    // The pointer found earlier is used again, so the closed window is the one that is shown
    // again.
    main.findChild<QAction*>("actionOptimization")->trigger();
    FillTabs(*window);
    window->findChild<QPushButton*>("start")->click();
    QVERIFY(window->AcceptButton()->isEnabled());
    // The run has changed node 100's head, so the restore below is tested against changed values.
    QVERIFY(model.Node(100)->Layers[1].H != heads[99]);
    window->findChild<QPushButton*>("close")->click();
    // Closing without accepting restores every head and every T1 and leaves the model file
    // unflagged.
    for (const Tnode* node : model.Nodes) {
      QCOMPARE(node->Layers[1].H, heads[static_cast<std::size_t>(node->Number - 1)]);
      QCOMPARE(node->Layers[1].T, transmissivities[static_cast<std::size_t>(node->Number - 1)]);
    }
    QVERIFY(!document.Registry().ModelFile().Modified);

    // Missing input is named.
    main.findChild<QAction*>("actionOptimization")->trigger();
    // "-" selects no field data for the aquifer.
    static_cast<QComboBox*>(window->FieldTable()->cellWidget(0, 1))->setCurrentText("-");
    window->findChild<QPushButton*>("start")->click();
    QCOMPARE(messages.last(), QString("Field data must be selected for at least one aquifer"));
    // Each missing input is reported, and the window turns to the tab that holds it.
    QCOMPARE(window->Tabs()->currentIndex(), int(TfrmOptimization::FieldDataTab));
    static_cast<QComboBox*>(window->FieldTable()->cellWidget(0, 1))->setCurrentText("x1");
    static_cast<QComboBox*>(window->ParameterTable()->cellWidget(2, 2))->setCurrentText("");
    window->findChild<QPushButton*>("start")->click();
    QCOMPARE(messages.last(), QString("All parameters and labels must be specified"));
    QCOMPARE(window->Tabs()->currentIndex(), int(TfrmOptimization::ParametersTab));

    // Loading or clearing the model takes the window with it.
    document.Clear();
    QVERIFY(main.findChild<TfrmOptimization*>("frmOptimization") == nullptr);
  }
};

QTEST_MAIN(OptimizationWindowTest)
#include "OptimizationWindowTest.moc"
