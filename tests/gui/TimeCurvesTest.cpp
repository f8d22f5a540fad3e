// The time-curve window: opened from the Tools menu on the pumping test's observation file, the
// lists, drawing, the checks, the clipboard, HPGL, time units and a file with a repeated node.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "TestSupport.h"
#include "TfrmCalculation.h"
#include "TfrmCurve.h"
#include "TfrmMain.h"
#include "calc/run/TECalculate.h"

using namespace aquarond;

namespace {

/// Runs the pumping test in a copy of the example through the main window; true when its
/// observation file was written.
bool RunPumpingTest(TfrmMain& window, const QTemporaryDir& dir) {
  // The example is copied into the temporary directory, so the calculation writes its output
  // there; a failed copy returns false before any window is touched.
  if (!test::CopyExample("pumpingtest", dir.path().toStdString())) return false;
  // The poll must be running before OpenFile, because opening the .feb shows a modal calculation
  // dialog whose event loop blocks OpenFile; the timer's ticks are handled inside that loop every
  // 50 ms.
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Ticks with no modal window, or a modal window of another type, do nothing, and polling goes
    // on.
    auto* calculation = qobject_cast<TfrmCalculation*>(QApplication::activeModalWidget());
    if (calculation == nullptr) return;
    for (QPushButton* button : calculation->findChildren<QPushButton*>()) {
      // The dialog is closed only once its "&Run" button is enabled; closing it ends the modal
      // loop, so OpenFile can return. The poll keeps running until it is destroyed when the
      // function returns.
      if (button->text() == "&Run" && button->isEnabled()) calculation->close();
    }
  });
  poll.start();
  window.OpenFile(dir.filePath("pumpingtest.feb"));
  // Success is judged only by whether the observation file exists, not by the result of OpenFile.
  return QFile::exists(dir.filePath("observation.hds"));
}

