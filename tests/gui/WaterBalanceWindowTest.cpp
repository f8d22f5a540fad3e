// The water balance window over the solved polder example: the node sets, the table against the
// balance computed apart, the two exports, stopping and the window's life.

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MessagePrompt.h"
#include "TestSupport.h"
#include "TfrmWaterBalance.h"
#include "calc/TCalcEngine.h"
#include "calc/balance/TBalanceReport.h"
#include "calc/balance/TWaterBalance.h"
#include "files/ProjectFile.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "options/TGlobalOptions.h"

using namespace aquarond;

namespace {

/// The polder project (231 nodes, 2000 m by 1000 m, precipitation, a drain and a river system)
/// read from the examples and solved steady.
struct Fixture {
  TModel Model;
  TBestanden Registry;
  TGlobalOptions Options;
  TScriptedPrompt Prompt;
  // Members are initialised in declaration order, so Model, Registry, Options and Prompt have to
  // stand above Io, which holds them.
  TEFileInOut Io{Model, Registry, Options.CalcOptions, Prompt};

  Fixture() {
    // When AQUAROND_EXAMPLES is not set, the path becomes the relative polder/polder.fpr. If
    // reading fails, qFatal ends the whole test run.
    const std::filesystem::path project =
        std::filesystem::path(qEnvironmentVariable("AQUAROND_EXAMPLES").toStdString()) / "polder" / "polder.fpr";
    if (!ReadProjectFile(Io, project.string())) qFatal("polder project not read");
    Solve();
  }
  /// Solves the steady heads of the model as it is now.
  void Solve() {
    // Each node's connection numbers are allocated again on every call, before the engine is built
    // from the model.
    for (Tnode* node : Model.Nodes) node->AllocConnectionNumbers();
    TCalcEngine engine(Model);
    engine.Settings = TSolverSettings::FromOptions(Options.CalcOptions);
    const TSolveResult result = engine.RunSteady();
    engine.Finish(true);
    // The status is checked after Finish. Failing to converge aborts the run, since every test
    // relies on solved heads.
    if (result.Status != TSolveStatus::Converged) qFatal("polder not converged");
  }
  /// Marks exactly the nodes inside the rectangle x0 .. x1, y0 .. y1 (m).
  void MarkBlock(double x0, double y0, double x1, double y1) {
    // Every node is set or cleared, so the marks of an earlier block do not remain. The bounds are
    // inclusive.
    for (Tnode* node : Model.Nodes) node->SetMarked(node->X >= x0 && node->X <= x1 && node->Y >= y0 && node->Y <= y1);
  }
  /// The table of the balance of the nodes flagged now, computed apart from the window.
  TBalanceReport Reference() {
    // Reads the balance flags the window left on the model, so it gives the window's set only when
    // called after ShowBalance or Recompute.
    TWaterBalance balance;
    balance.Compute(Model);
    return MakeBalanceReport(balance, Options.UnitText());
  }
};

/// The rows as the window's table shows them.
std::vector<TBalanceReportRow> ShownRows(TfrmWaterBalance& window) {
  auto* table = window.findChild<QTableWidget*>(QStringLiteral("Table"));
  std::vector<TBalanceReportRow> rows;
  // Without a table, the result is empty, so later comparisons fail instead of dereferencing null.
  if (table == nullptr) return rows;
  const auto text = [table](int r, int c) {
    return table->item(r, c) != nullptr ? table->item(r, c)->text().toStdString() : "<none>";
  };
  for (int r = 0; r < table->rowCount(); ++r) {
    TBalanceReportRow row;
    row.Name = text(r, 0);
    // Column 0 holds the name, and columns 1 to 3 fill Cells[0] to Cells[2].
    for (int c = 1; c <= 3; ++c) row.Cells[static_cast<std::size_t>(c - 1)] = text(r, c);
    row.Hidden = table->isRowHidden(r);
    rows.push_back(row);
  }
  return rows;
}

/// True when some cell of the table can be selected.
bool AnyCellSelectable(TfrmWaterBalance& window) {
  auto* table = window.findChild<QTableWidget*>(QStringLiteral("Table"));
  // Any selection mode other than NoSelection already counts as selectable, whatever the item
  // flags say.
  if (table->selectionMode() != QAbstractItemView::NoSelection) return true;
  for (int r = 0; r < table->rowCount(); ++r) {
    for (int c = 0; c < table->columnCount(); ++c) {
      if (table->item(r, c) != nullptr && table->item(r, c)->flags().testFlag(Qt::ItemIsSelectable)) return true;
    }
  }
  return false;
}

QString LabelText(TfrmWaterBalance& window, const char* name) {
  auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
  // A missing label gives "<no label>", so the comparison fails with a readable value.
  return label != nullptr ? label->text() : QStringLiteral("<no label>");
}

QPushButton* Button(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    // The first push button whose text matches exactly is returned, and nullptr if there is none.
    if (button->text() == text) return button;
  }
  return nullptr;
}

