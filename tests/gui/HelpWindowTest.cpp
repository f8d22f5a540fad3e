// The help window over the manual: F1 in the main window, in a modal dialog and in every other
// window, the "&Help" buttons of two dialogs, back and forward, search, and a missing manual.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "TDataPanel.h"
#include "TDocument.h"
#include "THelpBrowser.h"
#include "TMapWidget.h"
#include "TfrmAddToProject.h"
#include "TfrmAquifers.h"
#include "TfrmAsciiExport.h"
#include "TfrmCalcOptions.h"
#include "TfrmCurve.h"
#include "TfrmFlowline.h"
#include "TfrmHelp.h"
#include "TfrmHexagon.h"
#include "TfrmImportXyz.h"
#include "TfrmInterpolationOptions.h"
#include "TfrmJumpToNode.h"
#include "TfrmLegend.h"
#include "TfrmMain.h"
#include "TfrmMapOptions.h"
#include "TfrmModelInformation.h"
#include "TfrmNewGrid.h"
#include "TfrmProjectInformation.h"
#include "TfrmProjectManager.h"
#include "TfrmWaterBalance.h"
#include "calc/run/TCalcOptionsForm.h"
#include "files/TPrompt.h"
#include "mapview/TNetwerk.h"
#include "options/TGlobalOptions.h"

using namespace aquarond;

