// Drives the "Mark nodes" dialog (values above, between and below typed numbers; a text that
// is no number) and the "Mark labels" dialog (a chosen label, a label no node carries) over a
// small model, through their widgets.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <set>

#include "MessagePrompt.h"
#include "NetworkBuilders.h"
#include "TDocument.h"
#include "TfrmMarkNodes.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

using namespace aquarond;

// Each slot builds its own model and dialog, so marks never carry over from one test to the next.
// The dialogs' messages go to a TMessagePrompt, which appends their texts to a QStringList that
// the test then compares.
class MarkNodesDialogsTest : public QObject {
  Q_OBJECT

private:
  /// A 3 x 2 rectangle (nodes 1 .. 6), one aquifer, T1 of node n = 10 n. Label set 1: nodes 2
  /// and 6 "obs", node 5 "obs 2"; set 2: node 3 "obs".
  static void BuildModel(TModel& model) {
    test::BuildRectangle(model, 3, 2, 10.0, 10.0, 1);
    // T1 runs 10, 20 .. 60 over nodes 1 .. 6. The threshold 30 in the first case equals node 3's
    // value exactly, which shows that "above" is a strict comparison.
    for (int n = 1; n <= 6; ++n) model.SetValue(*model.Node(n), 1, 10.0 * n, ParamKind::Transmissivity);
    // Two label sets are added so that both set numbers 1 and 2, used below, exist.
    model.AddLabelSet();
    model.AddLabelSet();
    model.SetLabelByName(*model.Node(2), 1, "obs");
    model.SetLabelByName(*model.Node(6), 1, "obs");
    // "obs 2" begins with "obs", so the label test can show that only the exact name is marked.
    model.SetLabelByName(*model.Node(5), 1, "obs 2");
    // Node 3 carries "obs" too, but in set 2, which a label dialog opened on set 1 must ignore.
    model.SetLabelByName(*model.Node(3), 2, "obs");
  }

  // Walks node numbers 1 .. NodeCount and collects the marked ones. A std::set makes the
  // comparison ignore order.
  static std::set<int> Marked(const TModel& model) {
    std::set<int> marked;
    for (int n = 1; n <= model.NodeCount(); ++n)
      if (model.Node(n)->IsMarked()) marked.insert(n);
    return marked;
  }

  template <typename T>
  static T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    // qFatal stops the run with the missing name, instead of a later QTest call getting a null
    // widget.
    if (child == nullptr) qFatal("no child %s", name);
    return child;
  }

  // Everything is selected and deleted before typing, so the new text replaces the old one. An
  // empty text leaves the field empty.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  // Goes through QAbstractButton so that radio buttons and push buttons both get a real mouse
  // click rather than a programmatic state change.
  static void Click(QWidget& dialog, const char* name) {
    QTest::mouseClick(Child<QAbstractButton>(dialog, name), Qt::LeftButton);
  }