// Item captions in row order, so a whole list can be compared with one QStringList literal.
QStringList Texts(QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// One flag per row; only Qt::Checked counts as true, so a partially checked item reads as false.
QList<bool> Ticks(QListWidget* list) {
  QList<bool> ticks;
  for (int i = 0; i < list->count(); ++i) ticks << (list->item(i)->checkState() == Qt::Checked);
  return ticks;
}

/// Pixels of the picture in neither the background's nor the axes' colour: the curves.
int CurvePixels(const QImage& image) {
  // Alpha is masked off first, and any pixel that is neither pure white nor pure black is counted,
  // so grey antialiased edges count as well as the curves.
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
      count += pixel != 0xFFFFFF && pixel != 0 ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

class TimeCurvesTest : public QObject {
  Q_OBJECT

private slots:
  void theObservationFileOfThePumpingTestIsDrawnFromTheToolsMenu() {
    QTemporaryDir dir;
    TDocument document;
    TfrmMain window(document);
    window.show();
    // QVERIFY returns from the slot on failure, so every later step can rely on observation.hds
    // being present.
    QVERIFY(RunPumpingTest(window, dir));

    // "&Tools" follows "&Options", its first entry the time curves.
    QStringList menus;
    for (QAction* action : window.menuBar()->actions()) menus << action->text();
    // If "&Options" were missing, indexOf gives -1, and "&Tools" would then have to sit at index
    // 0.
    QCOMPARE(menus.indexOf("&Tools"), menus.indexOf("&Options") + 1);
    auto* tools = window.findChild<QMenu*>("menuTools");
    QVERIFY(tools != nullptr);
    QCOMPARE(tools->actions().front()->text(), QString("&Time curves..."));
    QAction* copy = window.findChild<QAction*>("actionCopyTimeCurve");
    QVERIFY(copy != nullptr);
    QCOMPARE(copy->text(), QString("Time-curve"));
    QVERIFY(!copy->isEnabled());

    QStringList messages;
    test::TMessagePrompt prompt(messages);
    prompt.Files.push_back(dir.filePath("observation.hds").toStdString());
    window.SetPrompt(&prompt);
    tools->actions().front()->trigger();
    auto* curves = window.findChild<TfrmCurve*>("frmCurve");
    QVERIFY(curves != nullptr);
    QVERIFY(curves->isVisible());
    QVERIFY(copy->isEnabled());
    QCOMPARE(prompt.Dialogs.size(), std::size_t{1});
    QCOMPARE(prompt.Dialogs[0].Title, std::string("Open a Aquarond \"time - heads\" file"));
    QCOMPARE(prompt.Dialogs[0].Filter, std::string("ft?-files|*.ft?|All files|*.*"));
    QCOMPARE(curves->windowTitle(), QString("Time-curve analysis - observation.hds"));

    auto* times = curves->findChild<QListWidget*>("TimeList");
    auto* nodes = curves->findChild<QListWidget*>("NodeList");
    auto* layers = curves->findChild<QListWidget*>("LayerList");
    // One row for each time in the loaded file.
    QCOMPARE(times->count(), curves->File()->TimeCount());
    QCOMPARE(times->item(0)->text(), QString("0"));
    // The expected caption uses the same "%1.3g" format, three significant digits, so 730.48 would
    // show as "730".
    QCOMPARE(times->item(times->count() - 1)->text(), QString::asprintf("%1.3g", curves->File()->Times.back()));
    // Each node caption is its number right-aligned in five characters, then " : " and its name.
    QCOMPARE(Texts(nodes), (QStringList{"   98 : PB-13", "  122 : PB-29", "  158 : PB-99", "  194 : PB-335"}));
    QCOMPARE(Texts(layers), (QStringList{"layer  1", "layer  2"}));
    // After loading, every row of all three lists starts ticked.
    QVERIFY(!Ticks(times).contains(false) && !Ticks(nodes).contains(false) && !Ticks(layers).contains(false));

    // Two wells, both aquifers.
    nodes->item(1)->setCheckState(Qt::Unchecked);
    // With rows 1 and 3 unticked, nodes 98 and 158 remain, in both layers.
    nodes->item(3)->setCheckState(Qt::Unchecked);
    curves->findChild<QPushButton*>("Draw")->click();
    QCOMPARE(messages, QStringList{});
    const QImage picture = curves->Picture();
    QVERIFY(!picture.isNull());
    // A threshold of more than 200 coloured pixels shows that curves were drawn, not only the
    // axes.
    QVERIFY(CurvePixels(picture) > 200);
    copy->trigger();
    // Both images are converted to RGB32 because the clipboard may return a different pixel format
    // for the same picture.
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             picture.convertToFormat(QImage::Format_RGB32));
    const TGraphTransform& t = curves->Chart()->Transform();
    // The chart's lower-left corner maps back to (XMin, YMin), and the text prints each value with
    // two decimals.
    QCOMPARE(curves->CoordinatesText(QPoint(t.Left, t.Bottom)),
             QString::asprintf("x = %-1.2f  y = %-1.2f", t.XMin, t.YMin));

    // A refusal leaves the graph as it was.
    curves->findChild<QPushButton*>("TimeListClearAll")->click();
    QVERIFY(!Ticks(times).contains(true));
    curves->findChild<QPushButton*>("Draw")->click();
    // With no time ticked, drawing is refused because fewer than two times are ticked, and the
    // message is collected.
    QCOMPARE(messages, QStringList{"To draw a TH-curve you have to select 2 times at least"});
    QCOMPARE(curves->Picture(), picture);
    // The ticks are restored so that the following distance-head draw has times to use.
    curves->findChild<QPushButton*>("TimeListSelectAll")->click();

    // The profile along the wells, every time.
    curves->findChild<QRadioButton*>("DistanceHead")->setChecked(true);
    // Node 122 is ticked again, so the profile runs through three wells.
    nodes->item(1)->setCheckState(Qt::Checked);
    curves->findChild<QPushButton*>("Draw")->click();
    // Still only the earlier refusal, so the profile draw was accepted.
    QCOMPARE(messages.size(), 1);
    // The first tab's caption follows the chosen curve kind.
    QCOMPARE(curves->findChild<QTabWidget*>("Pages")->tabText(0), QString("Distance - Head curve"));
    QVERIFY(curves->Picture() != picture);

    // HPGL of the graph.
    QVERIFY(curves->SaveHpgl(dir.filePath("profile.hgl")));
    QFile plot(dir.filePath("profile.hgl"));
    QVERIFY(plot.open(QIODevice::ReadOnly));
    const QByteArray bytes = plot.readAll();
    // HPGL starts with IN (initialise) and IP (scaling points), and closes with pen up and pen 0
    // selected, followed by CRLF.
    QVERIFY(bytes.startsWith("IN;IP"));
    QVERIFY(bytes.endsWith("PU;SP0;\r\n"));

    curves->close();
    // Closing the curve window disables the copy command again.
    QVERIFY(!copy->isEnabled());
  }

  void timeUnitsKeepTheTicksAndARepeatedNodeIsMarked() {
    QTemporaryDir dir;
    QFile file(dir.filePath("small.fth"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two columns with the same node number 5, named PB-1 and obs 2, and three times: 0, 365.24
    // and 730.48.
    file.write(
        "Aquarond  Transient Flow  -  File of Times & Heads\r\n1 2   1\r\n1 \r\n"
        "        \"\"         5         5\r\n"
        "        \"\"      PB-1     obs 2\r\n"
        "        \"\"     0.000    10.000\r\n"
        "        \"\"     0.000     0.000\r\n"
        "0.0000E+00         0         0\r\n"
        "3.6524E+02        -1      -0.5\r\n"
        "7.3048E+02        -2        -1\r\n");
    file.close();
    QStringList messages;
    test::TMessagePrompt prompt(messages);
    TfrmCurve curves;
    curves.SetPrompt(&prompt);
    // The file is loaded directly, without the Tools menu; any error still goes to the prompt's
    // message list.
    QVERIFY(curves.LoadFile(dir.filePath("small.fth")));
    auto* times = curves.findChild<QListWidget*>("TimeList");
    auto* nodes = curves.findChild<QListWidget*>("NodeList");
    QCOMPARE(Texts(nodes), (QStringList{"    5 : PB-1", QString::fromUtf8("    5 : \u2500> obs 2")}));
    QCOMPARE(Texts(times), (QStringList{"0", "365", "730"}));

    times->item(1)->setCheckState(Qt::Unchecked);
    // Years relabel the rows: 365.24 days shows as "1" and 730.48 as "2", while row 1 stays
    // unticked.
    curves.SetTimeUnit(TimeUnitYears);
    QCOMPARE(Texts(times), (QStringList{"0", "1", "2"}));
    QCOMPARE(Ticks(times), (QList<bool>{true, false, true}));
    curves.SetTimeUnit(TimeUnitDays);
    QCOMPARE(Texts(times), (QStringList{"0", "365", "730"}));
    QCOMPARE(Ticks(times), (QList<bool>{true, false, true}));
    // The stored times stay in the file's units whatever unit is shown.
    QCOMPARE(curves.File()->Times, (std::vector<double>{0.0, 365.24, 730.48}));

    // A cut header: the message names the file and line, the lists stay empty.
    QFile cut(dir.filePath("cut.fth"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // The file breaks off in the middle of its fourth line.
    cut.write("Aquarond  Transient Flow  -  File of Times & Heads\r\n1 2   1\r\n1 \r\n        \"\"    ");
    cut.close();
    QVERIFY(!curves.LoadFile(dir.filePath("cut.fth")));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].startsWith("Incomplete FTH file in file "));
    QVERIFY(messages[0].endsWith("cut.fth, line 4"));
    // A failed load also empties the lists, which held three times before.
    QCOMPARE(times->count(), 0);
    QCOMPARE(nodes->count(), 0);
  }
};

// Generates main, which creates the application and runs each private slot in turn.
QTEST_MAIN(TimeCurvesTest)
#include "TimeCurvesTest.moc"
