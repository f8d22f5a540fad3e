// The data panel as a user meets it on the polder example: the tabs its data sets give, paging
// through the quantities with the keys, a formula typed into a table, the assignment commands and
// their undo, a bad formula, and copying and pasting table blocks.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "MessagePrompt.h"
#include "TDataGridView.h"
#include "TDataPanel.h"
#include "TDocument.h"
#include "TMapWidget.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "mapview/TNodeValueTekening.h"
#include "model/TParamLaag.h"

using namespace aquarond;

namespace {

namespace K = ParamKind;

bool WaitForMap(TMapWidget& map) {
  QDeadlineTimer deadline(20000);
  while (map.IsDrawing() && !deadline.hasExpired()) QTest::qWait(10);
  return !map.IsDrawing();
}

/// The main window on a copy of the polder example, its messages collected.
struct TPolder {
  TPolder() : messages(errors) {
    test::CopyExample("polder", dir.path().toStdString());
    window.SetPrompt(&messages);
    window.resize(1000, 700);
    window.show();
  }
  bool Open() {
    return QTest::qWaitForWindowExposed(&window) && window.OpenFile(dir.filePath("polder.fpr")) &&
           WaitForMap(window.Map());
  }
  TParamLaag Current() { return {window.Vivi().MainStatus.Kind, window.Vivi().MainStatus.Index}; }
  TModel& Model() { return document.Model(); }
  TDataPanel& Panel() { return window.DataPanel(); }
  TDataGridView* View(const char* name) { return window.findChild<TDataGridView*>(name); }
  /// Clicks the value cell of a row of a table.
  void ClickRow(const char* table, int row) {
    TDataGridView* view = View(table);
    const QModelIndex cell = view->model()->index(row, view->model()->columnCount() - 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
  }
  double Value(int node, TParamLaag quantity) {
    return Model().GetValue(*Model().Node(node), quantity.Index, quantity.Kind);
  }
  /// The map picture's colour where node is drawn.
  QRgb MapColorAt(int node) {
    WaitForMap(window.Map());
    TPixelPoint point;
    const Tnode& n = *Model().Node(node);
    window.Map().Netwerk().ToScreen(n.X, n.Y, point);
    return window.Map().Picture().pixel(point.X, point.Y);
  }
  /// Types text into the open editor in place of its selected text.
  void Type(const QString& text) {
    QLineEdit* editor = window.DataPanel().ActiveView()->Editor();
    QVERIFY(editor->isVisible());
    QTest::keyClicks(editor, text);
  }

  QTemporaryDir dir;
  TDocument document;
  TfrmMain window{document};
  QStringList errors;
  test::TMessagePrompt messages;
};

QRgb Rgb(TColor color) { return qRgb(RedOf(color), GreenOf(color), BlueOf(color)); }

}  // namespace

class DataPanelTest : public QObject {
  Q_OBJECT

private slots:
  void showsTheTabsOfTheExampleAndPagesThroughItsQuantities() {
    TPolder polder;
    QVERIFY(polder.Open());
    auto* tabs = polder.window.findChild<QTabWidget*>("dataTabs");
    QStringList shown;
    for (int tab = 0; tab < tabs->count(); ++tab)
      if (tabs->isTabVisible(tab)) shown << tabs->tabText(tab);
    QCOMPARE(shown, (QStringList{"Param", "Thick", "Stor", "Top"}));
    QVERIFY(polder.View("gridLabels")->isVisible());
    QCOMPARE(polder.View("gridLabels")->model()->rowCount(), 2);
    QCOMPARE(polder.Current(), (TParamLaag{K::Head, 0}));

    // Page Down and the arrows work wherever the focus is: here in the "Param" table.
    TDataGridView* param = polder.View("gridParam");
    param->setFocus();
    QTest::keyClick(param, Qt::Key_PageDown);
    QCOMPARE(polder.Current(), (TParamLaag{K::Head, 1}));
    QTest::keyClick(param, Qt::Key_PageDown);
    QCOMPARE(polder.Current(), (TParamLaag{K::Head, 0}));
    QTest::keyClick(&polder.window.Map(), Qt::Key_Right);  // "Thick": top level
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(polder.Current(), (TParamLaag{K::Top, 0}));
    QTest::keyClick(&polder.window.Map(), Qt::Key_PageDown);  // on to the clay, not stuck at the top
    QCOMPARE(polder.Current(), (TParamLaag{K::AquitardThickness, 1}));
    QTest::keyClick(&polder.window.Map(), Qt::Key_Right);  // "Stor" ("Aniso" is hidden)
    QCOMPARE(polder.Current(), (TParamLaag{K::Storativity, 1}));
    QTest::keyClick(&polder.window.Map(), Qt::Key_Right);  // "Top": precipitation first
    QCOMPARE(polder.Current(), (TParamLaag{K::Precipitation, 1}));
    QTest::keyClick(&polder.window.Map(), Qt::Key_PageDown);
    QCOMPARE(polder.Current(), (TParamLaag{K::DrainLevel, 1}));
    QTest::keyClick(&polder.window.Map(), Qt::Key_Down);
    QCOMPARE(polder.Current(), (TParamLaag{K::DrainResistance, 1}));
    QTest::keyClick(&polder.window.Map(), Qt::Key_Down);  // over the blank row
    QCOMPARE(polder.Current(), (TParamLaag{K::RiverLevel, 1}));
    QCOMPARE(polder.Panel().Tables().Caption(), std::string("River H1 [m]"));
    QCOMPARE(polder.window.Map().Netwerk().ValueLayer->Name, std::string("River H1 [m]"));
    QTest::keyClick(&polder.window.Map(), Qt::Key_Right);  // round to "Param": the aquifer again
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(polder.Current(), (TParamLaag{K::Head, 1}));
    QVERIFY(polder.errors.isEmpty());

    // A top system created resets the relaxation factor; a changed value does not.
    TCalcOptions& calc = polder.document.Options().CalcOptions;
    calc.RELAX = 1.5;
    QVERIFY(polder.document.AssignFormula({K::Precipitation, 1}, "0.001", TFormulaNodes::All).Ok());
    QCOMPARE(calc.RELAX, 1.5);
    polder.Model().EnsureDataSet(K::EvaporationL, 1);
    emit polder.document.dataChanged();
    QCOMPARE(calc.RELAX, 0.0);
    QCOMPARE(polder.View("gridTop")->model()->rowCount(), 12);  // 1, blank, 2, blank, 3, blank, 3
  }

