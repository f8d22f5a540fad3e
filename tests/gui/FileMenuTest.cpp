// Drives the Files menu of the main window over a copy of the polder example: opening a
// project, saving the modified files, closing with the save questions; and the Qt dialogs that
// answer the file commands.

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "TQtPrompt.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "files/TPrompt.h"
#include "model/TParamLaag.h"

using namespace aquarond;

class FileMenuTest : public QObject {
  Q_OBJECT

private:
  /// A copy of the polder example in a temporary folder.
  static bool CopyPolder(const QTemporaryDir& dir) { return test::CopyExample("polder", dir.path().toStdString()); }

  // Returns the first action whose text matches exactly, with its '&' mnemonic and spacing, so
  // "Save  a&ll" needs both spaces; null when no action matches.
  static QAction* MenuAction(QWidget& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>())
      if (action->text() == text) return action;
    return nullptr;
  }

  /// Opens polder.fpr of dir through "&Open..." answered by prompt.
  static bool OpenPolder(TfrmMain& window, TScriptedPrompt& prompt, const QTemporaryDir& dir) {
    // The file name is queued before the trigger because the open command takes its answer from
    // prompt.Files while it runs; without it the dialog would have no name to return.
    prompt.Files.push_back(dir.filePath("polder.fpr").toStdString());
    QAction* open = MenuAction(window, "&Open...");
    if (open == nullptr) return false;
    open->trigger();
    // Success is judged by the caption, which names the project file once it is loaded.
    return window.windowTitle() == "Aquarond - polder.fpr";
  }

  /// Changes one value of node 1 of the quantity and marks its file modified.
  static void Change(TDocument& document, int kind, int index) {
    // Reads the value at node 1, adds 1.0 and writes it back; MarkModified is called on its own so
    // the registry's file for kind and index reports Modified, which the save and close commands
    // look at.
    TModel& model = document.Model();
    model.SetValue(*model.Node(1), index, model.GetValue(*model.Node(1), index, kind) + 1.0, kind);
    model.MarkModified(kind, index);
  }

  // Builds the log line expected for a save question from the file layer's own question text, so
  // the tests do not copy the wording.
  static std::string Question(const TCustomfile& file) { return "ask: " + TEFileInOut::SaveQuestion(file); }

