// The calculation window: a steady solve on the worker thread, pause, run and stop of a long
// batch run, the dialogs' choices and saving the log.

#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>

#include "TConvergencePlot.h"
#include "TfrmCalculation.h"
#include "calc/TCalcEngine.h"
#include "calc/run/TBatchInterpreter.h"
#include "calc/run/TECalculate.h"
#include "files/ModelFile.h"
#include "files/TBestanden.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/Tnode.h"
#include "options/TGlobalOptions.h"

using namespace aquarond;

namespace {

// Each Fixture reads this same example, so two fixtures start from identical models; the steady
// test depends on that to compare a worker run with a direct solve.
std::filesystem::path Example() {
  return std::filesystem::path(qEnvironmentVariable("AQUAROND_EXAMPLES").toStdString()) / "twoaquifers" /
         "twoaquifers.fem";
}

/// A model read from the example, with its registry and options.
struct Fixture {
  TModel Model;
  TBestanden Registry;
  TGlobalOptions Options;
  // The model and registry are filled at construction; Options keeps its defaults until a test
  // changes it.
  Fixture() { ReadModelFile(Model, Registry, Example()); }
  // Heads are flattened node by node, with layers inner and both 1-based: 3 nodes and 2 layers
  // give n1a1, n1a2, n2a1, and so on. Index-wise comparisons work only because both fixtures use
  // this same order.
  std::vector<double> Heads() const {
    std::vector<double> heads;
    for (int n = 1; n <= Model.NodeCount(); ++n) {
      for (int a = 1; a <= Model.LayerCount(); ++a) heads.push_back(Model.Node(n)->GetValue(ParamKind::Head, a));
    }
    return heads;
  }
};

// Matches the caption exactly, mnemonic ampersand and any trailing space included, and returns the
// first match or nullptr when none matches.
QPushButton* Button(QWidget* window, const QString& text) {
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

}  // namespace

/// Drives the calculation window offscreen.
class CalculationWindowTest : public QObject {
  Q_OBJECT
private slots:
  void SteadyRunOnTheWorkerAgreesWithADirectSolveAndTakesTheUndoSnapshot();
  void PauseHoldsTheBatchRunRunContinuesAndStopClosesTheWindow();
  void StopDialogOffersTheChoicesOfItsVariant();
  void TheSteadyPanelPlotsTheConvergenceInItsUnits();
  void TheLogIsSavedWholeOrNotAtAll();
};

void CalculationWindowTest::SteadyRunOnTheWorkerAgreesWithADirectSolveAndTakesTheUndoSnapshot() {
  Fixture window;
  Fixture direct;
  // With undo enabled the window takes a snapshot before solving, which RestoreUndo later brings
  // back.
  window.Options.CalcOptions.UndoEnabled = true;
  const std::vector<double> before = window.Heads();

  // autoClose lets Calculate return without anyone closing the window.
  const TCalculationResult result = TfrmCalculation::Calculate(window.Model, window.Registry, window.Options,
                                                               /*autoClose=*/true, nullptr);
  QVERIFY(result.Started);
  QVERIFY(result.RunCompleted);
  QVERIFY(!result.Stopped);
  QVERIFY(window.Model.UndoValid());

  // The direct solve goes through the steps by hand: connection numbers on every node, settings
  // derived from the same options, a steady run, then Finish(true).
  for (int n = 1; n <= direct.Model.NodeCount(); ++n) direct.Model.Node(n)->AllocConnectionNumbers();
  TCalcEngine engine(direct.Model);
  engine.Settings = TSolverSettings::FromOptions(direct.Options.CalcOptions);
  engine.RunSteady();
  engine.Finish(true);

  const std::vector<double> after = window.Heads();
  const std::vector<double> expected = direct.Heads();
  QCOMPARE(after.size(), expected.size());
  // largestChange shows that the solve really moved the heads by more than 1e-3, so the 1e-9
  // agreement cannot come from two untouched models.
  double largestChange = 0.0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    largestChange = std::max(largestChange, std::abs(after[i] - before[i]));
    QVERIFY2(std::abs(after[i] - expected[i]) < 1e-9, qPrintable(QString::number(i)));
  }
  QVERIFY(largestChange > 1e-3);

  window.Model.RestoreUndo();
  // Exact equality: the snapshot restores the very values read before the run.
  QVERIFY(window.Heads() == before);
}

