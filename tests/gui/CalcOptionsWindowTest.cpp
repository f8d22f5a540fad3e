// The calculation options window and the special ASCII files, driven through the main window's
// menus as a user would: a batch typed and registered with "&OK", a batch run from "C&alculate"
// that clears the model and so closes the window, and a quantity exported and imported again.

#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "TDocument.h"
#include "TestSupport.h"
#include "TfrmAsciiExport.h"
#include "TfrmCalcOptions.h"
#include "TfrmCalculation.h"
#include "TfrmMain.h"
#include "files/TPrompt.h"
#include "model/TParamLaag.h"
#include "support/TextFile.h"

using namespace aquarond;

namespace {

QPushButton* Button(QWidget* window, const QString& text) {
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

/// Runs act on the modal window of type T as soon as it is shown, while trigger runs (trigger
/// opens it and returns when it has closed). False when no such window was seen.
template <class T>
bool WhileModal(const std::function<void()>& trigger, const std::function<void(T&)>& act) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (window == nullptr || seen) return;
    seen = true;
    act(*window);
  });
  poll.start();
  trigger();
  return seen;
}

std::vector<double> Values(TModel& model, int kind, int index) {
  std::vector<double> values;
  for (int n = 1; n <= model.NodeCount(); ++n) values.push_back(model.GetValue(*model.Node(n), index, kind));
  return values;
}

/// The main window with a copy of the polder example open; dialogs answered by prompt.
struct Polder {
  QTemporaryDir Dir;
  TDocument Document;
  TfrmMain Window{Document};
  TScriptedPrompt Prompt;
  bool Open() {
    if (!test::CopyExample("polder", Dir.path().toStdString())) return false;
    Window.SetPrompt(&Prompt);
    Window.show();
    return Window.OpenFile(Dir.filePath("polder.fpr"));
  }
};

}  // namespace

class CalcOptionsWindowTest : public QObject {
  Q_OBJECT

private slots:
  void okWithANewBatchTextRegistersAnUntitledBatchFile() {
    Polder polder;
    QVERIFY(polder.Open());
    TBestanden& registry = polder.Document.Registry();
    QVERIFY(!registry.BatchFile().InUse);
    polder.Document.Options().CalcOptions.ITMIN = 50;

    QString shownMinimum;
    const bool seen = WhileModal<TfrmCalcOptions>(
        [&] { polder.Window.Command("actionCalcOptions")->trigger(); },
        [&](TfrmCalcOptions& window) {
          shownMinimum = window.findChild<QSpinBox*>("MinIterations")->text();
          window.findChild<QTabWidget*>()->setCurrentIndex(1);
          auto* editor = window.findChild<QPlainTextEdit*>("BatchEditor");
          QTest::keyClicks(editor, "LOAD FEM=polder.fem");
          // A double click on a command shows its words; one on a word types it as an item.
          auto* commands = window.findChild<QListWidget*>("CommandWords");
          auto* items = window.findChild<QListWidget*>("ItemWords");
          QListWidgetItem* time = commands->findItems("TIME", Qt::MatchExactly).front();
          commands->setCurrentItem(time);
          emit commands->itemDoubleClicked(time);
          QCOMPARE(items->item(0)->text(), QString("DAYS"));
          emit items->itemDoubleClicked(items->item(0));
          QTest::keyClicks(editor, "10");

          // The context menu offers what can be done with the selection and the clipboard.
          QApplication::clipboard()->clear();
          const auto enabled = [&window] {
            QStringList names;
            const std::unique_ptr<QMenu> menu = window.CreateEditorMenu();
            for (QAction* action : menu->actions())
              if (action->isEnabled() && !action->isSeparator()) names << action->text();
            return names.join(",");
          };
          QCOMPARE(enabled(), QString("&Open,&Save,Font...,Select &All"));
          QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
          QCOMPARE(enabled(), QString("&Open,&Save,Font...,Cu&t,&Copy,&Delete,Select &All"));
          QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
          QTest::keyClick(editor, Qt::Key_End);
          QCOMPARE(enabled(), QString("&Open,&Save,Font...,&Paste,Select &All"));
          Button(&window, "&OK")->click();
        });
    QVERIFY(seen);
    QCOMPARE(shownMinimum, QString("20"));
    const TCalcOptions& calc = polder.Document.Options().CalcOptions;
    QCOMPARE(calc.ITMIN, 20);
    QCOMPARE(QString::fromStdString(calc.BatchText), QString("LOAD FEM=polder.fem\nTIME\n        DAYS=10"));
    QVERIFY(registry.BatchFile().InUse);
    QVERIFY(registry.BatchFile().IsUntitled());
    QVERIFY(registry.BatchFile().Modified);
    QVERIFY(registry.ProjectFile().Modified);

    // "&Cancel" keeps what was stored.
    WhileModal<TfrmCalcOptions>([&] { polder.Window.Command("actionEditBatch")->trigger(); },
                                [&](TfrmCalcOptions& window) {
                                  QTest::keyClicks(window.findChild<QPlainTextEdit*>("BatchEditor"), "X");
                                  Button(&window, "&Cancel")->click();
                                });
    QCOMPARE(QString::fromStdString(calc.BatchText), QString("LOAD FEM=polder.fem\nTIME\n        DAYS=10"));
  }

