// Drives the "Jump to node" dialog (number, label and well jumps over a small model, the
// messages, the remembered position) and the "Model information" dialog (OK writes a changed
// line and flags the model file, Cancel keeps everything).

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "MessagePrompt.h"
#include "NetworkBuilders.h"
#include "TfrmJumpToNode.h"
#include "TfrmModelInformation.h"
#include "files/TBestanden.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

using namespace aquarond;

// Each slot builds its own model and dialog. Jumps are observed through a QSignalSpy on jumpTo,
// and warnings through a TMessagePrompt that collects their texts, so every step is checked by the
// nodes jumped to and the texts shown.
class NodeDialogsTest : public QObject {
  Q_OBJECT

private:
  /// A 3 x 2 rectangle (nodes 1 .. 6), one aquifer. With labels: set 1 node 2 "well A" and
  /// node 5 "well AB", set 2 node 4 "A". Wells in aquifer 1 at nodes 3 and 6.
  static void BuildModel(TModel& model, bool labels) {
    test::BuildRectangle(model, 3, 2, 10.0, 10.0, 1);
    // The discharges of 100 and -50 both count as wells: the well jump below visits both nodes
    // regardless of sign.
    model.SetValue(*model.Node(3), 1, 100.0, ParamKind::Discharge);
    model.SetValue(*model.Node(6), 1, -50.0, ParamKind::Discharge);
    // Without labels there are no label sets, which hides the label jump (checked in the first
    // test).
    if (!labels) return;
    model.AddLabelSet();
    model.AddLabelSet();
    model.SetLabelByName(*model.Node(2), 1, "well A");
    // "well AB" contains "well A", so a search for "well A" can show exact matches winning over
    // partial ones.
    model.SetLabelByName(*model.Node(5), 1, "well AB");
    // "A" lives in set 2, yet the label list shows it as well.
    model.SetLabelByName(*model.Node(4), 2, "A");
  }

  /// The dialog shown, with its warnings going to warnings.
  static void Open(TfrmJumpToNode& dialog, test::TMessagePrompt& warnings) {
    // The prompt is set before showing, so warnings from the first click are collected.
    dialog.SetPrompt(&warnings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  }

  template <typename T>
  static T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) qFatal("no child %s", name);
    return child;
  }

  static void TypeNumber(TfrmJumpToNode& dialog, const QString& text) {
    QLineEdit* edit = Child<QLineEdit>(dialog, "editNumber");
    // Typing over the selection replaces the field's whole text. Typing here also switches the
    // dialog to the number jump.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  static void ClickJump(TfrmJumpToNode& dialog) {
    QTest::mouseClick(Child<QPushButton>(dialog, "buttonJump"), Qt::LeftButton);
  }

  /// Nodes of the jumps the spy saw, in order.
  static QList<int> Jumps(const QSignalSpy& spy) {
    QList<int> nodes;
    // The first argument of each jumpTo emission is the target node.
    for (const QList<QVariant>& call : spy) nodes.append(call.at(0).toInt());
    return nodes;
  }