void CalculationWindowTest::TheSteadyPanelPlotsTheConvergenceInItsUnits() {
  Fixture fixture;
  fixture.Options.CalcOptions.M3ERROR = 1e-3;
  TfrmCalculation window(fixture.Model, fixture.Registry, fixture.Options, /*autoClose=*/false);
  QVERIFY(window.Start());
  window.show();
  QPushButton* run = Button(&window, QStringLiteral("&Run"));
  // Run becomes enabled again only once the solve has ended, so this waits up to 20 s for it.
  QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), 20000);  // the solve ended

  QStringList captions;
  for (QLabel* label : window.findChildren<QLabel*>()) captions << label->text();
  QVERIFY2(captions.contains(QString::fromUtf8("Mean residual (m³/d)")), qPrintable(captions.join("|")));
  // Four significant digits.
  for (const char* name : {"MaxChange", "MeanResidual"}) {
    const QString shown = window.findChild<QLabel*>(name)->text();
    // Counts significant digits: the mantissa before 'e' loses its sign, point and leading zeros,
    // so "-0.001234e-02" becomes "1234", which is 4 digits and passes.
    QString digits = shown.section('e', 0, 0);
    digits.remove('-').remove('.');
    while (digits.startsWith('0')) digits.remove(0, 1);
    QVERIFY2(!shown.isEmpty() && digits.size() <= 4, qPrintable(shown));
  }
  // One point for every iteration, the last at the iteration shown.
  auto* plot = window.findChild<TConvergencePlot*>(QStringLiteral("ConvergencePlot"));
  QVERIFY(plot != nullptr && plot->isVisible());
  // toInt yields 0 on text that is not a number, which then fails the check for more than one
  // iteration.
  const int iterations = window.findChild<QLabel*>("Iteration")->text().toInt();
  QVERIFY(iterations > 1);
  QCOMPARE(int(plot->Points().size()), iterations);
  // Point x values are iteration numbers running from 1 up to the shown count.
  QCOMPARE(plot->Points().back().x(), double(iterations));
  QCOMPARE(plot->Points().front().x(), 1.0);
  const QImage picture = plot->grab().toImage();
  // Counts pixels that are strongly blue with little red in the grabbed image; more than 20 of
  // them means a curve was painted.
  int curve = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      curve += qBlue(picture.pixel(x, y)) > 150 && qRed(picture.pixel(x, y)) < 100 ? 1 : 0;
  QVERIFY(curve > 20);  // the curve is drawn
  window.close();
}

void CalculationWindowTest::PauseHoldsTheBatchRunRunContinuesAndStopClosesTheWindow() {
  Fixture fixture;
  // Storativity is created and set on every node and layer before the run switches to transient.
  fixture.Model.CreateStorativity();
  for (int n = 1; n <= fixture.Model.NodeCount(); ++n) {
    for (int a = 1; a <= fixture.Model.LayerCount(); ++a) {
      fixture.Model.Node(n)->SetValue(ParamKind::Storativity, a, 0.001);
    }
  }
  fixture.Options.CalcOptions.Steady = false;
  std::string batch;
  // 200 periods of 10000 steps each keep the batch running while pause, run and stop are
  // exercised.
  for (int period = 0; period < 200; ++period) batch += "TIME DAYS=10 STEPS=10000\nRUN\n";
  fixture.Options.CalcOptions.BatchText = batch;

  TfrmCalculation window(fixture.Model, fixture.Registry, fixture.Options, /*autoClose=*/true);
  QVERIFY(window.Start());
  window.show();
  auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("Log"));
  QVERIFY(log != nullptr);
  TECalculate& calc = window.Calculation();
  // Waits until the run is inside a stress period with time advanced, and prints the log on
  // failure.
  QTRY_VERIFY2_WITH_TIMEOUT(calc.InStressPeriod() && calc.Engine().CurrentTime > 0.0, qPrintable(log->toPlainText()),
                            20000);
  // The stress period's progress, and a log whose columns line up.
  auto* progress = window.findChild<QProgressBar*>(QStringLiteral("PeriodProgress"));
  QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() && progress->value() > 0, 20000);
  // A value between zero and the maximum shows a period in progress.
  QVERIFY(progress->value() < progress->maximum());
  QVERIFY(QFontInfo(log->font()).fixedPitch());

  QPushButton* run = Button(&window, QStringLiteral("&Run"));
  QPushButton* pause = Button(&window, QStringLiteral("&Pause "));
  QPushButton* stop = Button(&window, QStringLiteral("&Stop"));
  QVERIFY(run && pause && stop);
  // Run and Pause take turns being enabled: Run is off while running, and a click on Pause turns
  // it on.
  QVERIFY(!run->isEnabled());
  QTest::mouseClick(pause, Qt::LeftButton);
  QVERIFY(run->isEnabled());
  QVERIFY(!pause->isEnabled());

  // The run stops advancing at its next poll point and stays there.
  double held = -1.0;
  // Each call compares the current time with the previous sample, waits 200 ms, and succeeds only
  // if time matched and stayed the same. held starts at -1, so the first call never passes. With
  // samples 5.0, 5.2, 5.2 the third call passes if time is still 5.2 after the wait.
  QTRY_VERIFY_WITH_TIMEOUT(
      [&] {
        const double now = calc.Engine().CurrentTime;
        const bool same = now == held;
        held = now;
        QTest::qWait(200);
        return same && calc.Engine().CurrentTime == held;
      }(),
      30000);
  // A further wait confirms the pause holds.
  QTest::qWait(300);
  QCOMPARE(calc.Engine().CurrentTime, held);

  QTest::mouseClick(run, Qt::LeftButton);
  QVERIFY(!run->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(calc.Engine().CurrentTime > held, 30000);

  // Stop inside a stress period asks; "Stop batch-file process ?" is the default.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TfrmStopDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->Select(TStopChoice::StopProcess);
    Button(dialog, QStringLiteral("Yes"))->click();
  });
  QTest::mouseClick(stop, Qt::LeftButton);
  // Because of autoClose the window hides itself after the stop.
  QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 30000);
  QVERIFY(window.Result().Stopped);
  QVERIFY(calc.Control().StopProcess.load());
  // The log line is matched as written, tab and spelling included.
  QVERIFY(log->toPlainText().contains(QStringLiteral("\tProcces stopped")));
}

