// Input mode's "Interpolate" (F7) and the xyz import on the main window: the options dialog,
// the worker filling the column and Undo taking it back; Esc, F7 again and closing the window
// while the worker is held at a poll point; the refusals; the import dialog with its file
// dialog, a label column and a damaged file.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <functional>
#include <vector>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "TInterpolationRunner.h"
#include "TMapWidget.h"
#include "TQtPrompt.h"
#include "TestSupport.h"
#include "TfrmImportXyz.h"
#include "TfrmInterpolationOptions.h"
#include "TfrmMain.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

using namespace aquarond;

namespace {

QString Example(const QString& relative) { return qEnvironmentVariable("AQUAROND_EXAMPLES") + "/" + relative; }

// Looks the child up by object name through all descendants; a missing child stops the whole run
// with qFatal instead of returning null, so every caller can use the result directly.
template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no child %s", name);
  return child;
}

/// Runs drive on the modal dialog once it is up (from inside the command that opens it); a
/// dialog still open afterwards is closed so that a fault fails the test instead of hanging it.
void WhenModal(std::function<void(QWidget&)> drive) {
  // A zero-delay timer runs only when an event loop next turns, and here that is the loop of the
  // modal dialog the following command opens. WhenModal must therefore be called before the key or
  // trigger that opens the dialog, never after it.
  QTimer::singleShot(0, [drive] {
    QWidget* dialog = QApplication::activeModalWidget();
    // QVERIFY in this void lambda records the failure and returns from the lambda alone, so drive
    // is skipped when no modal dialog is up.
    QVERIFY(dialog != nullptr);
    drive(*dialog);
    // The dialog is closed only if it is still the active modal one; a dialog that drive accepted
    // or closed is already gone and is left alone.
    if (QApplication::activeModalWidget() == dialog) dialog->close();
  });
}