private slots:
  void numberJumpIsLimitedToTheNodesAndRejectsOtherText() {
    TModel model;
    BuildModel(model, false);
    TfrmJumpToNode dialog(model);
    QStringList warnings;
    test::TMessagePrompt prompt(warnings);
    Open(dialog, prompt);
    QSignalSpy spy(&dialog, &TfrmJumpToNode::jumpTo);

    // With a Head kind and node 3, the dialog selects the number jump and fills in 3.
    dialog.Prepare(ParamKind::Head, 1, 3);
    QVERIFY(Child<QRadioButton>(dialog, "radioNumber")->isChecked());
    QVERIFY2(Child<QRadioButton>(dialog, "radioLabel")->isHidden(), "no label sets: no label jump");
    QCOMPARE(Child<QLineEdit>(dialog, "editNumber")->text(), QString("3"));

    // "5" jumps to 5 and " 2 " is trimmed to 2. "999" is clamped to the last node, 6, while "0"
    // and "-4" are clamped to 1. The field then shows the clamped 1.
    for (const QString& text : {"5", " 2 ", "999", "0", "-4"}) {
      TypeNumber(dialog, text);
      ClickJump(dialog);
    }
    QCOMPARE(Jumps(spy), QList<int>({5, 2, 6, 1, 1}));
    QCOMPARE(Child<QLineEdit>(dialog, "editNumber")->text(), QString("1"));
    QVERIFY(warnings.isEmpty());

    TypeNumber(dialog, "abc");
    ClickJump(dialog);
    // Text that is not an integer gives a warning and no jump, so the count stays at 5.
    QCOMPARE(warnings, QStringList{"'abc' is not a valid integer value"});
    QCOMPARE(spy.count(), 5);
  }

  void labelJumpFindsExactNamesFirstAndWrapsRound() {
    TModel model;
    BuildModel(model, true);
    TfrmJumpToNode dialog(model);
    QStringList warnings;
    test::TMessagePrompt prompt(warnings);
    Open(dialog, prompt);
    QSignalSpy spy(&dialog, &TfrmJumpToNode::jumpTo);

    // The Label kind with node 2 selects the label jump.
    dialog.Prepare(ParamKind::Label, 1, 2);
    QVERIFY(Child<QRadioButton>(dialog, "radioLabel")->isChecked());
    QComboBox* combo = Child<QComboBox>(dialog, "comboLabel");
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i) listed.append(combo->itemText(i));
    // Set 1's names come first, then set 2's "A".
    QCOMPARE(listed, QStringList({"well A", "well AB", "A"}));

    // "well A" from node 2: node 5 contains it, but node 2 itself is the exact match.
    combo->setCurrentIndex(0);
    ClickJump(dialog);
    // Both clicks jump to node 2, because its label is the exact match, even though node 5's label
    // contains the text.
    ClickJump(dialog);
    // A typed part of a name: the next nodes containing it, round and round.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "well");
    ClickJump(dialog);
    ClickJump(dialog);
    // "well" is no exact name. From node 2 the next node containing it is 5, then the search wraps
    // round to 2 and then to 5 again.
    ClickJump(dialog);
    QCOMPARE(Jumps(spy), QList<int>({2, 2, 5, 2, 5}));

    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "zzz");
    // A text no label contains gives one warning and no jump.
    ClickJump(dialog);
    QCOMPARE(warnings, QStringList{"Label not found"});
    QCOMPARE(spy.count(), 5);

    // Typing a number switches back to the number jump.
    TypeNumber(dialog, "4");
    QVERIFY(Child<QRadioButton>(dialog, "radioNumber")->isChecked());
    ClickJump(dialog);
    QCOMPARE(spy.last().at(0).toInt(), 4);
  }

  void wellJumpNeedsAnAquiferAndReportsNone() {
    TModel model;
    BuildModel(model, true);
    TfrmJumpToNode dialog(model);
    QStringList warnings;
    test::TMessagePrompt prompt(warnings);
    Open(dialog, prompt);
    QSignalSpy spy(&dialog, &TfrmJumpToNode::jumpTo);

    // With aquifer 1 and node 3, the jump goes to the next well, node 6, and then wraps back to 3.
    dialog.Prepare(ParamKind::Discharge, 1, 3);
    QVERIFY(Child<QRadioButton>(dialog, "radioWell")->isChecked());
    ClickJump(dialog);
    ClickJump(dialog);
    QCOMPARE(Jumps(spy), QList<int>({6, 3}));

    dialog.Prepare(ParamKind::Discharge, 0, 3);  // the top: no aquifer, only a beep
    ClickJump(dialog);
    QCOMPARE(spy.count(), 2);
    QVERIFY(warnings.isEmpty());

    model.SetValue(*model.Node(3), 1, 0.0, ParamKind::Discharge);
    model.SetValue(*model.Node(6), 1, 0.0, ParamKind::Discharge);
    // With both discharges zeroed, no node counts as a well any longer.
    dialog.Prepare(ParamKind::Discharge, 1, 3);
    ClickJump(dialog);
    QCOMPARE(warnings, QStringList{"No well found"});
    QCOMPARE(spy.count(), 2);
  }

  void opensWhereItWasLastClosed() {
    TModel model;
    BuildModel(model, false);
    const QPoint where(140, 160);
    {
      TfrmJumpToNode dialog(model);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      dialog.move(where);
      // Close only hides the dialog; the position it was moved to is what the next dialog opens
      // at.
      QTest::mouseClick(Child<QPushButton>(dialog, "buttonClose"), Qt::LeftButton);
      QVERIFY(!dialog.isVisible());
    }
    TfrmJumpToNode dialog(model);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pos(), where);
  }

  void informationOkWritesChangedLinesAndCancelKeepsThem() {
    TModel model;
    BuildModel(model, false);
    model.Header[0] = TModel::ModelHeaderLine("Polder test");
    model.Header[2] = "Project X";
    // With the registry linked, accepted header changes flag the model file as Modified, which
    // starts out false.
    TBestanden registry;
    model.SetRegistryLink(&registry);
    registry.RegisterModel("info.fem", true);
    QVERIFY(!registry.ModelFile().Modified);

    {
      TfrmModelInformation dialog(model);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QCOMPARE(Child<QLabel>(dialog, "labelTitle")->text(), QString("Polder test"));
      QCOMPARE(Child<QLabel>(dialog, "labelNodes")->text(), QString("6"));
      // Three columns and two rows of nodes 10 apart give x 0 .. 20 and y 0 .. 10.
      QCOMPARE(Child<QLabel>(dialog, "labelElements")->text(), QString("4"));
      QCOMPARE(Child<QLabel>(dialog, "labelAquifers")->text(), QString("1"));
      QCOMPARE(Child<QLabel>(dialog, "labelExtentX")->text(), QString("0.000 .. 20.000"));
      QCOMPARE(Child<QLabel>(dialog, "labelExtentY")->text(), QString("0.000 .. 10.000"));
      QLineEdit* project = Child<QLineEdit>(dialog, "editLine2");
      QCOMPARE(project->text(), QString("Project X"));
      project->selectAll();
      QTest::keyClicks(project, "Project Y");
      // Escape rejects the dialog and throws away the edited project line.
      QTest::keyClick(&dialog, Qt::Key_Escape);
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(model.Header[2], std::string("Project X"));
    QVERIFY(!registry.ModelFile().Modified);

    {
      TfrmModelInformation dialog(model);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QLineEdit* project = Child<QLineEdit>(dialog, "editLine2");
      project->selectAll();
      QTest::keyClicks(project, "Project Y");
      QLineEdit* investigator = Child<QLineEdit>(dialog, "editLine11");
      // A blank header line shows as a single space.
      QCOMPARE(investigator->text(), QString(" "));
      investigator->selectAll();
      QTest::keyClicks(investigator, "J. Jansen");
      // Return in a line edit presses the default button, which accepts the dialog.
      QTest::keyClick(project, Qt::Key_Return);
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(model.Header[2], std::string("Project Y"));
    QCOMPARE(model.Header[11], std::string("J. Jansen"));
    // Untouched lines, such as 0 and 5, are kept exactly as they were.
    QCOMPARE(model.Header[0], TModel::ModelHeaderLine("Polder test"));
    QCOMPARE(model.Header[5], std::string(" "));
    QVERIFY(registry.ModelFile().Modified);
  }

  void informationOkWithoutChangesLeavesTheFileUnmodified() {
    TModel model;
    BuildModel(model, false);
    TBestanden registry;
    model.SetRegistryLink(&registry);
    registry.RegisterModel("info.fem", true);
    TfrmModelInformation dialog(model);
    Child<QLineEdit>(dialog, "editLine4")->clear();  // a blank line emptied is still blank
    // Apply returns false when no line changed, and then the file is not flagged.
    QVERIFY(!dialog.Apply());
    QVERIFY(!registry.ModelFile().Modified);
    QCOMPARE(model.Header[4], std::string(" "));
  }

  void informationKeepsPastedLineBreaksOutOfTheModelFile() {
    TModel model;
    BuildModel(model, false);
    TfrmModelInformation dialog(model);
    Child<QLineEdit>(dialog, "editLine3")->setText("first\r\nsecond\nthird\rfourth");
    // Each of "\r\n", "\n" and "\r" becomes one space, and Apply reports the change.
    QVERIFY(dialog.Apply());
    QCOMPARE(model.Header[3], std::string("first second third fourth"));
  }
};

QTEST_MAIN(NodeDialogsTest)
#include "NodeDialogsTest.moc"