namespace {

// Returns the first push button whose text matches exactly, '&' included, or null.
QPushButton* Button(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

/// The page file and anchor the help window shows, as "page.md#anchor".
QString Place() {
  // Gives "no help window" when none exists, so a failed comparison prints that instead of
  // dereferencing null.
  TfrmHelp* help = TfrmHelp::Current();
  return help ? help->Source().fileName() + "#" + help->Source().fragment() : QString("no help window");
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Each test starts with the default manual folder.
  void init() { TfrmHelp::SetManualFolder({}); }
  void cleanup() {
    // The help window is deleted after each test, so the next F1 makes a new one; deleting null
    // does nothing.
    delete TfrmHelp::Current();
    TfrmHelp::SetManualFolder({});
  }

  void F1InTheMainWindowOpensItsPage() {
    TDocument document;
    TfrmMain window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window is activated and the map focused so F1 reaches the main window's help handling.
    window.activateWindow();
    window.Map().setFocus();
    QTest::keyClick(&window.Map(), Qt::Key_F1);
    QCOMPARE(Place(), QString("main-window.md#the-main-window"));
    QCOMPARE(TfrmHelp::Current()->ShownHeading(), QString("The main window"));
    QVERIFY(TfrmHelp::Current()->isVisible());
    QCOMPARE(TfrmHelp::Current()->windowTitle(), QString("Aquarond Help"));

    // The data panel has a page of its own.
    QAbstractItemView* table = nullptr;
    // Takes the first visible item view of the data panel as the target for F1.
    for (QAbstractItemView* view : window.DataPanel().findChildren<QAbstractItemView*>())
      if (view->isVisible() && !table) table = view;
    QVERIFY(table);
    window.activateWindow();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F1);
    QCOMPARE(Place(), QString("data-panel.md#the-data-panel"));
  }

  void HelpButtonsOpenTheHeadingOfTheirPageAndBackReturns() {
    TDocument document;
    TScriptedPrompt prompt;
    // The file layer gets a scripted prompt, so no real message box opens during the test.
    document.FileInOut().SetPrompt(prompt);
    TfrmCalcOptions options(document, TCalcOptionsPage::Options);
    options.show();
    QPushButton* help = Button(options, "&Help");
    QVERIFY(help);
    help->click();
    QCOMPARE(Place(), QString("calculation.md#calculation-options"));
    QCOMPARE(TfrmHelp::Current()->ShownHeading(), QString("Calculation options"));

    // The batch editor has a heading of its own on the same page.
    options.findChild<QTabWidget*>()->setCurrentIndex(1);
    // The same button now opens a different anchor, so the help place follows the current tab of
    // the dialog.
    help->click();
    QCOMPARE(Place(), QString("calculation.md#the-batch-editor"));
    QCOMPARE(TfrmHelp::Current()->ShownHeading(), QString("The batch editor"));

    TfrmInterpolationOptions interpolation(TInterpolateOptions{}, TInterpolationCounts{3, 3, 5, 5});
    interpolation.show();
    QVERIFY(Button(interpolation, "&Help"));
    Button(interpolation, "&Help")->click();
    QCOMPARE(Place(), QString("interpolation.md#interpolation-options"));
    QCOMPARE(TfrmHelp::Current()->ShownHeading(), QString("Interpolation options"));

    // Back to the batch editor, then forward again.
    TfrmHelp* window = TfrmHelp::Current();
    // The history holds two places: back is enabled and forward is not until back has been used.
    auto* back = window->findChild<QToolButton*>("buttonBack");
    auto* forward = window->findChild<QToolButton*>("buttonForward");
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
    back->click();
    QCOMPARE(Place(), QString("calculation.md#the-batch-editor"));
    QCOMPARE(window->ShownHeading(), QString("The batch editor"));
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(Place(), QString("interpolation.md#interpolation-options"));
  }

  void F1InAModalDialogOpensItsHelpAndTheHelpStaysWhenTheDialogCloses() {
    TModel model;
    TfrmJumpToNode dialog(model);
    bool shownAboveDialog = false;
    // Queued so it runs inside exec()'s loop; while the dialog is open the help window is parented
    // to it, and after the dialog closes it has no parent and stays visible.
    QTimer::singleShot(0, &dialog, [&] {
      QTest::keyClick(&dialog, Qt::Key_F1);
      // While the dialog is open the help window is one of its windows, so it takes input.
      shownAboveDialog =
          TfrmHelp::Current() && TfrmHelp::Current()->isVisible() && TfrmHelp::Current()->parentWidget() == &dialog;
      dialog.reject();
    });
    dialog.exec();
    QVERIFY(shownAboveDialog);
    QCOMPARE(Place(), QString("marking.md#jump-to-node"));
    QVERIFY(TfrmHelp::Current()->isVisible());
    QCOMPARE(TfrmHelp::Current()->parentWidget(), nullptr);
  }

  void F1InEveryWindowShowsTheHeadingOfItsPage() {
    TDocument document;
    TScriptedPrompt prompt;
    document.FileInOut().SetPrompt(prompt);
    TModel& model = document.Model();
    TNetwerk view(model, document.Options());
    const std::vector<QString> extensions(8, QStringLiteral(".txt"));
    // Each row pairs the help place expected for a window with a factory that builds the window.
    const struct {
      const char* Place;
      std::function<QWidget*()> Make;
    } rows[] = {
        {"project-manager.md#project-manager", [&] { return new TfrmProjectManager(document); }},
        {"project-manager.md#add-to-project", [] { return new TfrmAddToProject; }},
        {"grid-generator.md#new-grid", [] { return new TfrmNewGrid; }},
        {"grid-generator.md#project-information", [] { return new TfrmProjectInformation; }},
        {"grid-generator.md#hexagon", [] { return new TfrmHexagon; }},
        {"grid-generator.md#create-aquifers", [] { return new TfrmAquifers; }},
        {"files.md#model-information", [&] { return new TfrmModelInformation(model); }},
        {"import-export.md#special-ascii-files", [&] { return new TfrmAsciiExport("T1", extensions); }},
        {"interpolation.md#import-xyz-data", [&] { return new TfrmImportXyz(false, prompt); }},
        {"flowlines.md#the-flowline-dialog", [] { return new TfrmFlowline; }},
        {"map-view.md#map-options", [&] { return new TfrmMapOptions(view, document.Options()); }},
        {"map-view.md#legend", [] { return new TfrmLegend; }},
        {"water-balance.md#water-balance", [&] { return new TfrmWaterBalance(model, document.Options()); }},
        {"time-curves.md#time-curves", [] { return new TfrmCurve; }},
    };
    for (const auto& row : rows) {
      // Each window is deleted before the next is made; the help window outlives them and is
      // reused.
      std::unique_ptr<QWidget> window(row.Make());
      window->show();
      QTest::keyClick(window.get(), Qt::Key_F1);
      // The failure message names the window and where help went instead.
      QVERIFY2(Place() == row.Place, qPrintable(window->objectName() + ": " + Place()));
      QVERIFY2(!TfrmHelp::Current()->ShownHeading().isEmpty(), row.Place);
    }
  }

  void SearchListsTheSectionsAndOpensTheOneChosen() {
    TfrmHelp* window = TfrmHelp::ShowContext(HelpContext::Contents);
    QCOMPARE(Place(), QString("index.md#aquarond-manual"));
    auto* search = window->findChild<QLineEdit*>("editSearch");
    auto* results = window->findChild<QListWidget*>("listResults");
    // Typing the words and pressing Return runs the search, and each result is shown as "heading
    // (page title)".
    QTest::keyClicks(search, "porosity flowline");
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(results->count() > 0);
    QListWidgetItem* dialogItem = nullptr;
    for (int row = 0; row < results->count(); ++row)
      if (results->item(row)->text() == "The flowline dialog (Flowlines)") dialogItem = results->item(row);
    QVERIFY(dialogItem);
    // Emitting the signal acts like a double click on the result: the section opens and the first
    // search word is selected in it.
    emit results->itemActivated(dialogItem);
    QCOMPARE(Place(), QString("flowlines.md#the-flowline-dialog"));
    QCOMPARE(window->Browser()->textCursor().selectedText().toLower(), QString("porosity"));

    search->clear();
    QTest::keyClicks(search, "xylophone");
    QTest::keyClick(search, Qt::Key_Return);
    // A search with no match lists a single "Nothing found" row.
    QCOMPARE(results->count(), 1);
    QCOMPARE(results->item(0)->text(), QString("Nothing found"));
  }

  void AMissingManualSaysWhereItWasLookedFor() {
    QTemporaryDir empty;
    TfrmHelp::SetManualFolder(empty.path());
    // With an empty manual folder, the page for the calculation options context is reported as
    // missing together with the full path that was tried.
    TfrmHelp* window = TfrmHelp::ShowContext(HelpContext::CalcOptions);
    const QString text = window->Browser()->toPlainText();
    QVERIFY2(text.startsWith("The manual was not found"), qPrintable(text));
    QVERIFY(text.contains(empty.path() + "/calculation.md"));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