/// T1 of every node, as bits can be compared.
std::vector<double> Column(const TModel& model) {
  // Reads Layers[1].T node by node in model order, so snapshots taken before and after an
  // operation line up index for index.
  std::vector<double> values;
  for (const Tnode* node : model.Nodes) values.push_back(node->Layers[1].T);
  return values;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  // memcmp compares the raw bytes, so -0.0 against 0.0 and a difference in the last bit both count
  // as different, which == would miss. The size check comes first so memcmp never reads past the
  // shorter vector.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

class InterpolationTest : public QObject {
  Q_OBJECT

private:
  /// The rectangle example (231 nodes, 2 aquifers) in input mode with T1 as the quantity: T1 is
  /// 50 on the boundary and 0 inside; nodes 1 and 23 hold values whose bits a careless copy loses.
  void Open(TDocument& document, TfrmMain& window, test::TMessagePrompt& prompt) {
    // Answers 2 to the aquifer question the window asks while opening, so OpenFile below needs no
    // dialog.
    window.AquiferQuestion = [] { return 2; };
    window.SetPrompt(&prompt);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.OpenFile(Example("rectangle/rectangle.fen")));
    // Overwrites the loaded T1 column: boundary nodes become the data (50) and every inside node
    // becomes a zero-valued node for the interpolation to fill.
    for (Tnode* node : document.Model().Nodes) node->Layers[1].T = node->IsBoundary() ? 50.0 : 0.0;
    // This value differs from 50.0 only in its lowest bits; Undo has to give it back exactly,
    // which SameBits checks.
    document.Model().Node(1)->Layers[1].T = 50.000000000000007;
    document.Model().Node(23)->Layers[1].T = -0.0;  // inside: filled, and given back as -0
    // Input mode with Transmissivity of index 1 as the main quantity is the state F7 interpolates;
    // the refusals test overwrites Kind and Index afterwards.
    window.SetMode(moEnter);
    window.Vivi().MainStatus.Kind = ParamKind::Transmissivity;
    window.Vivi().MainStatus.Index = 1;
  }

  /// F7 with OK in the options dialog.
  static void InterpolateWithOk(TfrmMain& window) {
    WhenModal([](QWidget& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Interpolation options"));
      QTest::mouseClick(Child<QPushButton>(dialog, "buttonOK"), Qt::LeftButton);
    });
    // The key goes to the map widget, and the options dialog opens inside this call;
    // InterpolateWithOk returns once that dialog has been accepted.
    QTest::keyClick(&window.Map(), Qt::Key_F7);
  }

private slots:
  void f7FillsTheZeroValuedNodesAndUndoTakesItBack() {
    TDocument document;
    TfrmMain window(document);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    Open(document, window, prompt);
    const std::vector<double> before = Column(document.Model());

    InterpolateWithOk(window);
    // QTRY_VERIFY keeps processing events until the worker reports it has finished, or the default
    // timeout fails the test.
    QTRY_VERIFY(!window.Interpolation().Running());
    QCOMPARE(messages, QStringList{});
    // All data nodes hold 50 (node 1 differs only in its last bits), so every filled value must
    // come out at 50 within 1e-9.
    for (const Tnode* node : document.Model().Nodes) QVERIFY(std::abs(node->Layers[1].T - 50.0) < 1e-9);
    QVERIFY(!window.Command("actionInterpolate")->isChecked());
    QVERIFY(document.CanUndo());
    // A finished run marks the model file as changed.
    QVERIFY(document.Registry().ModelFile().Modified);

    QVERIFY(document.Undo());
    // Undo restores the exact bits of node 1 and the -0.0 of node 23, not just values equal to
    // them.
    QVERIFY(SameBits(Column(document.Model()), before));
  }

  // Both rows send their key while the worker is held, and both must cancel it the same way.
  void aRunningInterpolationIsCancelled_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("F7 again") << int(Qt::Key_F7);
  }

  void aRunningInterpolationIsCancelled() {
    QFETCH(int, key);
    TDocument document;
    TfrmMain window(document);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    Open(document, window, prompt);
    const std::vector<double> before = Column(document.Model());

    // The worker waits at its first node until the pause is lifted or it is told to stop.
    window.Interpolation().Control().Pause = true;
    InterpolateWithOk(window);
    // The dialog has closed once OK is accepted, and the worker keeps running after that.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(window.Interpolation().Running());
    QVERIFY(window.Command("actionInterpolate")->isChecked());
    // An undo entry already exists while the run is going; after the cancel it is gone again
    // (checked below).
    QVERIFY(document.CanUndo());

    // The keys go to the main window again once the dialog is gone.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window.Map(), static_cast<Qt::Key>(key));
    // Checked straight after the key click without QTRY, so the cancel has finished within the
    // key's handling.
    QVERIFY(!window.Interpolation().Running());
    QCOMPARE(messages, QStringList{"Interpolation process canceled"});
    // A cancelled run leaves every value bit for bit as before, including the -0.0 and node 1.
    QVERIFY(SameBits(Column(document.Model()), before));
    QVERIFY(!document.CanUndo());
    QVERIFY(!window.Command("actionInterpolate")->isChecked());
    // Lifts the pause before the window and its runner are destroyed.
    window.Interpolation().Control().Pause = false;
  }

  // An empty command stands for calling Undo on the document itself instead of triggering an
  // action.
  void commandsThatChangeTheModelCancelItFirst_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("an editing command") << "actionFixHeads";
    QTest::newRow("Undo") << "";
    QTest::newRow("Clear") << "actionClear";
  }

  void commandsThatChangeTheModelCancelItFirst() {
    QFETCH(QString, command);
    TDocument document;
    TfrmMain window(document);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    prompt.DefaultAnswer = TAnswer::No;  // Clear does not save the changed files
    Open(document, window, prompt);
    window.Interpolation().Control().Pause = true;
    InterpolateWithOk(window);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(window.Interpolation().Running());

    // Undo here reverts the undo entry the running interpolation already recorded.
    if (command.isEmpty())
      QVERIFY(document.Undo());  // a change the document announces
    else
      window.Command(command)->trigger();
    QVERIFY(!window.Interpolation().Running());
    // Only the first message is compared, since Clear or the editing command may add messages of
    // their own.
    QCOMPARE(messages.value(0), QStringLiteral("Interpolation process canceled"));
    window.Interpolation().Control().Pause = false;
  }

  void closingTheWindowStopsTheWorker() {
    TDocument document;
    // The window is built on the heap with delete-on-close turned off, so close() below does not
    // free it and it can still be inspected before the explicit delete.
    auto* window = new TfrmMain(document);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    prompt.DefaultAnswer = TAnswer::No;  // the changed files are not saved
    Open(document, *window, prompt);
    const std::vector<double> before = Column(document.Model());
    window->Interpolation().Control().Pause = true;
    InterpolateWithOk(*window);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(window->Interpolation().Running());

    // close() returns true because the prompt answers No to saving, so the close goes through.
    QVERIFY(window->close());
    QVERIFY(!window->Interpolation().Running());
    // Closing stops the worker without the cancel message that Esc or F7 gives.
    QVERIFY(!messages.contains("Interpolation process canceled"));
    // The held worker wrote no value before it was stopped.
    QVERIFY(SameBits(Column(document.Model()), before));
    delete window;
  }

  void refusals_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("inside");  // T1 inside the boundary
    QTest::addColumn<double>("boundary");
    QTest::addColumn<QString>("message");
    // The label and fixed-head rows are refused for their kind alone. The transmissivity rows are
    // refused by their values: with 3 inside no node is zero, and with 0 everywhere no node has
    // data.
    QTest::newRow("label column") << int(ParamKind::Label) << 1 << 0.0 << 50.0 << "Cannot interpolate";
    QTest::newRow("fixed heads") << int(ParamKind::FixedHead) << 1 << 0.0 << 50.0 << "Cannot interpolate";
    QTest::newRow("no zeros") << int(ParamKind::Transmissivity) << 1 << 3.0 << 50.0
                              << "Cannot interpolate: no zero-valued nodes";
    QTest::newRow("all zero") << int(ParamKind::Transmissivity) << 1 << 0.0 << 0.0
                              << "Cannot interpolate: no data nodes";
  }

  void refusals() {
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(double, inside);
    QFETCH(double, boundary);
    QFETCH(QString, message);
    TDocument document;
    TfrmMain window(document);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    Open(document, window, prompt);
    // Replaces the column Open prepared with this row's inside and boundary values.
    for (Tnode* node : document.Model().Nodes) node->Layers[1].T = node->IsBoundary() ? boundary : inside;
    // MainStatus.Kind is a uint8_t, so the int from the data column is narrowed back.
    window.Vivi().MainStatus.Kind = static_cast<std::uint8_t>(kind);
    window.Vivi().MainStatus.Index = index;
    // No WhenModal is set up: a refusal shows a message and opens no options dialog.
    QTest::keyClick(&window.Map(), Qt::Key_F7);
    QCOMPARE(messages, QStringList{message});
    QVERIFY(!window.Interpolation().Running());
    QVERIFY(!window.Command("actionInterpolate")->isChecked());
    // A refusal leaves no undo entry and no checked command.
    QVERIFY(!document.CanUndo());
  }

  void optionsDialogCountsAndEntries() {
    // As the label checks below show, the first and third counts are the data and zero nodes over
    // all nodes (40, 12), and the second and fourth are the same counts for non-marked nodes only
    // (30, 7).
    const TInterpolationCounts counts{40, 30, 12, 7};
    TInterpolateOptions options;
    TfrmInterpolationOptions dialog(options, counts);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    dialog.SetPrompt(&prompt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(Child<QLabel>(dialog, "labelDataNodes")->text(), QStringLiteral("40"));
    QCOMPARE(Child<QLabel>(dialog, "labelZeroNodes")->text(), QStringLiteral("12"));
    // Power starts at 2, and the radius stays disabled until the max-radius box is ticked.
    QCOMPARE(Child<QLineEdit>(dialog, "editPower")->text(), QStringLiteral("2"));
    QVERIFY(!Child<QLineEdit>(dialog, "editRadius")->isEnabled());

    QTest::mouseClick(Child<QCheckBox>(dialog, "checkNonMarked"), Qt::LeftButton);
    QCOMPARE(Child<QLabel>(dialog, "labelDataNodes")->text(), QStringLiteral("30"));
    QCOMPARE(Child<QLabel>(dialog, "labelZeroNodes")->text(), QStringLiteral("7"));
    QTest::mouseClick(Child<QCheckBox>(dialog, "checkMaxRadius"), Qt::LeftButton);
    QVERIFY(Child<QLineEdit>(dialog, "editRadius")->isEnabled());

    struct TCase {
      const char* Power;
      const char* Radius;
      const char* Message;
    };
    // Each refused entry shows exactly one message and keeps the dialog open. "1,5" fails as a
    // number because the comma is not accepted as the decimal separator here.
    const TCase refused[] = {
        {"2.5", "100", "The power is at most 2"},
        {"1,5", "100", "'1,5' is not a valid floating point value"},
        {"1", "-3", "The radius cannot be negative"},
    };
    for (const TCase& c : refused) {
      messages.clear();
      Child<QLineEdit>(dialog, "editPower")->setText(c.Power);
      Child<QLineEdit>(dialog, "editRadius")->setText(c.Radius);
      QTest::mouseClick(Child<QPushButton>(dialog, "buttonOK"), Qt::LeftButton);
      QCOMPARE(messages, QStringList{c.Message});
      QVERIFY(dialog.isVisible());
    }
    // Spaces around the power are accepted.
    Child<QLineEdit>(dialog, "editPower")->setText(" 0.5 ");
    Child<QLineEdit>(dialog, "editRadius")->setText("250");
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonOK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The power 0.5 and radius 250 come from the edits, and the two true values from the two boxes
    // ticked above.
    QCOMPARE(dialog.Options(), (TInterpolateOptions{0.5, true, 250.0, true}));
  }

  void importXyzFromTheMenuAndUndo() {
    TDocument document;
    TfrmMain window(document);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    Open(document, window, prompt);
    const std::vector<double> before = Column(document.Model());
    // The temporary folder and the files written into it are removed when the test returns.
    QTemporaryDir folder;
    const QString file = folder.filePath("levels.xyz");
    // Two points at node 1 (0, 0), one just outside the corner; the largest counts.
    test::WriteBytes(file.toStdString(), "1 1 -4\r\n-1 2 -2.5\r\n0.5 0 -3\r\n");
    // The scripted prompt hands out this queued path when Browse opens its file dialog.
    prompt.Files.push_back(file.toStdString());  // "&Browse" chooses it

    WhenModal([](QWidget& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Import xyz-data file"));
      // With T1 selected, the operation group is enabled and the first selection choice is the
      // default.
      QVERIFY(Child<QGroupBox>(dialog, "groupOperation")->isEnabled());
      QVERIFY(Child<QRadioButton>(dialog, "radioSelection1")->isChecked());
      QTest::mouseClick(Child<QPushButton>(dialog, "buttonBrowse"), Qt::LeftButton);
      Child<QRadioButton>(dialog, "radioOperation1")->setChecked(true);  // "Maximum at a node"
      QTest::mouseClick(Child<QPushButton>(dialog, "buttonGo"), Qt::LeftButton);
    });
    window.Command("actionImportXyz")->trigger();

    QCOMPARE(messages, QStringList{});
    // Browse asked for exactly one file dialog, with the title and filters below.
    QCOMPARE(prompt.Dialogs.size(), std::size_t(1));
    QCOMPARE(prompt.Dialogs[0].Title, std::string("Open a xyz file"));
    QCOMPARE(TQtPrompt::NameFilters(prompt.Dialogs[0].Filter), (QStringList{"xyz file (*.xyz)", "All files (*)"}));
    // Node 1 (index 0) gets the largest of -4, -2.5 and -3, which is -2.5. Every other node gets
    // 0, the boundary nodes that held 50 included.
    std::vector<double> expected(before.size(), 0.0);
    expected[0] = -2.5;
    QCOMPARE(Column(document.Model()), expected);
    // The import marks the model file as changed and can be undone back to the exact bits.
    QVERIFY(document.Registry().ModelFile().Modified);
    QVERIFY(document.Undo());
    QVERIFY(SameBits(Column(document.Model()), before));
  }

  void importXyzOfLabelsAndOfADamagedFile() {
    TDocument document;
    TfrmMain window(document);
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    Open(document, window, prompt);
    QTemporaryDir folder;
    const QString damaged = folder.filePath("damaged.xyz");
    test::WriteBytes(damaged.toStdString(), "1 1 -4\r\n2 2 x\r\n");
    const std::vector<double> before = Column(document.Model());
    WhenModal([damaged](QWidget& dialog) {
      Child<QLineEdit>(dialog, "editFileName")->setText(damaged);
      QTest::mouseClick(Child<QPushButton>(dialog, "buttonGo"), Qt::LeftButton);
    });
    window.Command("actionImportXyz")->trigger();
    QCOMPARE(messages, QStringList{"Invalid numeric input in file " + damaged + ", line 2"});
    // A failed import changes no value and records no undo entry.
    QVERIFY(SameBits(Column(document.Model()), before));
    QVERIFY(!document.CanUndo());

    // Label set 1 holds the corner labels of the example; the import replaces them.
    messages.clear();
    const QString wells = folder.filePath("wells.xyz");
    // Here the text after x and y is the label; both points land on node 21, and their texts are
    // joined with a space into one label.
    test::WriteBytes(wells.toStdString(), "2000 0 well A\r\n1990 0 deep\r\n");
    window.Vivi().MainStatus.Kind = ParamKind::Label;
    window.Vivi().MainStatus.Index = 1;
    WhenModal([wells](QWidget& dialog) {
      // For a label column the operation choice is disabled, so the dialog is only given a file
      // name.
      QVERIFY(!Child<QGroupBox>(dialog, "groupOperation")->isEnabled());
      Child<QLineEdit>(dialog, "editFileName")->setText(wells);
      QTest::mouseClick(Child<QPushButton>(dialog, "buttonGo"), Qt::LeftButton);
    });
    window.Command("actionImportXyz")->trigger();
    QCOMPARE(messages, QStringList{});
    const TModel& model = document.Model();
    // Label set 1 keeps just the imported name, with none of the corner labels it held before.
    QCOMPARE(model.LabelSet(1).Names, (std::vector<std::string>{"well A deep"}));
    QCOMPARE(model.LabelText(*model.Node(21), 1), std::string("well A deep"));
  }
};

// QTEST_MAIN builds the QApplication and runs the private slots in order. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(InterpolationTest)
#include "InterpolationTest.moc"