/// The numbers of the nodes with the balance flag.
std::vector<int> BalanceNodes(const TModel& model) {
  // Collected in model.Nodes order, as NodesWhere does, so the two lists can be compared element
  // by element.
  std::vector<int> numbers;
  for (const Tnode* node : model.Nodes) {
    if (node->IsBalanceNode()) numbers.push_back(node->Number);
  }
  return numbers;
}

std::vector<int> NodesWhere(const TModel& model, const std::function<bool(const Tnode&)>& in) {
  std::vector<int> numbers;
  for (const Tnode* node : model.Nodes) {
    if (in(*node)) numbers.push_back(node->Number);
  }
  return numbers;
}

/// Index of the row named name, -1 when there is none.
int RowNamed(const std::vector<TBalanceReportRow>& rows, const std::string& name) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The first row with that name wins.
    if (rows[r].Name == name) return static_cast<int>(r);
  }
  return -1;
}

}  // namespace

/// Drives the water balance window offscreen.
class WaterBalanceWindowTest : public QObject {
  Q_OBJECT
private slots:
  void EverySetIsFlaggedComputedAndShown_data();
  void EverySetIsFlaggedComputedAndShown();
  void CopyTableAndSaveDataGiveTheExportTexts();
  void AStopHidesTheWindowAndTellsTheUser_data();
  void AStopHidesTheWindowAndTellsTheUser();
  void ClosingHidingAndRecomputing();
};

void WaterBalanceWindowTest::EverySetIsFlaggedComputedAndShown_data() {
  QTest::addColumn<int>("set");
  QTest::addColumn<bool>("feet");
  QTest::addColumn<QString>("flowUnitLabel");
  // The set travels as an int and is cast back in the test. Only the "marked" row switches to feet
  // and expects ft³/day.
  QTest::newRow("node") << static_cast<int>(TBalanceNodeSet::Node) << false
                        << QString::fromUtf8("Flow units  : m³/day");
  QTest::newRow("marked") << static_cast<int>(TBalanceNodeSet::Marked) << true
                          << QString::fromUtf8("Flow units  : ft³/day");
  QTest::newRow("non-marked") << static_cast<int>(TBalanceNodeSet::NonMarked) << false
                              << QString::fromUtf8("Flow units  : m³/day");
  QTest::newRow("all") << static_cast<int>(TBalanceNodeSet::All) << false << QString::fromUtf8("Flow units  : m³/day");
}

