// The keys of the working modes: each key of a mode's key list reaches the command it names and
// no other, the Commands menu of each mode lists the mode's commands in key order, and the keys
// without a command (drawing colours) act only in their mode.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "TDocument.h"
#include "TMapWidget.h"
#include "TfrmMain.h"
#include "files/TPrompt.h"

using namespace aquarond;

// Declaring Tmode as a metatype lets it be stored in QTest data columns; initTestCase also
// registers it at runtime.
Q_DECLARE_METATYPE(Tmode)

namespace {

QString Example(const QString& relative) { return qEnvironmentVariable("AQUAROND_EXAMPLES") + "/" + relative; }

}  // namespace

class KeyTableTest : public QObject {
  Q_OBJECT

private slots:
  // One window serves every row of every test, so state carries over between rows; the input F6
  // row relies on the F5 row before it.
  void initTestCase() {
    qRegisterMetaType<Tmode>();
    window_ = std::make_unique<TfrmMain>(document_);
    window_->AquiferQuestion = [] { return 2; };
    window_->SetPrompt(&prompt_);  // file dialogs are cancelled, messages recorded
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QVERIFY(window_->OpenFile(Example("rectangle/rectangle.fen")));
    // Every command that opens a modal dialog (jump, mark data) gets it closed at once.
    closer_ = new QTimer(window_.get());
    connect(closer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer_->start(20);
    // Which commands a key triggered, by object name.
    for (QAction* action : window_->findChildren<QAction*>()) {
      if (action->objectName().isEmpty()) continue;
      connect(action, &QAction::triggered, [this, action] { triggered_ << action->objectName(); });
    }
  }

  void cleanupTestCase() {
    closer_->stop();
    // The window stops referring to prompt_ before it is destroyed.
    window_->SetPrompt(nullptr);
    window_.reset();
  }

  void keyReachesItsCommand_data() {
    QTest::addColumn<Tmode>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");

    // The helper's modifiers default to none, so only the Alt and Ctrl rows pass them.
    const auto row = [](const char* tag, Tmode mode, int key, const char* command, const char* caption,
                        int modifiers = Qt::NoModifier) {
      QTest::newRow(tag) << mode << key << modifiers << QString(command) << QString(caption);
    };
    row("walk Ins", moWalk, Qt::Key_Insert, "actionWalkDrawGrid", "Draw grid");
    row("walk Del", moWalk, Qt::Key_Delete, "actionDeleteMarks", "Delete marks");
    row("walk F2", moWalk, Qt::Key_F2, "actionBalance0", "Waterbalance node");
    row("walk F3", moWalk, Qt::Key_F3, "actionBalance1", "Waterbalance marked");
    row("walk F4", moWalk, Qt::Key_F4, "actionBalance2", "Waterbalance non-marked ");
    row("walk F5", moWalk, Qt::Key_F5, "actionBalance3", "Waterbalance all nodes ");
    row("walk F6", moWalk, Qt::Key_F6, "actionBlinkMarks", "Blink marks ");
    row("walk F7", moWalk, Qt::Key_F7, "actionMarkBoundary", "Mark model boundary");
    row("walk F8", moWalk, Qt::Key_F8, "actionMarkUpToMarked", "Mark up to marked ");
    row("walk F9", moWalk, Qt::Key_F9, "actionToggleMarks", "Toggle all marks");
    row("walk F10", moWalk, Qt::Key_F10, "actionAutomarker", "Automarker ");
    row("walk F11", moWalk, Qt::Key_F11, "actionLineMarker", "Line marker");
    row("walk F12", moWalk, Qt::Key_F12, "actionJumpToNode", "Jump to node");
    row("input Ins", moEnter, Qt::Key_Insert, "actionInputDrawGrid", "Draw grid");
    row("input F2", moEnter, Qt::Key_F2, "actionMarkData", "Mark data or labels");
    row("input F3", moEnter, Qt::Key_F3, "actionAssignMarked", "Marked nodes");
    row("input F4", moEnter, Qt::Key_F4, "actionAssignNonMarked", "Non-marked nodes");
    row("input F5", moEnter, Qt::Key_F5, "actionAssignAll", "All nodes");
    row("input F6", moEnter, Qt::Key_F6, "actionUndo", "Undo");  // F5 left something to undo
    row("input F7", moEnter, Qt::Key_F7, "actionInterpolate", "Interpolate");
    row("input F8", moEnter, Qt::Key_F8, "actionReleaseHeads", "Nonfixed head marked nodes");
    row("input F9", moEnter, Qt::Key_F9, "actionFixHeads", "Fixed head marked nodes");
    row("input F10", moEnter, Qt::Key_F10, "actionMarkFixedHeads", "Mark nodes with fixed heads");
    row("input F11", moEnter, Qt::Key_F11, "actionReadParameterFile", "Read parameter file");
    row("input F12", moEnter, Qt::Key_F12, "actionSaveParameterFile", "Save parameter file");
    row("draw Ins", moDraw, Qt::Key_Insert, "actionDrawDrawGrid", "Draw grid ");
    row("draw Del", moDraw, Qt::Key_Delete, "actionClearGraph", "Clear graph");
    row("draw F2", moDraw, Qt::Key_F2, "actionDrawNodes", "Draw all nodes ");
    row("draw F3", moDraw, Qt::Key_F3, "actionDrawMarked", "Draw marked nodes");
    row("draw F4", moDraw, Qt::Key_F4, "actionConnectMarked", "Connect marked nodes");
    row("draw F5", moDraw, Qt::Key_F5, "actionDrawBoundary", "Draw boundary");
    row("draw F6", moDraw, Qt::Key_F6, "actionDrawMapGrid", "Draw map grid");
    row("draw F8", moDraw, Qt::Key_F8, "actionDrawVectors", "Draw vectors or circles");
    // Keys of one mode do nothing in another.
    row("draw F12: none", moDraw, Qt::Key_F12, "", "");
    // F2 in alter grid does nothing while no connection is selected, and none is selected at any
    // point in these rows.
    row("alter grid F2 without a selected connection: none", moResize, Qt::Key_F2, "", "");
    row("alter grid F9", moResize, Qt::Key_F9, "actionMarkGridNodes", "Mark nodes with >");
    row("alter grid F10: none", moResize, Qt::Key_F10, "", "");
    // The window-wide keys, from any mode.
    row("Alt+1 from drawing", moDraw, Qt::Key_1, "actionMode2", "&Walk", Qt::AltModifier);
    row("Alt+2 from walking", moWalk, Qt::Key_2, "actionMode3", "&Input", Qt::AltModifier);
    row("Alt+3 from alter grid", moResize, Qt::Key_3, "actionMode4", "&Draw", Qt::AltModifier);
    row("Alt+4 from input", moEnter, Qt::Key_4, "actionMode5", "&Alter grid", Qt::AltModifier);
    row("Ctrl+C in walking", moWalk, Qt::Key_C, "actionCopyMap", "Map", Qt::ControlModifier);
    row("Ctrl+C in alter grid", moResize, Qt::Key_C, "actionCopyMap", "Map", Qt::ControlModifier);
  }

  void keyReachesItsCommand() {
    QFETCH(Tmode, mode);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    QFETCH(QString, caption);

    window_->SetMode(mode);
    // The keys go to the main window (a dialog or the balance window may have had the focus).
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    triggered_.clear();
    QTest::keyClick(&window_->Map(), static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    // Waits for the closer timer to dismiss any dialog the command opened before results are
    // checked.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    if (command.isEmpty()) {
      QCOMPARE(triggered_, QStringList{});
      return;
    }
    QCOMPARE(triggered_, QStringList{command});
    QAction* action = window_->Command(command);
    QCOMPARE(action->text(), caption);
    // Only plain keys are checked against the Commands menu and the tooltip; Alt and Ctrl keys are
    // window-wide and belong to no mode's list.
    if ((modifiers & (Qt::AltModifier | Qt::ControlModifier)) == 0) {
      // A mode's command is offered in its Commands menu, and its hint names the key.
      auto* commands = window_->findChild<QMenu*>("menuCommands");
      QVERIFY(commands->actions().contains(action));
      // The tooltip must name the key in the platform's own text, e.g. "F7", and the tooltip is
      // printed when this fails.
      QVERIFY2(action->toolTip().contains(QKeySequence(key).toString(QKeySequence::NativeText)),
               qPrintable(action->toolTip()));
    }
  }

  void commandsMenuListsTheModeInKeyOrder_data() {
    QTest::addColumn<Tmode>("mode");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("walking") << moWalk
                             << QStringList{"actionWalkDrawGrid", "actionDeleteMarks",  "actionBalance0",
                                            "actionBalance1",     "actionBalance2",     "actionBalance3",
                                            "actionBlinkMarks",   "actionMarkBoundary", "actionMarkUpToMarked",
                                            "actionToggleMarks",  "actionAutomarker",   "actionLineMarker",
                                            "actionJumpToNode"};
    // The input list also holds the two assign commands that have no key row above; the order is
    // the order of the menu entries.
    QTest::newRow("input") << moEnter << QStringList{"actionInputDrawGrid",     "actionMarkData",
                                                     "actionAssignMarked",      "actionAssignNonMarked",
                                                     "actionAssignUpToMarked",  "actionAssignIntoMarked",
                                                     "actionAssignAll",         "actionUndo",
                                                     "actionInterpolate",       "actionReleaseHeads",
                                                     "actionFixHeads",          "actionMarkFixedHeads",
                                                     "actionReadParameterFile", "actionSaveParameterFile"};
    QTest::newRow("drawing") << moDraw
                             << QStringList{"actionDrawDrawGrid",  "actionClearGraph",    "actionDrawNodes",
                                            "actionDrawMarked",    "actionConnectMarked", "actionDrawBoundary",
                                            "actionDrawMapGrid",   "actionDrawContours",  "actionDrawVectors",
                                            "actionDrawFlowlines", "actionSelectProfile", "actionDrawProfile"};
    QTest::newRow("alter grid")
        << moResize << QStringList{"actionRelocateNode",       "actionSwapConnection",       "actionAddNode",
                                   "actionRemoveNode",         "actionAddMarkedNodes",       "actionRemoveMarkedNodes",
                                   "actionRemoveBoundaryNode", "actionRemoveMarkedBoundary", "actionMarkGridNodes",
                                   "actionInsertLayer",        "actionRemoveLayer"};
  }

  void commandsMenuListsTheModeInKeyOrder() {
    QFETCH(Tmode, mode);
    QFETCH(QStringList, commands);
    window_->SetMode(mode);
    QStringList listed;
    // The Commands menu holds the actions of the mode just set, in the order compared below.
    for (QAction* action : window_->findChild<QMenu*>("menuCommands")->actions()) {
      listed << action->objectName();
      // A model is loaded; "Undo" waits for a change, swapping and adding a node for a selected
      // connection.
      const QString name = action->objectName();
      // Undo must be enabled exactly when the document has something to undo; swap and add node
      // stay disabled with no connection selected, and every other listed command must be enabled.
      const bool enabled =
          name == "actionUndo" ? document_.CanUndo() : name != "actionSwapConnection" && name != "actionAddNode";
      QCOMPARE(action->isEnabled(), enabled);
    }
    QCOMPARE(listed, commands);
  }

  void colourKeysActInDrawingModeWithoutShiftOnly_data() {
    QTest::addColumn<Tmode>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("color");  // the drawing colour afterwards; it starts at 0
    // Only the B, G, R, W and Y keys with no modifier in drawing mode change the colour, to the
    // value in the last column.
    QTest::newRow("B") << moDraw << int(Qt::Key_B) << int(Qt::NoModifier) << 2;
    QTest::newRow("G") << moDraw << int(Qt::Key_G) << int(Qt::NoModifier) << 8;
    QTest::newRow("R") << moDraw << int(Qt::Key_R) << int(Qt::NoModifier) << 13;
    QTest::newRow("W") << moDraw << int(Qt::Key_W) << int(Qt::NoModifier) << 15;
    QTest::newRow("Y") << moDraw << int(Qt::Key_Y) << int(Qt::NoModifier) << 10;
    // Shift+R and R outside drawing mode leave the colour at 0.
    QTest::newRow("Shift+R") << moDraw << int(Qt::Key_R) << int(Qt::ShiftModifier) << 0;
    QTest::newRow("R in walking mode") << moWalk << int(Qt::Key_R) << int(Qt::NoModifier) << 0;
  }

  void colourKeysActInDrawingModeWithoutShiftOnly() {
    QFETCH(Tmode, mode);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, color);
    window_->SetMode(mode);
    // As for the command keys: the main window active, no dialog of an earlier row still open.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // The menu of the drawing-colour button starts every row from colour 0.
    auto* button = window_->findChild<QToolButton*>("drawColor");
    QVERIFY(button != nullptr);
    // Triggering the first entry of the button's menu resets the colour, which the next line
    // confirms is 0.
    button->menu()->actions().at(0)->trigger();
    QCOMPARE(window_->DrawColorIndex(), 0);
    triggered_.clear();
    QTest::keyClick(&window_->Map(), static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    QCOMPARE(window_->DrawColorIndex(), color);
    // The colour keys change the colour without triggering any named action.
    QCOMPARE(triggered_, QStringList{});
  }

private:
  // Declared before window_, so the document is destroyed after the window that refers to it.
  TDocument document_;
  TScriptedPrompt prompt_;
  std::unique_ptr<TfrmMain> window_;
  // Owned by the window through its parent, so it is not deleted here.
  QTimer* closer_ = nullptr;
  // Names of the actions triggered since the last clear, in firing order.
  QStringList triggered_;
};

QTEST_MAIN(KeyTableTest)
#include "KeyTableTest.moc"