private slots:
  void valueChoicesMarkTheMatchingNodes() {
    struct TCase {
      const char* Radio;
      QString Value1, Value2;
      std::set<int> Marked;  // node 1 was marked before
    };
    // Above 30 adds nodes 4 .. 6 (40 .. 60). Between 45.5 and 15 adds nodes 2 .. 4 (20 .. 40).
    // Below 2.5E1, that is 25, adds node 2 (20), and node 1 (10) qualifies as well. Node 1 stays
    // marked in every case, so marking adds to the existing marks.
    const TCase cases[] = {
        {"radioAbove", "30", "", {1, 4, 5, 6}},
        {"radioBetween", "45.5", "15", {1, 2, 3, 4}},  // bounds in either order, strict
        {"radioBelow", "2.5E1", "", {1, 2}},
    };
    // A fresh model and dialog per case keep one case's marks out of the next.
    for (const TCase& c : cases) {
      TModel model;
      BuildModel(model);
      model.Node(1)->SetMarked(true);
      TfrmMarkNodes dialog(model, ParamKind::Transmissivity, 1);
      QStringList errors;
      test::TMessagePrompt prompt(errors);
      // The prompt is set before showing, so an error raised by OK lands in errors.
      dialog.SetPrompt(&prompt);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Mark nodes"));

      Click(dialog, c.Radio);
      // The second field is enabled only for the between choice. For the other choices the empty
      // Value2 is never typed.
      QCOMPARE(Child<QLineEdit>(dialog, "editValue2")->isEnabled(), QByteArray(c.Radio) == "radioBetween");
      Type(Child<QLineEdit>(dialog, "editValue1"), c.Value1);
      if (Child<QLineEdit>(dialog, "editValue2")->isEnabled()) Type(Child<QLineEdit>(dialog, "editValue2"), c.Value2);
      Click(dialog, "buttonOK");

      // Passing c.Radio as the message names the failing case.
      QVERIFY2(errors.isEmpty(), c.Radio);
      // Accepted shows that OK closed the dialog after valid input.
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QVERIFY2(Marked(model) == c.Marked, c.Radio);
    }
  }

  void captionsAreTheProgramsOwn() {
    TModel model;
    TfrmMarkNodes dialog(model, ParamKind::Head, 1);
    // The trailing space in "values > " is part of the expected caption; "values <" has none.
    QCOMPARE(Child<QRadioButton>(dialog, "radioAbove")->text(), QStringLiteral("values > "));
    QCOMPARE(Child<QRadioButton>(dialog, "radioBetween")->text(), QStringLiteral("values between"));
    QCOMPARE(Child<QRadioButton>(dialog, "radioBelow")->text(), QStringLiteral("values <"));
    // An empty model is enough here, because only captions and the title are read.
    TfrmMarkLabels labels(model, 1);
    QCOMPARE(labels.windowTitle(), QStringLiteral("Mark labels"));
  }

  void aTextThatIsNoNumberIsReportedAndNothingIsMarked() {
    TModel model;
    BuildModel(model);
    TfrmMarkNodes dialog(model, ParamKind::Transmissivity, 1);
    QStringList errors;
    test::TMessagePrompt prompt(errors);
    dialog.SetPrompt(&prompt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    Click(dialog, "radioBetween");
    Type(Child<QLineEdit>(dialog, "editValue1"), QStringLiteral("10"));
    Type(Child<QLineEdit>(dialog, "editValue2"), QStringLiteral("2,5"));  // "." is the only decimal separator
    Click(dialog, "buttonOK");

    // The message quotes the offending text exactly as typed.
    QCOMPARE(errors, QStringList{QStringLiteral("'2,5' is not a valid floating point value")});
    // The dialog stays open for correction, and no node is marked, so the check happens before any
    // marking.
    QVERIFY(dialog.isVisible());
    QVERIFY(Marked(model).empty());
  }

  void runMarksOnOkAndCancelMarksNothing() {
    TDocument document;
    TModel& model = document.Model();
    BuildModel(model);
    // Counts the document's marksChanged signals during Run.
    QSignalSpy marksChanged(&document, &TDocument::marksChanged);
    // The modal dialog is driven once it is up; one that stays open is cancelled so that a
    // fault fails the test instead of hanging it.
    QTimer::singleShot(0, [] {
      // singleShot(0) fires once Run's modal loop is running, so the active modal widget is the
      // dialog.
      QWidget* dialog = QApplication::activeModalWidget();
      // A failing QVERIFY returns only from the lambda, but the failure is still recorded for the
      // test.
      QVERIFY(dialog != nullptr);
      Click(*dialog, "radioBelow");
      Type(Child<QLineEdit>(*dialog, "editValue1"), QStringLiteral("20.5"));
      Click(*dialog, "buttonOK");
      if (dialog->isVisible()) Click(*dialog, "buttonCancel");
    });
    QStringList errors;
    test::TMessagePrompt prompt(errors);
    // Run returns true on OK. Below 20.5 selects nodes 1 (10) and 2 (20).
    QVERIFY(TfrmMarkNodes::Run(document, ParamKind::Transmissivity, 1, nullptr, prompt));
    QVERIFY(errors.isEmpty());
    QCOMPARE(Marked(model), (std::set<int>{1, 2}));
    QCOMPARE(marksChanged.size(), 1);  // the document marked and told the windows

    // The second run types a value but cancels.
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog != nullptr);
      Type(Child<QLineEdit>(*dialog, "editValue1"), QStringLiteral("0"));
      Click(*dialog, "buttonCancel");
    });
    // Run returns false on Cancel, and the marks from the first run are neither changed nor
    // cleared.
    QVERIFY(!TfrmMarkNodes::Run(document, ParamKind::Transmissivity, 1, nullptr, prompt));
    QCOMPARE(Marked(model), (std::set<int>{1, 2}));
  }

  void markLabelsMarksTheLabelledNodesAndWarnsForAMissingLabel() {
    TModel model;
    BuildModel(model);
    TfrmMarkLabels dialog(model, 1);
    QStringList warnings;
    test::TMessagePrompt prompt(warnings);
    dialog.SetPrompt(&prompt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* combo = Child<QComboBox>(dialog, "comboLabel");
    QCOMPARE(combo->count(), 2);  // the names of set 1 only
    QCOMPARE(combo->itemText(0), QStringLiteral("obs"));
    QCOMPARE(combo->itemText(1), QStringLiteral("obs 2"));

    // The combo box is editable, so a name that is in no list can be typed into it.
    Type(combo->lineEdit(), QStringLiteral("well"));
    Click(dialog, "buttonOK");
    QCOMPARE(warnings, QStringList{QStringLiteral("Label \"well\" not found")});
    QVERIFY(dialog.isVisible());
    QVERIFY(Marked(model).empty());

    combo->setCurrentIndex(0);
    Click(dialog, "buttonOK");
    // Still one warning: the second OK raised none.
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Two matches: nodes 2 and 6, the set 1 nodes named exactly "obs".
    QCOMPARE(dialog.MatchedCount(), 2);
    QCOMPARE(Marked(model), (std::set<int>{2, 6}));  // not node 5 ("obs 2") nor node 3 (set 2)
  }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(MarkNodesDialogsTest)
#include "MarkNodesDialogsTest.moc"