void WaterBalanceWindowTest::EverySetIsFlaggedComputedAndShown() {
  QFETCH(int, set);
  QFETCH(bool, feet);
  QFETCH(QString, flowUnitLabel);
  const auto nodeSet = static_cast<TBalanceNodeSet>(set);

  // Each data row rereads and resolves the project, so no flags or marks carry over between rows.
  Fixture f;
  // The unit is set before the window is built, so the flow unit label follows it.
  f.Options.Units = feet ? TLengthUnit::Feet : TLengthUnit::Meter;
  f.MarkBlock(700.0, 300.0, 1100.0, 700.0);
  // Repeats MarkBlock's inclusive test, so expected sets can be built from coordinates. 25 is the
  // number of nodes this block holds in the polder example.
  const auto marked = [](const Tnode& node) {
    return node.X >= 700.0 && node.X <= 1100.0 && node.Y >= 300.0 && node.Y <= 700.0;
  };
  const std::vector<int> markedNodes = NodesWhere(f.Model, marked);
  QCOMPARE(markedNodes.size(), std::size_t{25});
  // The current node is the first marked one, which makes it the single node of the Node set.
  f.Model.CurrentNode = markedNodes.front();
  // A balance flag left over from before is cleared.
  f.Model.Node(f.Model.NodeCount())->SetBalanceNode(true);

  TfrmWaterBalance window(f.Model, f.Options, nullptr);
  QStringList reported;
  // Every message the window shows is appended to reported, so an empty list means no message was
  // shown.
  test::TMessagePrompt prompt(reported);
  window.SetPrompt(&prompt);
  QVERIFY(window.ShowBalance(nodeSet));
  QVERIFY(window.isVisible());
  QVERIFY(reported.isEmpty());
  // The expected title ends in a space.
  QCOMPARE(window.windowTitle(), QStringLiteral("Water Balance "));
  QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QVERIFY(window.width() <= 372);

  // Each set maps to its node numbers in model order: the current node, the marked block, its
  // complement, or every node.
  std::vector<int> expectedNodes;
  switch (nodeSet) {
    case TBalanceNodeSet::Node: expectedNodes = {markedNodes.front()}; break;
    case TBalanceNodeSet::Marked: expectedNodes = markedNodes; break;
    case TBalanceNodeSet::NonMarked:
      expectedNodes = NodesWhere(f.Model, [&](const Tnode& n) { return !marked(n); });
      break;
    case TBalanceNodeSet::All: expectedNodes = NodesWhere(f.Model, [](const Tnode&) { return true; }); break;
  }
  QCOMPARE(BalanceNodes(f.Model), expectedNodes);

  // Computed only after ShowBalance, because it reads the flags the window set.
  const TBalanceReport reference = f.Reference();
  QCOMPARE(LabelText(window, "AreaLabel"), QString::fromStdString(reference.AreaLabel));
  QCOMPARE(LabelText(window, "FlowUnitLabel"), flowUnitLabel);
  const std::vector<TBalanceReportRow> shown = ShownRows(window);
  // Every row's name, three cells and hidden state must equal the separately computed report.
  QVERIFY(shown == reference.Rows);
  QVERIFY(!AnyCellSelectable(window));

  auto* table = window.findChild<QTableWidget*>(QStringLiteral("Table"));
  QVERIFY(table != nullptr);
  for (int c = 0; c < 4; ++c)
    QCOMPARE(table->horizontalHeaderItem(c)->text(),
             QString::fromUtf8(TBalanceReport::Captions[static_cast<std::size_t>(c)]));
  // Precipitation, drain 1, river 1 and their sum stand above aquifer 1, behind a hidden row.
  QCOMPARE(shown.at(0).Name, std::string("Precipitation"));
  // A positive index leaves room above for precipitation, drain 1 and river 1. The row after the
  // sum is hidden, and the one after that is aquifer 1's leakage.
  const int sum = RowNamed(shown, "Sum topsystems");
  QVERIFY(sum > 0);
  QVERIFY(shown.at(static_cast<std::size_t>(sum + 1)).Hidden);
  QCOMPARE(shown.at(static_cast<std::size_t>(sum + 2)).Name, std::string("      Leakage"));

  const int lateral = RowNamed(shown, " 1   Lateral flow");
  QVERIFY(lateral > 0);
  const auto& lateralCells = shown.at(static_cast<std::size_t>(lateral)).Cells;
  if (nodeSet == TBalanceNodeSet::All) {
    // The whole network: 2000 m by 1000 m, and nothing crosses the edge of the set.
    QCOMPARE(LabelText(window, "AreaLabel"), QString::fromUtf8("Total Area : 2000000.00 m²"));
    QVERIFY(lateralCells == (std::array<std::string, 3>{"", "", ""}));
  } else {
    // For a partial set, flow crosses its edge, so inflow or outflow is filled in.
    QVERIFY(!lateralCells[0].empty() || !lateralCells[1].empty());
  }
}

