// Drives the project manager over a copy of the polder example: the table of files, the
// commands the selection enables, adding a unit through "Add to project", removing it, and the
// save commands; and "&Add" before any model is open.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "TDocument.h"
#include "TestSupport.h"
#include "TfrmAddToProject.h"
#include "TfrmHelp.h"
#include "TfrmMain.h"
#include "TfrmProjectManager.h"
#include "files/TPrompt.h"
#include "model/TParamLaag.h"

using namespace aquarond;

namespace {

/// A copy of the polder example in a temporary folder.
bool CopyPolder(const QTemporaryDir& dir) { return test::CopyExample("polder", dir.path().toStdString()); }

// Gives an empty array when the file cannot be opened, so callers compare whole file contents
// without handling errors.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A document answering through a scripted prompt, over a copy of the polder example.
struct Fixture {
  QTemporaryDir Dir;
  TDocument Document;
  TScriptedPrompt Prompt;
  // Every question and file dialog of the document's file handling goes to Prompt. Tests script
  // its Answers and Files and read back its Log.
  Fixture() { Document.FileInOut().SetPrompt(Prompt); }
  std::string Path(const char* name) const { return Dir.filePath(name).toStdString(); }
  /// Opens the project as the main window's "&Open..." does.
  bool OpenPolder() { return Document.FileInOut().OpenByExtension(Path("polder.fpr")); }
  /// Changes a value of node 1 and marks its file modified.
  void Change(int kind, int index) {
    // Reads the value of kind at index on node 1, writes it back plus 1.0, and then flags that
    // unit's file as modified with a separate call.
    TModel& model = Document.Model();
    model.SetValue(*model.Node(1), index, model.GetValue(*model.Node(1), index, kind) + 1.0, kind);
    model.MarkModified(kind, index);
  }
};

// These look up widgets by object name. Status dereferences its label without a check, so the
// window must have a "statusModified" label.
QTableWidget* Table(QWidget& window) { return window.findChild<QTableWidget*>("projectTable"); }
QAction* Action(QWidget& window, const char* name) { return window.findChild<QAction*>(name); }
QString Status(QWidget& window) { return window.findChild<QLabel*>("statusModified")->text(); }

/// What the table shows, row by row.
QList<QStringList> Rows(QWidget& window) {
  QTableWidget* table = Table(window);
  QList<QStringList> rows;
  for (int row = 0; row < table->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) cells << table->item(row, column)->text();
    rows << cells;
  }
  return rows;
}

/// A click on the first cell of row.
void ClickRow(QWidget& window, int row) {
  QTableWidget* table = Table(window);
  const QRect cell = table->visualRect(table->model()->index(row, 0));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

/// Answers the next "Add to project" dialog from inside its event loop: records what it shows
/// at first, clicks the unit's button (object name) and the source, and presses OK.
class TAddDialogAnswer {
public:
  // Must be built before the action that opens the dialog. Every 10 ms the timer checks for the
  // modal dialog, which the dialog's own event loop allows. On finding it, the timer stops so the
  // answer runs only once. It records the dialog's initial unit, source and button texts, clicks
  // the given unit and source buttons, reads them back and presses OK.
  TAddDialogAnswer(const char* unitButton, bool fromFile) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, unitButton, fromFile] {
      auto* dialog = qobject_cast<TfrmAddToProject*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      timer_.stop();
      Shown = true;
      Title = dialog->windowTitle();
      FirstUnit = dialog->Unit();
      FirstFromFile = dialog->FromFile();
      // findChildren also returns the button box's buttons, which is why callers compare only the
      // first 12 texts.
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) Buttons << button->text();
      dialog->findChild<QAbstractButton*>(unitButton)->click();
      dialog->findChild<QAbstractButton*>(fromFile ? "fromFile" : "fromNew")->click();
      Chosen = dialog->Unit();
      ChosenFromFile = dialog->FromFile();
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    timer_.start();
  }
  bool Shown = false;
  QString Title;
  QStringList Buttons;
  // Value-initialised, so a dialog that never shows leaves them as TDataUnit{}.
  TDataUnit FirstUnit{}, Chosen{};
  bool FirstFromFile = false, ChosenFromFile = false;

private:
  QTimer timer_;
};

}  // namespace