void CalculationWindowTest::StopDialogOffersTheChoicesOfItsVariant() {
  struct Case {
    TStopDialogVariant Variant;
    bool SkipStep, SkipPeriod;
  };
  // Each case gives a variant and whether its first two radios are enabled; the third is always
  // the checked default.
  for (const Case& c :
       {Case{TStopDialogVariant::StopOnly, false, false}, Case{TStopDialogVariant::SkipPeriodOrStop, false, true},
        Case{TStopDialogVariant::All, true, true}}) {
    TfrmStopDialog dialog(c.Variant, QStringLiteral("Model already exists"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Stop calculation"));
    const QList<QRadioButton*> radios = dialog.findChildren<QRadioButton*>();
    // Radios are indexed in the order findChildren returns them.
    QCOMPARE(radios.size(), 3);
    QCOMPARE(radios[0]->isEnabled(), c.SkipStep);
    QCOMPARE(radios[1]->isEnabled(), c.SkipPeriod);
    QVERIFY(radios[2]->isChecked());
    QCOMPARE(radios[2]->text(), QStringLiteral("Stop batch-file process ?"));
  }

  TfrmStopDialog dialog(TStopDialogVariant::All, QString());
  // The context object ties the timer to the dialog, and the click fires once exec has started its
  // loop.
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.Select(TStopChoice::SkipTimeStep);
    Button(&dialog, QStringLiteral("Yes"))->click();
  });
  dialog.exec();
  QCOMPARE(dialog.Choice(), TStopChoice::SkipTimeStep);

  // Reusing the dialog shows that No yields None even after an earlier exec chose SkipTimeStep.
  QTimer::singleShot(0, &dialog, [&dialog] { Button(&dialog, QStringLiteral("No"))->click(); });
  dialog.exec();
  QCOMPARE(dialog.Choice(), TStopChoice::None);
}

void CalculationWindowTest::TheLogIsSavedWholeOrNotAtAll() {
  Fixture fixture;
  TfrmCalculation window(fixture.Model, fixture.Registry, fixture.Options, /*autoClose=*/true);
  auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("Log"));
  QVERIFY(log != nullptr);
  // The text has no final newline and contains U+00B2. The saved bytes end every line with CR LF,
  // the last one too, and hold ² as the single byte 0xB2.
  log->setPlainText(QStringLiteral("Calculation started\n\tdh = 0.5 m\u00b2"));
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("run.log"));
  {
    // An existing longer file shows that saving truncates instead of overwriting in place.
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older and much longer log that must be replaced as a whole\n");
  }
  // The scripted prompt answers file requests from Files and records each prompt in Log.
  TScriptedPrompt prompt;
  window.SetPrompt(&prompt);

  // Saved as every text file of the program: Windows-1252 with CR LF, replacing the old file.
  prompt.Files = {name.toStdString()};
  window.SaveLog();
  QCOMPARE(prompt.Log, (std::vector<std::string>{"save: Save calculation log file"}));
  QFile saved(name);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll(), QByteArray("Calculation started\r\n\tdh = 0.5 m\xb2\r\n"));

  // A file that cannot be made is reported, and nothing is left behind.
  const QString missing = dir.filePath(QStringLiteral("gone/run.log"));
  prompt.Files = {missing.toStdString()};
  window.SaveLog();
  QCOMPARE(prompt.Log.back(), "error: Cannot create file " + missing.toStdString());
  QVERIFY(!QFile::exists(missing));
  // Only the earlier run.log remains: the failed save left no partial file.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("run.log")});
}

// The generated moc file is included because the Q_OBJECT class is declared in this source.
QTEST_MAIN(CalculationWindowTest)
#include "CalculationWindowTest.moc"
