// The help window over the manual: F1 in the main window and in a dialog, the "&Help" buttons of
// two dialogs, back and forward, search, and a manual that is missing.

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

#include "TDataPanel.h"
#include "TDocument.h"
#include "THelpBrowser.h"
#include "TMapWidget.h"
#include "TfrmCalcOptions.h"
#include "TfrmHelp.h"
#include "TfrmInterpolationOptions.h"
#include "TfrmJumpToNode.h"
#include "TfrmMain.h"
#include "calc/run/TCalcOptionsForm.h"
#include "files/TPrompt.h"

using namespace aquarond;

namespace {

QPushButton* Button(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

/// The page file and anchor the help window shows, as "page.md#anchor".
QString Place() {
  TfrmHelp* help = TfrmHelp::Current();
  return help ? help->Source().fileName() + "#" + help->Source().fragment() : QString("no help window");
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

private slots:
  void init() { TfrmHelp::SetManualFolder({}); }
  void cleanup() {
    delete TfrmHelp::Current();
    TfrmHelp::SetManualFolder({});
  }

  void F1InTheMainWindowOpensItsPage() {
    TDocument document;
    TfrmMain window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    window.Map().setFocus();
    QTest::keyClick(&window.Map(), Qt::Key_F1);
    QCOMPARE(Place(), QString("main-window.md#the-main-window"));
    QCOMPARE(TfrmHelp::Current()->ShownHeading(), QString("The main window"));
    QVERIFY(TfrmHelp::Current()->isVisible());
    QCOMPARE(TfrmHelp::Current()->windowTitle(), QString("Aquarond Help"));

    // The data panel has a page of its own.
    QAbstractItemView* table = nullptr;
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
    QTimer::singleShot(0, &dialog, [&] {
      QTest::keyClick(&dialog, Qt::Key_F1);
      // While the dialog is open the help window is one of its windows, so it takes input.
      shownAboveDialog = TfrmHelp::Current() && TfrmHelp::Current()->isVisible() &&
                         TfrmHelp::Current()->parentWidget() == &dialog;
      dialog.reject();
    });
    dialog.exec();
    QVERIFY(shownAboveDialog);
    QCOMPARE(Place(), QString("marking.md#jump-to-node"));
    QVERIFY(TfrmHelp::Current()->isVisible());
    QCOMPARE(TfrmHelp::Current()->parentWidget(), nullptr);
  }

  void SearchListsTheSectionsAndOpensTheOneChosen() {
    TfrmHelp* window = TfrmHelp::ShowContext(HelpContext::Contents);
    QCOMPARE(Place(), QString("index.md#aquarond-manual"));
    auto* search = window->findChild<QLineEdit*>("editSearch");
    auto* results = window->findChild<QListWidget*>("listResults");
    QTest::keyClicks(search, "porosity flowline");
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(results->count() > 0);
    QListWidgetItem* dialogItem = nullptr;
    for (int row = 0; row < results->count(); ++row)
      if (results->item(row)->text() == "The flowline dialog (Flowlines)") dialogItem = results->item(row);
    QVERIFY(dialogItem);
    emit results->itemActivated(dialogItem);
    QCOMPARE(Place(), QString("flowlines.md#the-flowline-dialog"));
    QCOMPARE(window->Browser()->textCursor().selectedText().toLower(), QString("porosity"));

    search->clear();
    QTest::keyClicks(search, "xylophone");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(results->count(), 1);
    QCOMPARE(results->item(0)->text(), QString("Nothing found"));
  }

  void AMissingManualSaysWhereItWasLookedFor() {
    QTemporaryDir empty;
    TfrmHelp::SetManualFolder(empty.path());
    TfrmHelp* window = TfrmHelp::ShowContext(HelpContext::CalcOptions);
    const QString text = window->Browser()->toPlainText();
    QVERIFY2(text.startsWith("The manual was not found"), qPrintable(text));
    QVERIFY(text.contains(empty.path() + "/calculation.md"));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
