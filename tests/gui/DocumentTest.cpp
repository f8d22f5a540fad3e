// The document makes the windows' changes to the model and announces each with the signal the
// views follow; a change that changed nothing announces nothing.

#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "NetworkBuilders.h"
#include "TDocument.h"
#include "calc/run/TECalculate.h"

using namespace aquarond;

class DocumentTest : public QObject {
  Q_OBJECT

private slots:
  void editsAnnounceThemselves() {
    TDocument document;
    TModel& model = document.Model();
    test::BuildRectangle(model, 3, 2, 10.0, 10.0, 1);  // nodes 1 2 3 below, 4 5 6 above
    QSignalSpy marks(&document, &TDocument::marksChanged);
    QSignalSpy data(&document, &TDocument::dataChanged);
    QSignalSpy network(&document, &TDocument::networkChanged);
    const auto counts = [&] { return QList<int>{int(marks.size()), int(data.size()), int(network.size())}; };

    document.MarkBoundary();
    QCOMPARE(model.CountMarked(), 6);
    document.ToggleAllMarks();
    QCOMPARE(model.CountMarked(), 0);
    QCOMPARE(counts(), (QList<int>{2, 0, 0}));

    model.CurrentNode = 0;
    QVERIFY(!document.MarkUpToMarked());  // no current node: nothing to fill, nothing told
    model.Node(2)->SetMarked(true);
    model.Node(5)->SetMarked(true);
    model.CurrentNode = 6;
    QVERIFY(document.MarkUpToMarked());
    QCOMPARE(model.CountMarked(), 4);  // 3 and 6 join; nodes 1 and 4 lie behind the marked middle column
    QCOMPARE(counts(), (QList<int>{3, 0, 0}));

    QCOMPARE(document.FixHeads(1, true), 4);
    QCOMPARE(document.FixHeads(1, true), 0);  // unchanged: no signal
    QCOMPARE(counts(), (QList<int>{3, 1, 0}));
    document.UnmarkAll();
    document.MarkFixedHeads(1);
    QCOMPARE(model.CountMarked(), 4);
    QCOMPARE(document.MarkNodesWithLabel(1, "none"), 0);  // no label set: nothing marked, nothing told
    QCOMPARE(counts(), (QList<int>{5, 1, 0}));

    QVERIFY(!document.UndoLastCalculation());  // no snapshot
    document.CalculationChanged(0);
    QCOMPARE(counts(), (QList<int>{5, 1, 0}));
    document.CalculationChanged(ChangeBit::Drains);
    QCOMPARE(counts(), (QList<int>{5, 2, 0}));
    document.CalculationChanged(ChangeBit::Model | ChangeBit::Drains);
    QCOMPARE(counts(), (QList<int>{5, 2, 1}));

    document.Clear();
    QCOMPARE(model.NodeCount(), 0);
    QCOMPARE(counts(), (QList<int>{5, 2, 2}));
  }

  // One change can be taken back; whatever makes the remembered values meaningless forgets them.
  void undoPutsBackOneQuantityUntilWithdrawn() {
    TDocument document;
    TModel& model = document.Model();
    test::BuildRectangle(model, 3, 2, 10.0, 10.0, 1);
    const TParamLaag t1{ParamKind::Transmissivity, 1};
    const auto changeT1 = [&] {
      document.RememberUndo(TFormulaBackup::Take(model, t1));
      model.Node(2)->SetValue(t1.Kind, t1.Index, 99.0);
    };
    const double before = model.Node(2)->GetValue(t1.Kind, t1.Index);
    QSignalSpy undo(&document, &TDocument::undoChanged);
    QSignalSpy data(&document, &TDocument::dataChanged);

    QVERIFY(!document.Undo());
    changeT1();
    QVERIFY(document.CanUndo());
    QVERIFY(document.UndoTarget() == t1);
    QVERIFY(document.Undo());
    QCOMPARE(model.Node(2)->GetValue(t1.Kind, t1.Index), before);
    QVERIFY(!document.CanUndo());
    QCOMPARE(data.size(), 1);

    for (const auto& withdraw : std::vector<std::function<void()>>{
             [&] { document.CalculationChanged(ChangeBit::Drains); },
             [&] { document.CalculationChanged(0); },
             [&] { emit document.networkChanged(); },
         }) {
      changeT1();
      withdraw();
      QVERIFY(!document.CanUndo());
      QVERIFY(!document.Undo());
      QCOMPARE(model.Node(2)->GetValue(t1.Kind, t1.Index), 99.0);
    }
    QCOMPARE(undo.size(), 8);  // on and off: once for the undo, three times for the withdrawals

    // After nodes came or went the values would land on other nodes: they are dropped instead.
    changeT1();
    model.DeleteNode(6);
    QVERIFY(!document.Undo());
    QVERIFY(!document.CanUndo());
    QCOMPARE(model.Node(2)->GetValue(t1.Kind, t1.Index), 99.0);
  }
};

QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"
