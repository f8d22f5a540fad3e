// Alter-grid mode in the main window: a connection chosen with two clicks is swapped, split and
// its new node removed again, marked nodes refined after the question, a node dragged and put back
// with Esc, nodes marked by their connections, and aquifers and extra registers inserted.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "MessagePrompt.h"
#include "TDataPanel.h"
#include "TDocument.h"
#include "TMapWidget.h"
#include "TNetworkEditController.h"
#include "TQtCanvas.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmMarkGridNodes.h"
#include "model/TParamLaag.h"
#include "model/Triangles.h"
#include "network/NetworkCheck.h"
#include "tables/TDataTables.h"

using namespace aquarond;

namespace {

/// The polder example open in a shown window in alter-grid mode, its messages recorded.
struct TPolderWindow {
  QTemporaryDir dir;
  TDocument document;
  TfrmMain window{document};
  QStringList shown;
  test::TMessagePrompt prompt{shown};

  bool Open() {
    if (!test::CopyExample("polder", dir.path().toStdString())) return false;
    window.SetPrompt(&prompt);
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    if (!window.OpenFile(dir.filePath("polder.fpr"))) return false;
    QTest::keyClick(&window, Qt::Key_4, Qt::AltModifier);
    return window.Mode() == moResize && WaitForMap();
  }
  bool WaitForMap() {
    return QTest::qWaitFor([&] { return !window.Map().IsDrawing(); }, 20000);
  }
  TModel& Model() { return document.Model(); }
  /// Screen point of a model point.
  QPoint Screen(double x, double y) {
    TPixelPoint point;
    window.Map().Netwerk().ToScreen(x, y, point);
    return {point.X, point.Y};
  }
  QPoint At(int number) { return Screen(Model().Node(number)->X, Model().Node(number)->Y); }
  /// Number of the node at (x, y), 0 for none.
  int NodeAt(double x, double y) {
    for (const Tnode* node : Model().Nodes)
      if (node->X == x && node->Y == y) return node->Number;
    return 0;
  }
  /// Colour of the map picture at a quarter of the way from node a to node b.
  QRgb QuarterWay(int a, int b) {
    const QPoint pa = At(a), pb = At(b);
    return window.Map().Picture().pixel(pa + (pb - pa) / 4) | 0xFF000000u;
  }
  QRgb Background() { return window.Map().Picture().pixel(1, 1) | 0xFF000000u; }
  QRgb Marker() { return ToQColor(window.Map().Netwerk().MarkerColor()).rgb(); }
  QString Status() { return window.findChild<QLabel*>("statusModel")->text(); }
  void Click(int number) { QTest::mouseClick(&window.Map(), Qt::LeftButton, {}, At(number)); }
  /// Sends a mouse event to the map (QTest cannot move with a button held).
  void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent event(type, point, window.Map().mapToGlobal(point),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(&window.Map(), &event);
  }
};

}  // namespace