class ProjectManagerTest : public QObject {
  Q_OBJECT

private slots:
  // Opens the project by its bare name from inside the temporary folder, as a command-line start
  // would. The main window is scoped so it is gone before the project manager is built.
  void aProjectOpenedByABareNameShowsItsFolder() {
    Fixture fixture;
    QVERIFY(CopyPolder(fixture.Dir));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(fixture.Dir.path()));
    bool opened = false;
    {
      TfrmMain main(fixture.Document);  // as from the command line
      opened = main.OpenFile("polder.fpr");
    }
    // The old current folder is restored before the QVERIFY, so a failed open does not leave later
    // tests running inside the temporary folder.
    QDir::setCurrent(before);
    QVERIFY(opened);
    TfrmProjectManager window(fixture.Document);
    window.show();
    // The path column is compared with the canonical form of the folder, which can differ from
    // Dir.path() when that path passes through a symbolic link.
    QCOMPARE(Rows(window).at(0), (QStringList{"Project", "polder.fpr", QDir(fixture.Dir.path()).canonicalPath()}));
  }

  void listsTheFilesAndFollowsTheSelection() {
    Fixture fixture;
    QVERIFY(CopyPolder(fixture.Dir));
    QVERIFY(fixture.OpenPolder());
    TfrmProjectManager window(fixture.Document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QString("Project manager"));
    QStringList menus;
    for (QAction* menu : window.findChild<QMenuBar*>()->actions()) menus << menu->text();
    QCOMPARE(menus, QStringList({"&Unit", "&Save", "&Help"}));
    QTableWidget* table = Table(window);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
      headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, QStringList({"Unit", "Filename", "Path"}));
    // The kept widths at least, and wide enough that no unit or file name is cut.
    for (int column : {0, 1}) {
      // Each column must be at least its minimum width (120 px for Unit, 70 px for Filename) and
      // no narrower than resizeColumnToContents makes it. The original width is then put back so
      // the check leaves the layout unchanged.
      const int shown = table->columnWidth(column);
      QVERIFY(shown >= (column == 0 ? 120 : 70));
      table->resizeColumnToContents(column);  // the width the longest text needs
      QVERIFY2(shown >= table->columnWidth(column),
               qPrintable(QString("%1 < %2").arg(shown).arg(table->columnWidth(column))));
      table->setColumnWidth(column, shown);
    }
    // 400×345 is the size with no layout kept in the options.
    QCOMPARE(window.size(), QSize(400, 345));

    // The project first, then the registry's order.
    const QString dir = fixture.Dir.path();
    const QList<QStringList> expected = {{"Project", "polder.fpr", dir},         {"Base-model", "polder.fem", dir},
                                         {"Label 2", "polder.lb2", dir},         {"Thickness", "polder.thi", dir},
                                         {"Storativity", "polder.sto", dir},     {"Precipitation", "polder.ppn", dir},
                                         {"Drain system h1", "polder.dh1", dir}, {"Drain system c1", "polder.dc1", dir},
                                         {"River system h1", "polder.rh1", dir}, {"River system c1", "polder.rc1", dir},
                                         {"River system i1", "polder.ri1", dir}};
    QCOMPARE(Rows(window), expected);

    QAction* remove = Action(window, "actRemove");
    QAction* saveAllModified = Action(window, "actSaveAllModified");
    QVERIFY(!remove->isEnabled());
    QVERIFY(!Action(window, "actSaveFileAs")->isEnabled());
    QVERIFY(!saveAllModified->isEnabled());
    QCOMPARE(remove->toolTip(), QString("Remove unit from project"));
    QCOMPARE(Action(window, "actAdd")->toolTip(), QString("Add unit to project"));

    // Nothing is modified after the project was read; only the project and model rows stay.
    for (int row = 0; row < table->rowCount(); ++row) {
      ClickRow(window, row);
      const QString unit = expected[row][0];
      QVERIFY2(window.SelectedFile() != nullptr, qPrintable(unit));
      QCOMPARE(remove->isEnabled(), unit != "Project" && unit != "Base-model");
      QVERIFY(Action(window, "actSaveFileAs")->isEnabled());
      QCOMPARE(Status(window), QString());
      QVERIFY(!saveAllModified->isEnabled());
    }

    // Changing storativity marks polder.sto, the file in row 4, as modified.
    fixture.Change(ParamKind::Storativity, 1);
    ClickRow(window, 4);
    QCOMPARE(Status(window), QString("Modified"));
    QVERIFY(saveAllModified->isEnabled());
    // The thickness row shows no mark, yet saving all stays possible because the storativity file
    // is still modified.
    ClickRow(window, 3);
    QCOMPARE(Status(window), QString());
    QVERIFY(saveAllModified->isEnabled());  // another file is modified

    // These bytes taken before saving prove that the save really rewrote polder.sto.
    const QByteArray before = Bytes(dir + "/polder.sto");
    saveAllModified->trigger();
    QVERIFY(fixture.Prompt.Log.empty());  // named files are written without a question
    QVERIFY(!fixture.Document.Registry().StorativityFile().Modified);
    QVERIFY(Bytes(dir + "/polder.sto") != before);
    QVERIFY(!saveAllModified->isEnabled());
    // Saving keeps the selection on the thickness row, the row clicked last.
    QCOMPARE(window.SelectedFile(), &fixture.Document.Registry().ThicknessFile());

    // The layout is kept for the next window of this run.
    table->setColumnWidth(0, 150);
    table->setColumnWidth(1, 90);
    window.resize(520, 380);
    window.reject();
    QCOMPARE(fixture.Document.Options().ProjectManagerColumnWidths, (std::array<int, 2>{150, 90}));
    QCOMPARE(fixture.Document.Options().ProjectManagerWindow.Width, 520);
    TfrmProjectManager again(fixture.Document);
    QCOMPARE(Table(again)->columnWidth(0), 150);
    QCOMPARE(Table(again)->columnWidth(1), 90);
    QCOMPARE(again.size(), QSize(520, 380));
  }

  void addsAUnitNewOrFromFileRemovesItAndSavesTheProjectAs() {
    Fixture fixture;
    QVERIFY(CopyPolder(fixture.Dir));
    QVERIFY(fixture.OpenPolder());
    TBestanden& registry = fixture.Document.Registry();
    TModel& model = fixture.Document.Model();
    TfrmProjectManager window(fixture.Document);
    int afterAdd = 0;
    // AfterAdd counts each finished add. OpenCommand fails the test if Add takes the path used
    // when no model is open.
    window.AfterAdd = [&] { ++afterAdd; };
    window.OpenCommand = [] { QFAIL("a model is open: Add must not run Open"); };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    {
      // The answer's block ends after the dialog has closed, so its timer cannot fire at a later
      // dialog.
      TAddDialogAnswer answer("unitAnisotropy", false);
      Action(window, "actAdd")->trigger();
      QVERIFY(answer.Shown);
      QCOMPARE(answer.Title, QString("Add to project"));
      // The dialog opens with Thickness and "File" selected, and the answer then switches to
      // Anisotropy and "New".
      QCOMPARE(answer.FirstUnit, TDataUnit::Thickness);
      QVERIFY(answer.FirstFromFile);
      QCOMPARE(
          answer.Buttons.mid(0, 12),
          QStringList({"Thickness", "Anisotropy", "Storativity", "Labels", "Xtra worksheet", "Precipitation",
                       "Drain system", "River system", "Evaporation system", "Wadi-recharge system", "File", "New"}));
      QCOMPARE(answer.Chosen, TDataUnit::Anisotropy);
      QVERIFY(!answer.ChosenFromFile);
    }
    QCOMPARE(afterAdd, 1);
    QVERIFY(model.HasAnisotropy());
    QCOMPARE(Table(window)->rowCount(), 12);
    // The new unit is placed by the registry's order and has no file yet: its name is "untitled"
    // and its path a single space.
    QCOMPARE(Rows(window)[4], QStringList({"Anisotropy", "untitled", " "}));  // between thickness and storativity

    ClickRow(window, 4);
    QCOMPARE(Status(window), QString("Modified"));
    QAction* saveAllModified = Action(window, "actSaveAllModified");
    QVERIFY(saveAllModified->isEnabled());
    // Cancelling the name of the new file leaves it modified, yet the command is done with.
    saveAllModified->trigger();
    // No file name is scripted, so the save dialog the log records first returns none.
    QCOMPARE(fixture.Prompt.Log.front(), std::string("save: Save a Anisotropy file"));
    QVERIFY(registry.AnisotropyFile().Modified);
    QVERIFY(!saveAllModified->isEnabled());
    QCOMPARE(Status(window), QString("Modified"));
    fixture.Prompt.Log.clear();
    // Removing a modified unit first asks whether to save it. Answering No removes it without
    // writing, and the log must hold exactly that one question.
    const std::string question = "ask: " + TEFileInOut::SaveQuestion(registry.AnisotropyFile());
    fixture.Prompt.Answers = {TAnswer::No};
    Action(window, "actRemove")->trigger();
    QCOMPARE(fixture.Prompt.Log, std::vector<std::string>{question});
    QVERIFY(!model.HasAnisotropy());
    QCOMPARE(Table(window)->rowCount(), 11);
    // Removing the selected row clears the selection, which disables Remove again.
    QVERIFY(window.SelectedFile() == nullptr);
    QVERIFY(!Action(window, "actRemove")->isEnabled());

    // "File" reads the unit over the one in use, after the replace question.
    const double thickness = model.GetValue(*model.Node(1), 1, ParamKind::AquiferThickness);
    model.SetValue(*model.Node(1), 1, thickness + 5.0, ParamKind::AquiferThickness);
    fixture.Prompt.Log.clear();
    // Yes answers the replace question and Files supplies the name for the open dialog, in the
    // order the log comparison below expects.
    fixture.Prompt.Answers = {TAnswer::Yes};
    fixture.Prompt.Files = {fixture.Path("polder.thi")};
    {
      TAddDialogAnswer answer("unitThickness", true);
      Action(window, "actAdd")->trigger();
      QVERIFY(answer.Shown);
    }
    QCOMPARE(fixture.Prompt.Log,
             (std::vector<std::string>{"ask: Thickness will be replaced.\nContinue ?", "open: Open a Thickness file"}));
    QCOMPARE(model.GetValue(*model.Node(1), 1, ParamKind::AquiferThickness), thickness);
    QCOMPARE(afterAdd, 2);
    QCOMPARE(Rows(window)[3], QStringList({"Thickness", "polder.thi", fixture.Dir.path()}));

    // Row 1 saves the project under a new name, which the registry takes.
    QVERIFY(registry.ProjectFile().Modified);  // the list changed
    ClickRow(window, 0);
    QCOMPARE(Status(window), QString("Modified"));
    fixture.Prompt.Log.clear();
    // copy.fpr is the name the scripted save dialog returns.
    fixture.Prompt.Files = {fixture.Path("copy.fpr")};
    Action(window, "actSaveFileAs")->trigger();
    QCOMPARE(fixture.Prompt.Log, std::vector<std::string>{"save: Save a Aquarond file"});
    // The save dialog was given help context 2031.
    QCOMPARE(fixture.Prompt.Dialogs.back().HelpContext, 2031);
    QCOMPARE(Rows(window)[0], QStringList({"Project", "copy.fpr", fixture.Dir.path()}));
    QCOMPARE(Status(window), QString());
    // The project written under the new name matches polder.fpr byte for byte.
    QCOMPARE(Bytes(fixture.Dir.filePath("copy.fpr")), Bytes(fixture.Dir.filePath("polder.fpr")));
  }

  // With no model open, the project manager shows only an untitled project row that cannot be
  // selected, and Add calls OpenCommand instead of showing its dialog.
  void withoutAModelAddRunsOpenAndNoRowCanBeSelected() {
    Fixture fixture;
    QVERIFY(CopyPolder(fixture.Dir));
    TfrmProjectManager window(fixture.Document);
    int opened = 0, afterAdd = 0;
    // Stands in for the main window's Open by opening the polder copy.
    window.OpenCommand = [&] {
      ++opened;
      fixture.OpenPolder();
    };
    window.AfterAdd = [&] { ++afterAdd; };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The one row has no file: its name is "untitled" and its path a single space.
    QCOMPARE(Rows(window), QList<QStringList>{QStringList({"Project", "untitled", " "})});
    ClickRow(window, 0);
    QVERIFY(window.SelectedFile() == nullptr);
    QVERIFY(!Action(window, "actSaveFileAs")->isEnabled());
    QVERIFY(!Action(window, "actSaveAllFilesAs")->isEnabled());

    {
      TAddDialogAnswer answer("unitThickness", true);  // must not be needed
      Action(window, "actAdd")->trigger();
      QVERIFY(!answer.Shown);
    }
    // Open ran once and AfterAdd never did, because Add took the Open path only.
    QCOMPARE(opened, 1);
    QCOMPARE(afterAdd, 0);
    QCOMPARE(Table(window)->rowCount(), 11);
    ClickRow(window, 3);
    QCOMPARE(window.SelectedFile(), &fixture.Document.Registry().ThicknessFile());
    QVERIFY(Action(window, "actRemove")->isEnabled());
    QVERIFY(Action(window, "actSaveAllFilesAs")->isEnabled());

    // Help shows the project manager's page in the single help window. Deleting that window keeps
    // TfrmHelp::Current() from reaching later tests.
    Action(window, "actHelp")->trigger();
    QVERIFY(TfrmHelp::Current());
    QCOMPARE(TfrmHelp::Current()->Source().fileName(), QString("project-manager.md"));
    QCOMPARE(TfrmHelp::Current()->ShownHeading(), QString("Project manager"));
    delete TfrmHelp::Current();
  }
};

// QTEST_MAIN creates the QApplication and runs the private slots in order.
QTEST_MAIN(ProjectManagerTest)
#include "ProjectManagerTest.moc"
