// Mesh generation in the main window as a user does it: "&New grid..." opening a network file of
// the mesh generator, "Next step" to the end and "Create aquifers"; the input form's key rules
// and its insert and delete commands.

#include <QAbstractButton>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>
#include <cmath>
#include <cstdlib>

#include "TDocument.h"
#include "TGridController.h"
#include "TGridSession.h"
#include "TfrmMain.h"
#include "TfrmNewGrid.h"
#include "TfrmRadIvuz.h"
#include "files/TPrompt.h"
#include "model/Triangles.h"
#include "modes/MeshCommands.h"
#include "network/NetworkCheck.h"
#include "network/TMesh.h"

using namespace aquarond;

namespace {

/// The bundled rectangle (the tests run with AQUAROND_EXAMPLES naming the examples' folder).
std::string Rectangle() {
  const char* examples = std::getenv("AQUAROND_EXAMPLES");
  return std::string(examples != nullptr ? examples : "examples") + "/rectangle/rectangle.fen";
}

/// A main window in mesh generation mode on examples/rectangle/rectangle.fen.
struct TMeshWindow {
  TDocument Document;
  TfrmMain Window{Document};
  TScriptedPrompt Prompt;

  TMeshWindow() {
    Window.SetPrompt(&Prompt);
    Window.resize(1000, 700);
    Window.show();
    TGridController& controller = Window.GridController();
    controller.ChooseNewGrid = [] { return NewGridChoice::OpenAppropriate; };
    Prompt.Files = {Rectangle()};
    Window.Command("actionNewGrid")->trigger();
  }
  TMesh& Mesh() { return Window.GridController().Session()->Mesh(); }
  TfrmRadIvuz& Form() { return *Window.GridController().MeshForm(); }
  QAction* Next() { return Window.Command("actionMeshNextStep"); }
  /// Types text into cell (row, column) of a page and presses Enter.
  void Type(int page, int row, int column, const QString& keys) {
    QTableWidget* table = Form().Table(page);
    Form().SetCurrentPage(page);
    table->setCurrentCell(row, column);
    table->editItem(table->item(row, column));
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->currentIndex()));
    QVERIFY(editor != nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the table commits the editor's text queued
  }
};

double TriangleArea(const TModel& model) {
  double area = 0.0;
  ForEachTriangle(model.Nodes, [&](const Tnode& a, const Tnode& b, const Tnode& c) {
    area += 0.5 * ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X));
  });
  return area;
}

}  // namespace

class MeshGenerationTest : public QObject {
  Q_OBJECT
private slots:
  void TheNewGridDialogOffersTheMeshGenerator() {
    TfrmNewGrid dialog;
    for (int choice : {NewGridChoice::NewMesh, NewGridChoice::OpenWithMesh}) {
      auto* button = dialog.findChild<QAbstractButton*>(QString("choice%1").arg(choice));
      QVERIFY(button->isEnabled());
      button->setChecked(true);
      QCOMPARE(dialog.Choice(), choice);
    }
    QCOMPARE(dialog.findChild<QAbstractButton*>("choice2")->text(), QString("Large contrast grid (RadIvuz)"));
  }

  void RectangleRegeneratesIntoAModel() {
    TMeshWindow at;
    TfrmMain& window = at.Window;
    QCOMPARE(window.Mode(), moMesh);
    QCOMPARE(window.windowTitle(), QString("Aquarond - rectangle"));
    TfrmRadIvuz& form = at.Form();
    QCOMPARE(form.windowTitle(), QString("RadIvuz"));
    QVERIFY(form.width() >= TfrmRadIvuz::PanelWidth);
    QTableWidget* fixed = form.Table(TfrmRadIvuz::FixedNodePage);
    QCOMPARE(fixed->rowCount(), 4);
    QCOMPARE(fixed->horizontalHeaderItem(3)->text(), QString("spacing"));
    QCOMPARE(fixed->item(1, 1)->text(), QString("2000.000"));
    QCOMPARE(fixed->item(1, 3)->text(), QString("100"));
    QCOMPARE(form.Table(TfrmRadIvuz::TrianglePage)->rowCount(), 0);
    QCOMPARE(form.Table(TfrmRadIvuz::QuadranglePage)->item(0, 4)->text(), QString("4"));
    QCOMPARE(form.Table(TfrmRadIvuz::QuadranglePage)->horizontalHeaderItem(1)->text(), QString("Node 1"));
    // The mesh generator's toolbar: no XY file; the grid generator's commands are hidden.
    QVERIFY(window.Command("actionMeshXYFile") == nullptr);
    QVERIFY(!window.Command("actionGridXYFile")->isVisible());
    QVERIFY(window.Command("actionMeshCancel")->isVisible());
    QCOMPARE(window.Command("actionMeshCancel")->toolTip(), QString("Cancel grid generation (F2)"));

    for (int i = 0; i < 6; ++i) at.Next()->trigger();
    QCOMPARE(at.Mesh().Step(), GenerationStep::Complete);
    QCOMPARE(at.Prompt.Log.back(), std::string("information: The network has now been generated"));
    QVERIFY(window.Command(MeshCreateAquifersName)->isEnabled());

    at.Prompt.Answers = {TAnswer::No};  // "Save a FEN-file first ?"
    at.Prompt.Integers = {2};
    window.Command(MeshCreateAquifersName)->trigger();
    QCOMPARE(window.Mode(), moWalk);
    const TModel& model = at.Document.Model();
    QCOMPARE(model.LayerCount(), 2);
    QCOMPARE(FindingsText(CheckNetwork(model)), std::string(""));
    QVERIFY(std::abs(TriangleArea(model) - 2000000.0) < 1e-3);
    QVERIFY(model.NodeCount() > 231);  // graded anew, not the network the file held
  }