class AlterGridTest : public QObject {
  Q_OBJECT

private slots:
  void aSelectedConnectionIsSwappedSplitAndItsNodeRemoved() {
    TPolderWindow polder;
    QVERIFY(polder.Open());
    TModel& model = polder.Model();
    QAction* swap = polder.window.Command("actionSwapConnection");
    QAction* add = polder.window.Command("actionAddNode");
    QVERIFY(!swap->isEnabled() && !add->isEnabled());
    // An input-mode change that could be taken back, until the network changes.
    QCOMPARE(polder.document.AssignFormula({ParamKind::Transmissivity, 1}, "1400", TFormulaNodes::Current).Message,
             std::string());
    QVERIFY(polder.document.CanUndo());

    // The diagonal of a square cell in the middle (its corners (1100, 500) and (1200, 600) have
    // eight neighbours, the other two four): click its two ends.
    const int a = polder.NodeAt(1100, 500);
    const int c = polder.NodeAt(1200, 600);
    QVERIFY(TModel::IsNeighbour(*model.Node(a), *model.Node(c)));
    QVERIFY(polder.WaitForMap());
    polder.Click(c);
    QVERIFY(polder.WaitForMap());
    polder.Click(a);
    QCOMPARE(model.CurrentNode, a);
    QVERIFY(swap->isEnabled() && add->isEnabled());
    QVERIFY(polder.WaitForMap());
    QCOMPARE(polder.QuarterWay(a, c), polder.Marker());  // the selection is highlighted

    QTest::keyClick(&polder.window, Qt::Key_F2);
    QVERIFY(!TModel::IsNeighbour(*model.Node(a), *model.Node(c)));
    const int p = model.CurrentNode;
    const int q = polder.window.findChild<TNetworkEditController*>()->SelectedNode();
    QVERIFY(q > 0 && TModel::IsNeighbour(*model.Node(p), *model.Node(q)));
    QCOMPARE(FindingsText(CheckNetwork(model)), std::string());
    QVERIFY(!polder.document.CanUndo());
    QVERIFY(polder.WaitForMap());
    QCOMPARE(polder.QuarterWay(a, c), polder.Background());  // the old diagonal is gone from the map
    QCOMPARE(polder.QuarterWay(p, q), polder.Marker());      // the new one is selected
    QVERIFY(polder.Status().startsWith("231 nodes  400 elements"));

    // The new diagonal P - Q is selected: F3 splits it, F4 removes the new node again.
    QTest::keyClick(&polder.window, Qt::Key_F3);
    QCOMPARE(model.NodeCount(), 232);
    QVERIFY(polder.Status().startsWith("232 nodes  402 elements"));
    const Tnode& added = *model.Node(model.CurrentNode);
    QCOMPARE(added.X, 1150.0);  // the middle of the cell
    QCOMPARE(added.Y, 550.0);
    QCOMPARE(added.Degree(), 4);
    QTest::keyClick(&polder.window, Qt::Key_F4);
    QCOMPARE(model.NodeCount(), 231);
    QVERIFY(polder.Status().startsWith("231 nodes  400 elements"));
    QCOMPARE(FindingsText(CheckNetwork(model)), std::string());
    QVERIFY(polder.shown.isEmpty());

    // F7 on an interior node.
    QTest::keyClick(&polder.window, Qt::Key_F7);
    QCOMPARE(polder.shown, QStringList{"No boundary node selected"});
  }

  void markedNodesAreRefinedAfterTheQuestion() {
    TPolderWindow polder;
    QVERIFY(polder.Open());
    TModel& model = polder.Model();
    for (const auto& [x, y] : {std::pair{500.0, 500.0}, {600.0, 500.0}, {500.0, 600.0}, {600.0, 600.0}})
      model.Node(polder.NodeAt(x, y))->SetMarked(true);
    polder.document.MarksEdited();
    polder.prompt.Answers = {TAnswer::No, TAnswer::Yes};
    QTest::keyClick(&polder.window, Qt::Key_F5);
    QCOMPARE(model.NodeCount(), 231);  // No: nothing changes
    QTest::keyClick(&polder.window, Qt::Key_F5);
    QCOMPARE(polder.prompt.Log,
             (std::vector<std::string>{"ask: Add nodes in marked area", "ask: Add nodes in marked area"}));
    QCOMPARE(model.NodeCount(), 231 + 5);  // four sides and one diagonal of the marked square
    QCOMPARE(model.ElementCount, CountTriangles(model.Nodes));
    QCOMPARE(FindingsText(CheckNetwork(model)), std::string());
  }