private slots:
  void opensAProjectFromTheMenuAndSavesTheModifiedFiles() {
    QTemporaryDir dir;
    QVERIFY(CopyPolder(dir));
    TDocument document;
    TfrmMain window(document);
    TScriptedPrompt prompt;
    window.SetPrompt(&prompt);

    QVERIFY(OpenPolder(window, prompt, dir));
    // Only the file dialog is logged: with no modified files, opening asks nothing else.
    QCOMPARE(prompt.Log, std::vector<std::string>{"open: Open a Aquarond file"});
    QCOMPARE(prompt.Dialogs.at(0).HelpContext, 2021);
    // The status line confirms the whole network was read: 231 nodes, 400 elements and one
    // aquifer.
    QCOMPARE(window.findChild<QLabel*>("statusModel")->text(),
             QString("231 nodes  400 elements  1 aquifer  x 0.000 .. 2000.000  y 0.000 .. 1000.000"));
    const TBestanden& registry = document.Registry();
    QCOMPARE(registry.InUseList().size(), std::size_t{10});
    QCOMPARE(document.Model().TopSystem.DrainCount(), 1);
    QCOMPARE(document.Model().TopSystem.RiverCount(), 1);

    Change(document, ParamKind::Storativity, 1);
    Change(document, ParamKind::RiverLevel, 1);
    // The river level file is read before saving, so a rewrite can be shown by a byte difference
    // afterwards.
    QFile river(dir.filePath("polder.rh1"));
    QVERIFY(river.open(QIODevice::ReadOnly));
    const QByteArray riverBefore = river.readAll();
    river.close();

    prompt.Log.clear();
    MenuAction(window, "Save  a&ll")->trigger();
    QVERIFY(prompt.Log.empty());  // named files are saved without a question
    // Every file in use must be clean after "Save all", with the file title as the failure
    // message.
    for (const TCustomfile* file : registry.InUseList()) QVERIFY2(!file->Modified, file->Title.c_str());
    QVERIFY(river.open(QIODevice::ReadOnly));
    QVERIFY(river.readAll() != riverBefore);
  }

  void closingAsksForTheModifiedFilesAndCancelKeepsTheWindowOpen() {
    QTemporaryDir dir;
    QVERIFY(CopyPolder(dir));
    TDocument document;
    TfrmMain window(document);
    TScriptedPrompt prompt;
    window.SetPrompt(&prompt);
    // The window is shown so that close() and isVisible() report on a real top-level window.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(OpenPolder(window, prompt, dir));

    Change(document, ParamKind::AquiferThickness, 1);
    Change(document, ParamKind::DrainResistance, 1);
    TBestanden& registry = document.Registry();
    // The questions are listed in the order they are expected: thickness first, then drain
    // resistance.
    const std::vector<std::string> questions = {Question(registry.ThicknessFile()),
                                                Question(registry.DrainFile(1, ParamKind::DrainResistance))};

    prompt.Log.clear();
    // Cancel at the first question stops the close: close() returns false, the window stays and
    // the second question is never asked.
    prompt.Answers = {TAnswer::Cancel};
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(prompt.Log, std::vector<std::string>{questions.front()});

    // Opening another project asks the same questions first.
    prompt.Log.clear();
    // The file dialog comes first, then the questions; No skips the thickness file and Cancel at
    // the drain question stops the open.
    prompt.Answers = {TAnswer::No, TAnswer::Cancel};
    prompt.Files = {dir.filePath("polder.fpr").toStdString()};
    MenuAction(window, "&Open...")->trigger();
    QCOMPARE(prompt.Log, (std::vector<std::string>{"open: Open a Aquarond file", questions[0], questions[1]}));
    QVERIFY(registry.ThicknessFile().Modified);  // nothing was opened

    prompt.Log.clear();
    // No to both lets the window close without saving, after asking both questions in order.
    prompt.Answers = {TAnswer::No, TAnswer::No};
    QVERIFY(window.close());
    QCOMPARE(prompt.Log, questions);
  }

  void saveAllAsNamesEveryFileAfterTheChosenProject() {
    QTemporaryDir dir;
    QVERIFY(CopyPolder(dir));
    TDocument document;
    TfrmMain window(document);
    TScriptedPrompt prompt;
    window.SetPrompt(&prompt);
    QVERIFY(OpenPolder(window, prompt, dir));

    // Given without an extension, the name "winter" becomes winter.fpr for the project, and every
    // file of the project is written under it with its own extension.
    prompt.Files = {dir.filePath("winter").toStdString()};
    MenuAction(window, "Save &as...")->trigger();
    QCOMPARE(prompt.Log.back(), std::string("save: Save all Aquarond files"));
    QCOMPARE(window.windowTitle(), QString("Aquarond - winter.fpr"));
    for (const char* extension :
         {".fpr", ".fem", ".lb2", ".thi", ".sto", ".ppn", ".dh1", ".dc1", ".rh1", ".rc1", ".ri1"})
      QVERIFY2(QFile::exists(dir.filePath(QString("winter") + extension)), extension);

    // Errors of the commands reach the window's prompt.
    QStringList errors;
    // The prompt is swapped for one that only collects messages, so the failed open reports into
    // errors instead of a dialog.
    test::TMessagePrompt messages(errors);
    window.SetPrompt(&messages);
    QVERIFY(!window.OpenFile(dir.filePath("gone.fpr")));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.at(0).startsWith("File not found"), qPrintable(errors.at(0)));
    // The failed open leaves the loaded project alone: all 231 nodes are still there.
    QCOMPARE(document.Model().NodeCount(), 231);  // the project in use stays
  }

  void qtDialogsAnswerTheFileCommands() {
    // Turns Windows filter pairs into Qt name filters: only the description halves are kept,
    // "(*..dh1)" and "(.el1)" become "(*.dh1)" and "(*.el1)", ";" becomes a space, and "*.*"
    // becomes "*".
    QCOMPARE(TQtPrompt::NameFilters("Drain h1 files (*..dh1)|*.dh1|All drain files (*.dh?;*.dc?)|*.dh?;*.dc?|"
                                    "All files (*.*)|*.*"),
             (QStringList{"Drain h1 files (*.dh1)", "All drain files (*.dh? *.dc?)", "All files (*)"}));
    QCOMPARE(TQtPrompt::NameFilters("Evaporation l1 files (.el1)|*.el1"), QStringList{"Evaporation l1 files (*.el1)"});

    QWidget parent;
    TQtPrompt prompt(&parent);
    QString shown;
    // Ask blocks in the message box's own event loop, so the press is queued beforehand on a
    // zero-delay timer; it fires inside that loop, records the box text and clicks the button.
    const auto press = [&shown](QMessageBox::StandardButton button) {
      QTimer::singleShot(0, [&shown, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        shown = box->text();
        box->button(button)->click();
      });
    };
    press(QMessageBox::No);
    QCOMPARE(prompt.Ask("Thickness will be replaced.\nContinue ?", TButtons::YesNo), TAnswer::No);
    QCOMPARE(shown, QString("Thickness will be replaced.\nContinue ?"));
    press(QMessageBox::Cancel);
    QCOMPARE(prompt.Ask("Do you want to save changes to Project ?\n(a.fpr)", TButtons::YesNoCancel), TAnswer::Cancel);
    press(QMessageBox::Yes);
    QCOMPARE(prompt.Ask("Label 5 will be replaced.Continue ?", TButtons::YesNo), TAnswer::Yes);

    // The save dialog adds the default extension to a typed name.
    QTemporaryDir dir;
    // The same timer trick answers the modal save dialog once ChooseSaveFile has opened it.
    QTimer::singleShot(0, [&dir] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->windowTitle(), QString("Save a Base-model file"));
      QCOMPARE(dialog->nameFilters(), (QStringList{"Model files (*.fem)", "All files (*)"}));
      dialog->selectFile(dir.filePath("polder"));
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, through its public base
    });
    // ".fem" is the default extension that is added to the typed name "polder".
    TFileDialogRequest request{"Save a Base-model file",
                               "Model files (*.fem)|*.fem|All files (*.*)|*.*",
                               1,
                               "untitled.fem",
                               dir.path().toStdString(),
                               ".fem",
                               0};
    const std::optional<std::string> chosen = prompt.ChooseSaveFile(request);
    QVERIFY(chosen.has_value());
    QCOMPARE(QString::fromStdString(*chosen), dir.filePath("polder.fem"));
  }
};

QTEST_MAIN(FileMenuTest)
#include "FileMenuTest.moc"