  void CellsTakeTheirKeysAndReturnToStepZero() {
    TMeshWindow at;
    at.Next()->trigger();
    QCOMPARE(at.Mesh().Step(), GenerationStep::NodesOnSegments);
    // "-" only in x and y; letters other than E and e nowhere; shapes take digits only.
    at.Type(TfrmRadIvuz::FixedNodePage, 0, 3, "-5x0");
    QCOMPARE(QString::fromStdString(at.Mesh().FixedNodeRows[0][2]), QString("50"));
    QCOMPARE(at.Mesh().Step(), GenerationStep::FixedNodes);
    at.Type(TfrmRadIvuz::FixedNodePage, 0, 1, "-1e1");
    QCOMPARE(at.Mesh().FixedNodeRows[0][0], std::string("-1e1"));
    QVERIFY(!at.Mesh().DuplicateChecked[0]);
    at.Type(TfrmRadIvuz::QuadranglePage, 0, 2, "3.e-");
    QCOMPARE(at.Mesh().QuadrangleRows[0][1], std::string("3"));
  }

  void InsertAndDeleteFollowTheirRules() {
    TMeshWindow at;
    TfrmRadIvuz& form = at.Form();
    QMenu* popup = form.findChild<QMenu*>("inputPopup");
    emit popup->aboutToShow();
    QVERIFY(form.PopupCommand("popupCopy")->isEnabled());
    QVERIFY(form.PopupCommand("popupInsert1")->isEnabled());
    QVERIFY(!form.PopupCommand("popupDelete1")->isEnabled());  // no triangle to delete

    // A fixed node inserted before row 2 moves the quadrangle's corners 2 .. 4 up by one.
    form.Table(TfrmRadIvuz::FixedNodePage)->setCurrentCell(1, 1);
    emit popup->aboutToShow();
    form.PopupCommand("popupInsert0")->trigger();
    QCOMPARE(at.Mesh().FixedNodeRows.size(), std::size_t{5});
    QCOMPARE(at.Mesh().QuadrangleRows[0], (TCellRow{"1", "3", "4", "5"}));
    QCOMPARE(form.Table(TfrmRadIvuz::QuadranglePage)->item(0, 2)->text(), QString("3"));
    // Deleting it again moves them back; deleting a corner empties its cell.
    QCOMPARE(form.Table(TfrmRadIvuz::FixedNodePage)->currentRow(), 1);  // the selection stays
    emit popup->aboutToShow();
    form.PopupCommand("popupDelete0")->trigger();
    QCOMPARE(at.Mesh().QuadrangleRows[0], (TCellRow{"1", "2", "3", "4"}));
    form.Table(TfrmRadIvuz::FixedNodePage)->setCurrentCell(2, 1);
    emit popup->aboutToShow();
    form.PopupCommand("popupDelete0")->trigger();
    QCOMPARE(at.Mesh().QuadrangleRows[0], (TCellRow{"1", "2", "", "3"}));
    emit popup->aboutToShow();
    QVERIFY(!form.PopupCommand("popupDelete0")->isEnabled());  // three fixed nodes are the least
    // "Next step" names the shape that lost its corner.
    at.Next()->trigger();
    at.Next()->trigger();
    QCOMPARE(at.Prompt.Log.back(),
             std::string("error: Error reading node 3 of quadrangle 1\n\"\" is not a valid whole number"));
  }
};

QTEST_MAIN(MeshGenerationTest)
#include "MeshGenerationTest.moc"