  void aDraggedNodeFollowsThePointerAndEscPutsItBack() {
    TPolderWindow polder;
    QVERIFY(polder.Open());
    TModel& model = polder.Model();
    const int node = polder.NodeAt(1000, 500);
    QTest::keyClick(&polder.window, Qt::Key_Insert);
    QVERIFY(polder.window.Command("actionRelocateNode")->isChecked());

    // A small move is accepted; Esc during the drag puts the node back.
    const QPoint start = polder.At(node);
    QVERIFY(polder.WaitForMap());
    polder.Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    polder.Mouse(QEvent::MouseMove, start + QPoint(3, -2), Qt::LeftButton);
    const TNetwerk& view = polder.window.Map().Netwerk();
    QCOMPARE(model.Node(node)->X, view.ModelX(start.x() + 3));
    QCOMPARE(model.Node(node)->Y, view.ModelY(start.y() - 2));
    QTest::keyClick(&polder.window.Map(), Qt::Key_Escape);
    polder.Mouse(QEvent::MouseButtonRelease, start + QPoint(3, -2), Qt::NoButton);
    QCOMPARE(model.Node(node)->X, 1000.0);
    QCOMPARE(model.Node(node)->Y, 500.0);

    // Beyond its neighbours the node stays behind, unless Ctrl is held; back near its place the
    // network is consistent again.
    const QPoint far = polder.Screen(1250, 500);
    QVERIFY(polder.WaitForMap());  // a press picks among the nodes drawn
    polder.Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    polder.Mouse(QEvent::MouseMove, far, Qt::LeftButton);
    QCOMPARE(model.Node(node)->X, 1000.0);
    polder.Mouse(QEvent::MouseMove, far, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(model.Node(node)->X, view.ModelX(far.x()));
    polder.Mouse(QEvent::MouseMove, start + QPoint(1, 1), Qt::LeftButton, Qt::ControlModifier);
    polder.Mouse(QEvent::MouseButtonRelease, start + QPoint(1, 1), Qt::NoButton);
    QCOMPARE(model.Node(node)->X, view.ModelX(start.x() + 1));
    QCOMPARE(FindingsText(CheckNetwork(model)), std::string());

    // Leaving the mode during a drag puts the node back and releases "Relocate node".
    const double x = model.Node(node)->X;
    QVERIFY(polder.WaitForMap());
    polder.Mouse(QEvent::MouseButtonPress, polder.At(node), Qt::LeftButton);
    polder.Mouse(QEvent::MouseMove, polder.At(node) + QPoint(2, 0), Qt::LeftButton);
    QVERIFY(model.Node(node)->X != x);
    polder.window.SetMode(moWalk);
    QCOMPARE(model.Node(node)->X, x);
    QVERIFY(!polder.window.Command("actionRelocateNode")->isChecked());
  }

  void nodesAreMarkedByTheirConnections() {
    TPolderWindow polder;
    QVERIFY(polder.Open());
    TModel& model = polder.Model();
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TfrmMarkGridNodes*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->findChild<QRadioButton*>("radioContacts")->setChecked(true);
      dialog->findChild<QSpinBox*>("spinValue")->setValue(8);
      dialog->accept();
    });
    QTest::keyClick(&polder.window, Qt::Key_F9);
    int expected = 0;
    for (const Tnode* node : model.Nodes) {
      QCOMPARE(node->IsMarked(), node->Degree() >= 8);
      expected += node->Degree() >= 8 ? 1 : 0;
    }
    QVERIFY(expected > 0);
  }

  void layersAndRegistersAreInsertedAndRemoved() {
    TPolderWindow polder;
    QVERIFY(polder.Open());
    TModel& model = polder.Model();
    QCOMPARE(model.LayerCount(), 1);
    polder.prompt.Integers = {1, 2};
    QTest::keyClick(&polder.window, Qt::Key_F11);  // a new aquifer 1 on top
    QCOMPARE(model.LayerCount(), 2);
    QVERIFY(polder.Status().contains("2 aquifers"));
    QTest::keyClick(&polder.window, Qt::Key_F11);
    QCOMPARE(polder.shown, QStringList{"Cannot exceed the maximum number of layers [2]"});
    QTest::keyClick(&polder.window, Qt::Key_F12);  // aquifer 2, the old one, goes
    QCOMPARE(model.LayerCount(), 1);
    QCOMPARE(polder.prompt.Log, (std::vector<std::string>{"integer: Insert network layer",
                                                          "error: Cannot exceed the maximum number of "
                                                          "layers [2]",
                                                          "integer: Remove network layer"}));

    // On the "Xtra" page the same keys insert and remove a register.
    model.TopSystem.SetXtraCount(model.NodeCount(), 1);
    polder.document.NetworkEdited();
    TDataPanel& panel = polder.window.DataPanel();
    for (int i = 0; i < panel.Tabs()->count(); ++i)
      if (panel.Tabs()->tabText(i) == "Xtra") panel.Tabs()->setCurrentIndex(i);
    QCOMPARE(panel.Tables().ActiveTab(), TTableTab::Xtra);
    polder.prompt.Log.clear();
    polder.prompt.Integers = {1};
    QTest::keyClick(&polder.window, Qt::Key_F11);
    QCOMPARE(model.TopSystem.XtraCount(), 2);
    QCOMPARE(polder.prompt.Log, std::vector<std::string>{"integer: Insert xtra layer"});
  }
};

QTEST_MAIN(AlterGridTest)
#include "AlterGridTest.moc"