  void aFormulaTypedIntoTheTableChangesTheNodeAndTheMap() {
    TPolder polder;
    QVERIFY(polder.Open());
    QTest::keyClick(&polder.window, Qt::Key_2, Qt::AltModifier);  // input mode
    const int node = polder.Model().CurrentNode;
    const TParamLaag t1{K::Transmissivity, 1};
    const double before = polder.Value(node, t1);
    polder.ClickRow("gridParam", 2);
    QCOMPARE(polder.Current(), t1);
    // Every node has the same T1: all at the blue end of the ramp.
    QCOMPARE(polder.MapColorAt(node), Rgb(NodeValueColor(0.0)));

    QTest::keyClick(&polder.window.Map(), Qt::Key_Return);
    polder.Type("T1*2");
    QTest::keyClick(polder.Panel().ActiveView()->Editor(), Qt::Key_Return);
    QVERIFY(!polder.Panel().IsEditing());
    QCOMPARE(polder.Value(node, t1), 2 * before);
    QCOMPARE(polder.Value(node == 1 ? 2 : 1, t1), before);
    QVERIFY(polder.document.Registry().ModelFile().Modified);
    QVERIFY(polder.window.Command("actionUndo")->isEnabled());
    QCOMPARE(polder.MapColorAt(node), Rgb(NodeValueColor(1.0)));  // now the largest

    // A bad formula: its error, nothing changed, the editor still open with the text.
    QTest::keyClick(&polder.window.Map(), Qt::Key_Return);
    polder.Type("T1*");
    QTest::keyClick(polder.Panel().ActiveView()->Editor(), Qt::Key_Return);
    QCOMPARE(polder.errors, QStringList{"Cannot evaluate T1*"});
    QCOMPARE(polder.Value(node, t1), 2 * before);
    QVERIFY(polder.Panel().IsEditing());
    QTest::keyClick(polder.Panel().ActiveView()->Editor(), Qt::Key_Escape);
    QVERIFY(!polder.Panel().IsEditing());

    // F6 takes the assignment back.
    QTest::keyClick(&polder.window.Map(), Qt::Key_F6);
    QCOMPARE(polder.Value(node, t1), before);
    QVERIFY(!polder.window.Command("actionUndo")->isEnabled());
  }

