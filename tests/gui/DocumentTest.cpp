// The document makes the windows' changes to the model and announces each with the signal the
// views follow; a change that changed nothing announces nothing.

#include <QSignalSpy>
#include <QtTest>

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
};

QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"
