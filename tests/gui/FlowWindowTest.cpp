// Contours and flowlines in the main window on the solved polder example: "Draw contours" with
// its dialog and the legend, "Draw flowlines" from a well with its file read back, Esc during a
// long trace, the busy window, and flowline files imported as layers.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "TMapWidget.h"
#include "TTraceRunner.h"
#include "TestSupport.h"
#include "TfrmContours.h"
#include "TfrmFlowline.h"
#include "TfrmLegend.h"
#include "TfrmMain.h"
#include "files/TEFileInOut.h"
#include "flow/FlowlineContinuation.h"
#include "flow/FlowlineFile.h"
#include "flow/TFlowLineTekening.h"
#include "mapview/TParTekening.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "options/TCalcOptions.h"

using namespace aquarond;

namespace {

bool WaitForMap(TMapWidget& map) {
  QDeadlineTimer deadline(20000);
  while (map.IsDrawing() && !deadline.hasExpired()) QTest::qWait(10);
  return !map.IsDrawing();
}

/// Clicks the button named name of the next modal dialog of type T, after prepare(dialog).
template <typename T>
void AnswerDialog(const QString& name, std::function<void(T&)> prepare = {}) {
  QTimer::singleShot(0, [name, prepare] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    if (prepare) prepare(*dialog);
    if (auto* button = dialog->template findChild<QPushButton*>(name)) button->click();
  });
}

/// The layers of the map of one kind.
template <typename T>
std::vector<T*> LayersOf(TfrmMain& window) {
  std::vector<T*> found;
  for (const auto& layer : window.Map().Netwerk().Layers())
    if (auto* typed = dynamic_cast<T*>(layer.get())) found.push_back(typed);
  return found;
}

}  // namespace

class FlowWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<TDocument> document_;
  std::unique_ptr<TfrmMain> window_;
  QStringList messages_;
  std::unique_ptr<test::TMessagePrompt> prompt_;