  void theAssignmentCommandsActOnTheEditorsTextAndUndoRestoresTheirQuantity() {
    TPolder polder;
    QVERIFY(polder.Open());
    QTest::keyClick(&polder.window, Qt::Key_2, Qt::AltModifier);
    TModel& model = polder.Model();
    for (int node : {1, 2, 3}) model.Node(node)->SetMarked(true);
    const TParamLaag c1{K::Resistance, 1};
    const double before = polder.Value(4, c1);
    polder.ClickRow("gridParam", 1);
    QTest::keyClick(&polder.window.Map(), Qt::Key_Return);
    polder.Type("777");
    QTest::keyClick(polder.Panel().ActiveView()->Editor(), Qt::Key_F3);  // "Marked nodes"
    for (int node : {1, 2, 3}) QCOMPARE(polder.Value(node, c1), 777.0);
    QCOMPARE(polder.Value(4, c1), before);
    QVERIFY(!polder.Panel().IsEditing());

    // Another row is selected now; F6 still restores the resistance.
    polder.ClickRow("gridParam", 2);
    QTest::keyClick(&polder.window.Map(), Qt::Key_F6);
    for (int node : {1, 2, 3}) QCOMPARE(polder.Value(node, c1), before);

    // With the editor closed, F5 hands over the current node's full value.
    model.SetValue(*model.Node(model.CurrentNode), 1, 1234.56789, K::Transmissivity);
    polder.Panel().ShowNode();
    QTest::keyClick(&polder.window.Map(), Qt::Key_F5);  // "All nodes"
    QCOMPARE(polder.Value(model.NodeCount(), TParamLaag{K::Transmissivity, 1}), 1234.56789);
    // A calculation withdraws the undo.
    QVERIFY(polder.window.Command("actionUndo")->isEnabled());
    polder.document.CalculationChanged(0);
    QVERIFY(!polder.window.Command("actionUndo")->isEnabled());
    QVERIFY(polder.errors.isEmpty());
  }

  void copyingAndPastingTableBlocks() {
    TPolder polder;
    QVERIFY(polder.Open());
    TDataGridView* param = polder.View("gridParam");
    TModel& model = polder.Model();
    const int node = model.CurrentNode;
    polder.ClickRow("gridParam", 1);
    param->selectionModel()->select(QItemSelection(param->model()->index(1, 1), param->model()->index(2, 2)),
                                    QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(param, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QString::fromUtf8("vert. res.          [d]\t500\r\ntrans.          [m\xC2\xB2/d]\t1500"));

    // Pasting outside input mode beeps and changes nothing.
    QApplication::clipboard()->setText("7\r\n9");
    QTest::keyClick(param, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(polder.Value(node, {K::Resistance, 1}), 500.0);

    // In input mode the fields of the value column are assigned, all or none, one undo step.
    QTest::keyClick(&polder.window, Qt::Key_2, Qt::AltModifier);
    polder.ClickRow("gridParam", 1);
    param->setFocus();
    QApplication::clipboard()->setText("7\r\n9*2\r\n");
    QTest::keyClick(param, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(polder.Value(node, {K::Resistance, 1}), 7.0);
    QCOMPARE(polder.Value(node, {K::Transmissivity, 1}), 18.0);
    QCOMPARE(param->model()->index(2, 2).data().toString(), QString("18"));
    QApplication::clipboard()->setText("8\r\n9*");
    QTest::keyClick(param, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(polder.errors, QStringList{"Cannot evaluate 9*"});
    QCOMPARE(polder.Value(node, {K::Resistance, 1}), 7.0);
    QTest::keyClick(&polder.window.Map(), Qt::Key_F6);
    QCOMPARE(polder.Value(node, {K::Resistance, 1}), 500.0);
    QCOMPARE(polder.Value(node, {K::Transmissivity, 1}), 1500.0);
  }
};

QTEST_MAIN(DataPanelTest)
#include "DataPanelTest.moc"