  void calculateWithABatchEndingInClearClosesTheWindow() {
    Polder polder;
    QVERIFY(polder.Open());
    QVERIFY(polder.Document.Model().NodeCount() > 0);

    bool calculationOverOptions = false;
    QTimer closeCalculation;
    closeCalculation.setInterval(20);
    connect(&closeCalculation, &QTimer::timeout, [&] {
      auto* calculation = qobject_cast<TfrmCalculation*>(QApplication::activeModalWidget());
      QPushButton* run = calculation ? Button(calculation, "&Run") : nullptr;
      if (run == nullptr || !run->isEnabled()) return;  // still running
      calculationOverOptions = qobject_cast<TfrmCalcOptions*>(calculation->parentWidget()) != nullptr;
      calculation->close();  // the window waits for the user
    });
    closeCalculation.start();
    const bool seen =
        WhileModal<TfrmCalcOptions>([&] { polder.Window.Command("actionEditBatch")->trigger(); },
                                    [&](TfrmCalcOptions& window) {
                                      auto* editor = window.findChild<QPlainTextEdit*>("BatchEditor");
                                      for (const char* line : {"TIME DAYS=1", "RUN"}) {
                                        QTest::keyClicks(editor, line);
                                        QTest::keyClick(editor, Qt::Key_Return);
                                      }
                                      QTest::keyClicks(editor, "CLEAR");
                                      QTimer::singleShot(0, Button(&window, "C&alculate"), &QPushButton::click);
                                    });
    closeCalculation.stop();
    QVERIFY(seen);
    QVERIFY(calculationOverOptions);
    QCOMPARE(polder.Document.Model().NodeCount(), 0);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!polder.Document.Options().CalcOptions.Steady);  // run from the editor: transient
  }

  void aQuantityGoesOutAndComesBackAndTheImportCanBeUndone() {
    Polder polder;
    QVERIFY(polder.Open());
    TModel& model = polder.Document.Model();
    TMainStatus& status = polder.Window.Vivi().MainStatus;
    status.Kind = ParamKind::Transmissivity;
    status.Index = 1;
    const std::vector<double> original = Values(model, ParamKind::Transmissivity, 1);
    const auto exportAs = [&](int variant, const QString& name) {
      polder.Prompt.Files.push_back(polder.Dir.filePath(name).toStdString());
      return WhileModal<TfrmAsciiExport>([&] { polder.Window.Command("actionExportSpecial")->trigger(); },
                                         [&](TfrmAsciiExport& dialog) {
                                           dialog.SetVariant(variant);
                                           dialog.accept();
                                         });
    };
    const auto import = [&](const QString& name) {
      polder.Prompt.Files.push_back(polder.Dir.filePath(name).toStdString());
      polder.Window.Command("actionImportSpecial")->trigger();
    };

    // x, y and value; the dialog proposed the layout's extension in the model's folder.
    QVERIFY(exportAs(1, "polder.&t1"));
    const TFileDialogRequest request = polder.Prompt.Dialogs.back();
    QCOMPARE(QString::fromStdString(request.FileName), QString("polder.&t1"));
    QCOMPARE(QString::fromStdString(request.Title), QString("Export special ASCII file"));
    TTextReader written(polder.Dir.filePath("polder.&t1").toStdString());
    int lines = 0;
    while (!written.AtEnd() && !written.ReadLine().empty()) ++lines;
    QCOMPARE(lines, model.NodeCount());
    QVERIFY(exportAs(3, "polder.&&1"));  // the original values of every aquifer, and as a table
    QCOMPARE(QString::fromStdString(polder.Prompt.Dialogs.back().FileName), QString("polder.&&1"));
    QVERIFY(exportAs(7, "polder.csv"));

    // The values come back from the file; "Undo" puts the values from before the import back.
    for (int n = 1; n <= model.NodeCount(); ++n) model.SetValue(*model.Node(n), 1, 1.0, ParamKind::Transmissivity);
    const std::vector<double> changed = Values(model, ParamKind::Transmissivity, 1);
    import("polder.&t1");
    QCOMPARE(Values(model, ParamKind::Transmissivity, 1), original);
    QVERIFY(polder.Document.CanUndo());
    QVERIFY(polder.Document.UndoTarget() == (TParamLaag{ParamKind::Transmissivity, 1}));
    QVERIFY(polder.Document.Registry().ModelFile().Modified);
    QVERIFY(polder.Document.Undo());
    QCOMPARE(Values(model, ParamKind::Transmissivity, 1), changed);

    // The marked nodes only: one line for each.
    for (int n : {1, 5, 9}) model.Node(n)->SetMarked(true);
    QVERIFY(exportAs(2, "marked.&t1"));
    TTextReader marked(polder.Dir.filePath("marked.&t1").toStdString());
    lines = 0;
    while (!marked.AtEnd() && !marked.ReadLine().empty()) ++lines;
    QCOMPARE(lines, 3);

    // Every aquifer's data and a CSV table bring many quantities: a change before them can no
    // longer be undone.
    for (const char* name : {"polder.&&1", "polder.csv"}) {
      import("polder.&t1");
      QVERIFY(polder.Document.CanUndo());
      for (int n = 1; n <= model.NodeCount(); ++n) model.SetValue(*model.Node(n), 1, 1.0, ParamKind::Transmissivity);
      import(name);
      QVERIFY2(!polder.Document.CanUndo(), name);
      QCOMPARE(Values(model, ParamKind::Transmissivity, 1), original);
    }

    // A file of a layout that cannot be read says so and changes nothing.
    QVERIFY(exportAs(6, "polder.@@@"));
    polder.Prompt.Log.clear();
    import("polder.@@@");
    QCOMPARE(Values(model, ParamKind::Transmissivity, 1), original);
    QVERIFY(polder.Prompt.Log.size() == 2 && polder.Prompt.Log[1].find("cannot be read") != std::string::npos);
  }
};

QTEST_MAIN(CalcOptionsWindowTest)
#include "CalcOptionsWindowTest.moc"