private slots:
  void initTestCase() {
    QVERIFY(test::CopyExample("polder", dir_.path().toStdString()));
    document_ = std::make_unique<TDocument>();
    window_ = std::make_unique<TfrmMain>(*document_);
    prompt_ = std::make_unique<test::TMessagePrompt>(messages_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->OpenFile(dir_.filePath("polder.fpr")));
    window_->Command("actionGoCalculate")->trigger();
    window_->activateWindow();
    window_->SetPrompt(prompt_.get());
    window_->SetMode(moDraw);
    QVERIFY(WaitForMap(window_->Map()));
    window_->Vivi().MainStatus.Kind = ParamKind::Head;
    window_->Vivi().MainStatus.Index = 1;
  }

  void contoursInFullColourShowTheLegend() {
    TfrmMain& window = *window_;
    QTest::keyClick(&window.Map(), Qt::Key_F);  // full colour
    QVERIFY(window.Map().Netwerk().FullColor);
    AnswerDialog<TfrmContours>("buttonOK");
    window.Command("actionDrawContours")->trigger();
    QVERIFY(WaitForMap(window.Map()));
    const auto layers = LayersOf<TParTekening>(window);
    QCOMPARE(int(layers.size()), 1);
    QCOMPARE(QString::fromStdString(layers[0]->Name), QString("H1"));
    QVERIFY(layers[0]->FullColor);
    QVERIFY(window.Legend() != nullptr);
    QVERIFY(window.Legend()->isVisible());
    QVERIFY(window.Command("actionLegend")->isChecked());
    QVERIFY(!window.Legend()->Picture().isNull());
    window.Legend()->close();
    QVERIFY(!window.Command("actionLegend")->isChecked());

    // An interval the range cannot take is refused with its message; the dialog stays open.
    messages_.clear();
    AnswerDialog<TfrmContours>("buttonOK", [](TfrmContours& dialog) {
      dialog.findChild<QLineEdit*>("editInterval")->setText("-1");
      QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    });
    window.Command("actionDrawContours")->trigger();
    QCOMPARE(messages_, QStringList{"Interval must be positive"});
    QCOMPARE(int(LayersOf<TParTekening>(window).size()), 1);

    // Closing the file of another quantity keeps the layer; closing the heads' drops it.
    document_->FileInOut().Hooks.DropLayers({ParamKind::Storativity});
    QCOMPARE(int(LayersOf<TParTekening>(window).size()), 1);
    document_->FileInOut().Hooks.DropLayers({ParamKind::Head});
    QCOMPARE(int(LayersOf<TParTekening>(window).size()), 0);
  }

  void flowlinesThroughTheLayersWithTheirLevelsAndShortFile() {
    // The polder has layer thicknesses: the lines go through the layer stack.
    TfrmMain& window = *window_;
    TModel& model = document_->Model();
    QVERIFY(model.HasThickness());
    window.Map().Netwerk().ClearLayers();
    const int well = model.CurrentNode;
    model.Node(well)->Layers[1].Q = 2000.0;
    AnswerDialog<TfrmFlowline>("buttonOK", [](TfrmFlowline& dialog) {
      QCOMPARE(dialog.windowTitle(), QString("Drawing 3-dimensional flowlines"));
      QVERIFY(dialog.findChild<QRadioButton*>("radioShortFile")->isEnabled());
      auto* levels = dialog.findChild<QLineEdit*>("editLevels");
      QVERIFY(levels != nullptr && levels->isEnabled());
      // A value outside 0 .. 1 is a number of levels: rounded when the key is released.
      levels->setText("2.6");
      QTest::keyClick(levels, Qt::Key_End);
      QCOMPARE(levels->text(), QString("3"));
      levels->setText("0.5");
      dialog.findChild<QRadioButton*>("radioBackward")->setChecked(true);
      dialog.findChild<QLineEdit*>("editMaxTime")->setText("2");
    });
    window.Command("actionDrawFlowlines")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return !window.Tracing().Running(); }, 20000));
    const auto layers = LayersOf<TFlowLineTekening>(window);
    QCOMPARE(int(layers.size()), 1);
    QVERIFY(layers[0]->Path.ThreeD);
    QCOMPARE(layers[0]->Path.LineCount(), 8);
    TStroomBaan read;
    QCOMPARE(ReadFlowlineFile(dir_.filePath("polder.#01").toStdString(), read), TFlowlineKind::ThreeD);
    QCOMPARE(read.LineCount(), 8);

    // A short file: one result line per flowline after the node's summary, and no layer.
    AnswerDialog<TfrmFlowline>("buttonOK", [](TfrmFlowline& dialog) {
      dialog.findChild<QRadioButton*>("radioShortFile")->setChecked(true);
      QCOMPARE(dialog.findChild<QLabel*>("labelFileName")->text(), QString("polder.A02"));
    });
    window.Command("actionDrawFlowlines")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return !window.Tracing().Running(); }, 20000));
    QCOMPARE(int(LayersOf<TFlowLineTekening>(window).size()), 1);
    QFile shortFile(dir_.filePath("polder.A02"));
    QVERIFY(shortFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = shortFile.readAll().split('\n');
    QCOMPARE(lines.size(), 3 + 1 + 8 + 1);  // header, summary, 8 results, nothing after the last line end
    QVERIFY(lines[3].startsWith("      2000       8 "));
    model.Node(well)->Layers[1].Q = 0.0;
  }

  void pathInABatchRunContinuesTheFileAndShowsItsLayer() {
    // The lines just traced (2 years backward) go on by a year, as the batch program would
    // continue them, and appear on the map.
    TfrmMain& window = *window_;
    TModel& model = document_->Model();
    window.Map().Netwerk().ClearLayers();
    const std::string start = dir_.filePath("polder.#01").toStdString();
    TSilentFlowlineHost silent;
    const TContinuation expected =
        ContinueFlowlines(model, start, dir_.filePath("expected.#01").toStdString(), 1.0, silent, nullptr, nullptr);
    QCOMPARE(QString::fromStdString(expected.Error), QString());
    QVERIFY(expected.Continued > 0);
    TCalcOptions& calc = document_->Options().CalcOptions;
    calc.Steady = false;
    calc.BatchText = "TIME DAYS=365.24\nPATH window.#01=polder.#01";
    window.Command("actionGoCalculate")->trigger();  // closes by itself when the run ends
    calc.Steady = true;
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(test::ReadBytes(dir_.filePath("window.#01").toStdString()),
             test::ReadBytes(dir_.filePath("expected.#01").toStdString()));
    const auto layers = LayersOf<TFlowLineTekening>(window);
    QCOMPARE(int(layers.size()), 1);
    QCOMPARE(QString::fromStdString(layers[0]->Name), QString("window.#01"));
    QVERIFY(layers[0]->Path.ThreeD);
    TStroomBaan read;
    QCOMPARE(ReadFlowlineFile(dir_.filePath("window.#01").toStdString(), read), TFlowlineKind::ThreeD);
    QCOMPARE(layers[0]->Path.LineCount(), read.LineCount());
    QCOMPARE(layers[0]->Path.MarkCount(), read.MarkCount());
  }

  void flowlinesFromAWellWriteTheirFile() {
    TfrmMain& window = *window_;
    TModel& model = document_->Model();
    model.DropThickness();  // one aquifer of the dialog's thickness
    window.Map().Netwerk().ClearLayers();
    const int well = model.CurrentNode;
    model.Node(well)->Layers[1].Q = 2000.0;
    AnswerDialog<TfrmFlowline>("buttonOK", [](TfrmFlowline& dialog) {
      QVERIFY(dialog.windowTitle() == "Drawing 2-dimensional flowlines ");
      QVERIFY(dialog.findChild<QSpinBox*>("spinLines")->isEnabled());
      dialog.findChild<QRadioButton*>("radioBackward")->setChecked(true);
      dialog.findChild<QLineEdit*>("editMaxTime")->setText("20");
    });
    window.Command("actionDrawFlowlines")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return !window.Tracing().Running(); }, 20000));
    const auto layers = LayersOf<TFlowLineTekening>(window);
    QCOMPARE(int(layers.size()), 1);
    QCOMPARE(QString::fromStdString(layers[0]->Name), QString("polder.#03"));
    QCOMPARE(layers[0]->Path.LineCount(), 8);
    TStroomBaan read;
    QCOMPARE(ReadFlowlineFile(dir_.filePath("polder.#03").toStdString(), read), TFlowlineKind::TwoD);
    QCOMPARE(read.LineCount(), 8);
    QCOMPARE(read.MarkCount(), layers[0]->Path.MarkCount());
    model.Node(well)->Layers[1].Q = 0.0;

    // The file read again as a layer of its own; a damaged file is reported and dropped.
    QFile damaged(dir_.filePath("damaged.#09"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("Aqua-Rond Flowline File\r\nNode No.: 1\r\nTimestep 1\r\n\r\nma 1 x\r\n");
    damaged.close();
    messages_.clear();
    QCOMPARE(window.ImportFlowlineFiles({dir_.filePath("polder.#03"), dir_.filePath("damaged.#09")}), 1);
    QCOMPARE(int(LayersOf<TFlowLineTekening>(window).size()), 2);
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith("Invalid numeric input"));
  }

  void escapeStopsALongTraceWhileCommandsAreInert() {
    TfrmMain& window = *window_;
    TModel& model = document_->Model();
    window.Map().Netwerk().ClearLayers();
    QVERIFY(WaitForMap(window.Map()));
    // Every node of the zone "polder" (label set 2) starts a line: a long trace.
    window.Vivi().Flowlines.Settings.ActiveLabel = 2;
    window.Vivi().Flowlines.Settings.MaxTime = 0.0;
    AnswerDialog<TfrmFlowline>(
        "buttonOK", [](TfrmFlowline& dialog) { dialog.findChild<QRadioButton*>("radioForward")->setChecked(true); });
    window.Command("actionDrawFlowlines")->trigger();
    QVERIFY(window.Tracing().Running());
    const std::size_t layers = window.Map().Netwerk().Layers().size();
    QCOMPARE(int(layers), 1);
    window.Command("actionClearGraph")->trigger();  // inert while tracing
    QCOMPARE(window.Map().Netwerk().Layers().size(), layers);
    const int before = model.CurrentNode;
    window.Tracing().SliceMilliseconds = 0;                                     // slices of 200 steps
    for (int slice = 0; slice < 3; ++slice) QCoreApplication::processEvents();  // some lines traced
    QVERIFY(window.Tracing().Running());
    QTest::mouseClick(&window.Map(), Qt::LeftButton, {}, QPoint(5, 5));  // swallowed: no pick
    QTest::keyClick(&window.Map(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return !window.Tracing().Running(); }, 20000));
    QCOMPARE(window.findChild<QLabel*>("statusMessage")->text(), QString("Keyboard interrupt"));
    QCOMPARE(model.CurrentNode, before);
    window.Tracing().SliceMilliseconds = 15;
    // Idle again: the commands act.
    window.Command("actionClearGraph")->trigger();
    QCOMPARE(int(window.Map().Netwerk().Layers().size()), 0);
  }

  void cleanupTestCase() {
    window_->SetPrompt(nullptr);
    window_.reset();
    document_.reset();
  }
};

QTEST_MAIN(FlowWindowTest)
#include "FlowWindowTest.moc"