void WaterBalanceWindowTest::CopyTableAndSaveDataGiveTheExportTexts() {
  Fixture f;
  f.MarkBlock(300.0, 200.0, 600.0, 500.0);
  TfrmWaterBalance window(f.Model, f.Options, nullptr);
  QVERIFY(window.ShowBalance(TBalanceNodeSet::Marked));
  const TBalanceReport reference = f.Reference();

  // Clearing first keeps stale clipboard text from passing the comparison.
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(Button(window, QStringLiteral("Copy table")), Qt::LeftButton);
  const QString copied = QGuiApplication::clipboard()->text();
  QCOMPARE(copied, QString::fromStdString(reference.ClipboardText()));
  QVERIFY(copied.startsWith(QStringLiteral("Aquarond Water balance\nTotal Area : ")));

  test::TTempDir dir;
  QStringList errors;
  test::TMessagePrompt prompt(errors);
  window.SetPrompt(&prompt);
  QString chosen = QString::fromStdString((dir / "balance.txt").string());
  int asked = 0;
  // The chooser replaces the file dialog and counts its calls. It captures chosen by reference, so
  // later changes to chosen take effect.
  window.SaveFileChooser = [&] {
    ++asked;
    return chosen;
  };
  QPushButton* save = Button(window, QStringLiteral("Save data"));
  QVERIFY(save != nullptr);
  QTest::mouseClick(save, Qt::LeftButton);
  QCOMPARE(asked, 1);
  QVERIFY(errors.isEmpty());
  // The reference export is written next to the window's file so the bytes can be compared.
  reference.SaveExport(dir / "reference.txt");
  const std::string written = test::ReadBytes(dir / "balance.txt");
  QCOMPARE(written, test::ReadBytes(dir / "reference.txt"));
  // Quoted fields separated by commas, with CRLF line ends: an empty name column header, then the
  // three captions.
  QVERIFY(written.starts_with("\"\",\"        Inflow\",\"       Outflow\",\"       In - Out\"\r\n\"Precipitation\","));

  // A cancelled dialog writes nothing; a file that cannot be written is reported.
  chosen.clear();
  QTest::mouseClick(save, Qt::LeftButton);
  QCOMPARE(asked, 2);
  // A path inside a folder that does not exist makes the save fail. The single error is reported,
  // and the folder is not created.
  chosen = QString::fromStdString((dir / "missing" / "balance.txt").string());
  QTest::mouseClick(save, Qt::LeftButton);
  QCOMPARE(asked, 3);
  QCOMPARE(errors.size(), 1);
  QVERIFY(!std::filesystem::exists(dir / "missing"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  // Only balance.txt and reference.txt exist, so neither the cancel nor the failed save left a
  // file.
  QCOMPARE(files, std::size_t{2});

  // "Print" puts the window's picture on a page: here a PDF file.
  QVERIFY(Button(window, QStringLiteral("Print")) != nullptr);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "balance.pdf").string()));
  // Print is called directly with a PDF printer, so no print dialog is involved.
  window.Print(printer);
  // Printing adds no error to the one from the failed save.
  QVERIFY(errors.size() == 1);
  const std::string pdf = test::ReadBytes(dir / "balance.pdf");
  QVERIFY(pdf.starts_with("%PDF") && pdf.size() > 2000);
}

void WaterBalanceWindowTest::AStopHidesTheWindowAndTellsTheUser_data() {
  QTest::addColumn<bool>("escape");
  QTest::addColumn<bool>("dialogOpen");
  QTest::newRow("escape in the main window") << true << false;
  // The stop can come from an Escape key or from RequestStop, queued so that it also arrives
  // during the computation.
  QTest::newRow("stop request") << false << false;
  // Recomputed from a modal dialog (the project manager): the dialog is held back as well.
  QTest::newRow("escape in a dialog open before") << true << true;
}

void WaterBalanceWindowTest::AStopHidesTheWindowAndTellsTheUser() {
  QFETCH(bool, escape);
  QFETCH(bool, dialogOpen);
  Fixture f;
  f.MarkBlock(300.0, 200.0, 600.0, 500.0);
  QWidget mainWindow;
  // The dialog is a child of the main window. When open, it is application modal and holds the
  // button, as a dialog open before the recomputation would.
  QDialog dialog(&mainWindow);
  QWidget* target = dialogOpen ? static_cast<QWidget*>(&dialog) : &mainWindow;
  auto* other = new QPushButton(QStringLiteral("other"), target);
  int otherClicks = 0;
  connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
  mainWindow.show();
  if (dialogOpen) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
  }

  TfrmWaterBalance window(f.Model, f.Options, &mainWindow);
  QStringList reported;
  test::TMessagePrompt prompt(reported);
  window.SetPrompt(&prompt);
  QSignalSpy closed(&window, &TfrmWaterBalance::closed);
  // The first computation over all nodes runs to the end, so a result exists before the stop is
  // tried.
  QVERIFY(window.ShowBalance(TBalanceNodeSet::All));
  QVERIFY(window.isVisible());

  // Delivered at the computation's first check: a click elsewhere is held back, the stop is seen.
  const QPoint centre = other->rect().center();
  // Posted events wait in the queue until the computation processes events. Press and release
  // together would make a click on the other button.
  QCoreApplication::postEvent(other, new QMouseEvent(QEvent::MouseButtonPress, centre, other->mapToGlobal(centre),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(other, new QMouseEvent(QEvent::MouseButtonRelease, centre, other->mapToGlobal(centre),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  if (escape)
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  else
    QMetaObject::invokeMethod(
        &window, [&window] { window.RequestStop(); }, Qt::QueuedConnection);
  // The second ShowBalance meets the stop. It returns false, hides the window and drops the
  // result.
  QVERIFY(!window.ShowBalance(TBalanceNodeSet::Marked));
  QVERIFY(!window.isVisible());
  QVERIFY(!window.HasResult());
  QCOMPARE(reported, QStringList{QStringLiteral("Waterbalance calculation terminated by user")});
  // No click reached the other button, and a stop is not a close, so closed is not emitted.
  QCOMPARE(otherClicks, 0);
  QCOMPARE(closed.count(), 0);

  // The stop ended that computation only.
  QVERIFY(window.ShowBalance(TBalanceNodeSet::Marked));
  QVERIFY(window.isVisible());
  QCOMPARE(reported.size(), 1);
  QVERIFY(ShownRows(window) == f.Reference().Rows);
}

void WaterBalanceWindowTest::ClosingHidingAndRecomputing() {
  Fixture f;
  f.MarkBlock(300.0, 200.0, 600.0, 500.0);
  TfrmWaterBalance window(f.Model, f.Options, nullptr);
  QSignalSpy closed(&window, &TfrmWaterBalance::closed);

  QVERIFY(window.ShowBalance(TBalanceNodeSet::Marked));
  // HideBalance hides without emitting closed, so the main window is not told.
  window.HideBalance();
  QVERIFY(!window.isVisible());
  QCOMPARE(closed.count(), 0);
  // Recompute after HideBalance returns false and leaves the window hidden.
  QVERIFY(!window.Recompute());  // nothing shown: nothing computed
  QVERIFY(!window.isVisible());

  QVERIFY(window.ShowBalance(TBalanceNodeSet::Marked));
  const std::vector<TBalanceReportRow> before = ShownRows(window);
  // Another block, a well in it and new heads: the balance follows the marks and the heads.
  f.MarkBlock(1200.0, 300.0, 1500.0, 700.0);
  // The node at (1300, 500) lies inside the new block. It gets a Q of 400 in aquifer 1
  // (Layers[1]). at(0) throws if no node stands there.
  f.Model.Node(NodesWhere(f.Model, [](const Tnode& n) { return n.X == 1300.0 && n.Y == 500.0; }).at(0))->Layers[1].Q =
      400.0;
  // The heads are solved again before Recompute, so the balance uses the new heads.
  f.Solve();
  // Recompute uses the Marked set last shown against the current marks, so the flags follow the
  // new block.
  QVERIFY(window.Recompute());
  QVERIFY(window.isVisible());
  QCOMPARE(BalanceNodes(f.Model), NodesWhere(f.Model, [](const Tnode& n) { return n.IsMarked(); }));
  const std::vector<TBalanceReportRow> after = ShownRows(window);
  QVERIFY(after == f.Reference().Rows);
  QVERIFY(after != before);
  const int well = RowNamed(after, "      Well flow");
  // Cells[1] is the Outflow column. The well's Q of 400 shows as an outflow of 400.00.
  QCOMPARE(after.at(static_cast<std::size_t>(well)).Cells[1], std::string("400.00"));

  // Closed by the user: hidden, and the main window is told.
  QVERIFY(window.close());
  QVERIFY(!window.isVisible());
  QCOMPARE(closed.count(), 1);
}

// QTEST_MAIN creates the application and runs each slot, each _data slot ahead of its test. The
// moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(WaterBalanceWindowTest)
#include "WaterBalanceWindowTest.moc"
