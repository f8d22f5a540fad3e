/*
 * Shows the grid generator's fixed-node, segment and region tables as three editable pages and
 * writes every change straight back into the TGrid rows. FillPage builds each table from
 * Rows(page). Typed cells go through CellEdited, while pop-up commands, row-count changes and
 * Paste edit the rows directly and then call Changed, which notifies the grid, refills all pages
 * and emits inputChanged. The filling_ flag keeps the cellChanged signals raised by a refill from
 * being taken as edits.
 */
#include "TfrmVerEvev.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "network/GridTables.h"
#include "network/TGrid.h"

namespace aquarond {

namespace {

/// Lets a cell's editor take only the characters its column accepts.
class TCellFilter : public QStyledItemDelegate {
public:
  // Column 1 gets firstColumnCharacters, every other column numberCharacters; the set is placed
  // inside brackets as a regular-expression character class, so a literal hyphen must come
  // escaped.
  TCellFilter(QString numberCharacters, QString firstColumnCharacters, QObject* parent)
      : QStyledItemDelegate(parent), number_(std::move(numberCharacters)), first_(std::move(firstColumnCharacters)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const QString& allowed = index.column() == 1 ? first_ : number_;
      // The pattern accepts any run of these characters, none included, and checks characters
      // only, not number format; the validator is parented to the editor.
      line->setValidator(new QRegularExpressionValidator(QRegularExpression("[" + allowed + "]*"), line));
    }
    return editor;
  }

private:
  QString number_;
  QString first_;
};

// Per page (fixed nodes, segments, regions): the fewest rows delete may leave, and the most rows
// paste may grow to.
constexpr int MinimumRows[3] = {3, 1, 1};
constexpr int MaximumRows[3] = {20000, 250, 50};

}  // namespace

TfrmVerEvev::TfrmVerEvev(TGrid& grid, QWidget* parent) : TfrmGridInvoer(parent), grid_(grid) {
  setObjectName("frmVerEvev");
  setWindowTitle("Network grid generator");
  AddPage("Fixed nodes", MinimumRows[0], MaximumRows[0]);
  AddPage("Segments", MinimumRows[1], MaximumRows[1]);
  AddPage("Regions", MinimumRows[2], MaximumRows[2]);
  // Fixed nodes take numbers with exponents; segments and regions whole numbers, the spacing
  // column decimals too.
  Table(FixedNodePage)->setItemDelegate(new TCellFilter("0-9\\-.Ee", "0-9\\-.Ee", this));
  Table(SegmentPage)->setItemDelegate(new TCellFilter("0-9", "0-9.Ee", this));
  Table(RegionPage)->setItemDelegate(new TCellFilter("0-9", "0-9.Ee", this));
  for (int page = 0; page < 3; ++page) {
    connect(Table(page), &QTableWidget::cellChanged, this,
            [this, page](int row, int column) { CellEdited(page, row, column); });
  }

  QMenu* menu = Popup();
  copy_ = menu->addAction("Copy", this, &TfrmVerEvev::Copy);
  copy_->setObjectName("popupCopy");
  paste_ = menu->addAction("Paste", this, &TfrmVerEvev::Paste);
  paste_->setObjectName("popupPaste");
  menu->addSeparator();
  static const char* const names[3] = {"fixed node", "segment", "region"};
  for (int page = 0; page < 3; ++page) {
    insert_[page] = menu->addAction(QString("insert %1").arg(names[page]), this, [this, page] {
      // With no current row SelectedRow gives 0, so the new row goes in at row 1.
      const int row = std::max(1, SelectedRow(page));
      if (page == FixedNodePage)
        InsertFixedNodeRow(grid_.FixedNodeRows, grid_.DuplicateChecked, grid_.SegmentRows, row);
      else if (page == SegmentPage)
        InsertSegmentRow(grid_.SegmentRows, grid_.RegionRows, row);
      else
        InsertRegionRow(grid_.RegionRows, row);
      Changed(page == FixedNodePage);
    });
    insert_[page]->setObjectName(QString("popupInsert%1").arg(page));
    delete_[page] = menu->addAction(QString("delete %1").arg(names[page]), this, [this, page] {
      // Unlike insert, the selected row is passed as it is; delete is enabled only when
      // SelectedRow is at least 1.
      const int row = SelectedRow(page);
      if (page == FixedNodePage)
        DeleteFixedNodeRow(grid_.FixedNodeRows, grid_.DuplicateChecked, grid_.SegmentRows, row);
      else if (page == SegmentPage)
        DeleteSegmentRow(grid_.SegmentRows, grid_.RegionRows, row);
      else
        DeleteRegionRow(grid_.RegionRows, row);
      Changed(page == FixedNodePage);
    });
    delete_[page]->setObjectName(QString("popupDelete%1").arg(page));
  }
  menu->addSeparator();
  static const char* const toNames[2] = {"node to segment", "segment to region"};
  static const char* const fromNames[2] = {"node from segment", "segment from region"};
  for (int k = 0; k < 2; ++k) {
    // k 0 and 1 stand for the segment and region pages; the selected row is 1-based, so it is
    // lowered by one to index Rows.
    const int page = k + 1;
    entryTo_[k] = menu->addAction(toNames[k], this, [this, page] {
      InsertEntry(Rows(page)[static_cast<std::size_t>(SelectedRow(page) - 1)], SelectedEntry(page));
      Changed(false);
    });
    entryTo_[k]->setObjectName(QString("popupEntryTo%1").arg(page));
    entryFrom_[k] = menu->addAction(fromNames[k], this, [this, page] {
      DeleteEntry(Rows(page)[static_cast<std::size_t>(SelectedRow(page) - 1)], SelectedEntry(page));
      Changed(false);
    });
    entryFrom_[k]->setObjectName(QString("popupEntryFrom%1").arg(page));
  }
  Refill();
}

std::vector<std::vector<std::string>>& TfrmVerEvev::Rows(int page) {
  return page == FixedNodePage ? grid_.FixedNodeRows : page == SegmentPage ? grid_.SegmentRows : grid_.RegionRows;
}

void TfrmVerEvev::Refill() {
  for (int page = 0; page < 3; ++page) FillPage(page);
}

// Table column c shows cells[c - 1]; column 0 shows the read-only 1-based row number, and cells
// missing from a short row appear empty.
void TfrmVerEvev::FillPage(int page) {
  const std::vector<std::vector<std::string>>& rows = Rows(page);
  QTableWidget* table = Table(page);
  filling_ = true;
  int entries = 0;
  // Entries are the cells after spacing and count; a row of two or fewer cells gives zero or less
  // and leaves entries at 0.
  for (const auto& row : rows) entries = std::max(entries, static_cast<int>(row.size()) - 2);
  // Segment and region pages get one spare entry column beyond the longest row, and at least four.
  // Example: a longest row of 7 cells has 5 entries, so 3 + max(6, 4) = 9 columns, titled up to
  // [6].
  const int columns = page == FixedNodePage ? 3 : 3 + std::max(entries + 1, 4);
  // clear removes header labels along with the items, so the titles are set again below.
  table->clear();
  table->setColumnCount(columns);
  table->setRowCount(static_cast<int>(rows.size()));
  QStringList titles;
  if (page == FixedNodePage) {
    titles << "No"
           << "x-coordinate"
           << "y-coordinate";
  } else {
    titles << "No"
           << "Spacing" << (page == SegmentPage ? "Nodes" : "Segmts");
    for (int k = 1; k <= columns - 3; ++k) titles << QString(" [%1]").arg(k);
  }
  table->setHorizontalHeaderLabels(titles);
  for (int r = 0; r < table->rowCount(); ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1));
    number->setFlags(Qt::ItemIsEnabled);
    table->setItem(r, 0, number);
    const auto& cells = rows[static_cast<std::size_t>(r)];
    for (int c = 1; c < columns; ++c) {
      const std::size_t cell = static_cast<std::size_t>(c - 1);
      table->setItem(r, c, new QTableWidgetItem(cell < cells.size() ? QString::fromStdString(cells[cell]) : QString()));
    }
  }
  table->resizeColumnsToContents();
  CountBox(page)->setValue(table->rowCount());
  filling_ = false;
}

void TfrmVerEvev::CellEdited(int page, int row, int column) {
  // Column 0 is the read-only row number; changes raised while FillPage runs are ignored.
  if (filling_ || column < 1) return;
  auto& rows = Rows(page);
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  auto& cells = rows[static_cast<std::size_t>(row)];
  const std::size_t cell = static_cast<std::size_t>(column - 1);
  // A row shorter than the edited column is padded with empty cells up to it.
  if (cells.size() <= cell) cells.resize(cell + 1);
  cells[cell] = Table(page)->item(row, column)->text().toStdString();
  if (page == FixedNodePage) {
    if (static_cast<std::size_t>(row) < grid_.DuplicateChecked.size())
      grid_.DuplicateChecked[static_cast<std::size_t>(row)] = false;
    grid_.FixedNodesChanged();
  } else {
    grid_.InputChanged();
  }
  // An entry typed into the last column gets a new empty column beside it.
  if (page != FixedNodePage && column == Table(page)->columnCount() - 1) FillPage(page);
  emit inputChanged();
}

// Tells the grid which kind of table changed, then refills all three pages, not only the current
// one, and emits inputChanged.
void TfrmVerEvev::Changed(bool fixedNodes) {
  if (fixedNodes)
    grid_.FixedNodesChanged();
  else
    grid_.InputChanged();
  Refill();
  emit inputChanged();
}

// Grows or shrinks a page's rows to count; new rows start as two empty cells, and for fixed nodes
// DuplicateChecked is kept the same length, with false for new rows.
void TfrmVerEvev::ChangeRowCount(int page, int count) {
  auto& rows = Rows(page);
  rows.resize(static_cast<std::size_t>(count),
              page == FixedNodePage ? std::vector<std::string>{"", ""} : std::vector<std::string>{"", ""});
  if (page == FixedNodePage) grid_.DuplicateChecked.resize(rows.size(), false);
  Changed(page == FixedNodePage);
}

// 1-based; 0 when the table has no current row.
int TfrmVerEvev::SelectedRow(int page) const { return Table(page)->currentRow() + 1; }

int TfrmVerEvev::SelectedEntry(int page) const {
  const int column = Table(page)->currentColumn();
  // Columns 0 to 2 are No, spacing and count and give 0; column 3 is entry 1, column 4 entry 2.
  return column >= 3 ? column - 2 : 0;
}

// Each command is enabled only on the current page: copy on the fixed-node page, paste there too
// when the clipboard holds text, insert below the grid's limit, delete above the page's minimum
// with a row selected.
void TfrmVerEvev::UpdatePopup() {
  const int page = CurrentPage();
  copy_->setEnabled(page == FixedNodePage);
  paste_->setEnabled(page == FixedNodePage && !QApplication::clipboard()->text().isEmpty());
  constexpr int insertLimit[3] = {MaxFixedNodes, TGrid::MaxSegments, TGrid::MaxRegions};
  for (int p = 0; p < 3; ++p) {
    const int rows = static_cast<int>(const_cast<TfrmVerEvev*>(this)->Rows(p).size());
    insert_[p]->setEnabled(p == page && rows < insertLimit[p]);
    delete_[p]->setEnabled(p == page && rows > MinimumRows[p] && SelectedRow(p) >= 1);
  }
  for (int k = 0; k < 2; ++k) {
    const int p = k + 1;
    const int row = SelectedRow(p);
    bool counted = false;
    int count = 0;
    // The count is the selected row's second cell (the Nodes or Segmts column); an empty or
    // non-numeric value leaves counted false.
    if (p == page && row >= 1 && row <= static_cast<int>(Rows(p).size())) {
      const auto& cells = Rows(p)[static_cast<std::size_t>(row - 1)];
      counted = cells.size() > 1 && !cells[1].empty();
      if (counted) count = QString::fromStdString(cells[1]).toInt(&counted);
    }
    const bool entryColumn = p == page && SelectedEntry(p) > 0 && row >= 1;
    const int limit = p == SegmentPage ? TGrid::MaxSegmentNodes : TGrid::MaxRegionSegments;
    // Without a number in the count cell the entry column alone decides.
    entryTo_[k]->setEnabled(entryColumn && (!counted || count < limit));
    // Example for segments: a count of 1 disables removing a node, and a count equal to
    // MaxSegmentNodes disables adding one.
    entryFrom_[k]->setEnabled(entryColumn && (!counted || count > 1));
  }
}

QAction* TfrmVerEvev::PopupCommand(const QString& name) const { return Popup()->findChild<QAction*>(name); }

void TfrmVerEvev::Copy() {
  QString text;
  // Only the first two cells of each row are copied; missing cells become empty text, and each
  // line ends in CR LF.
  for (const auto& row : grid_.FixedNodeRows) {
    text += QString::fromStdString(row.size() > 0 ? row[0] : "") + "\t" +
            QString::fromStdString(row.size() > 1 ? row[1] : "") + "\r\n";
  }
  QApplication::clipboard()->setText(text);
}

void TfrmVerEvev::Paste() {
  const int page = CurrentPage();
  auto& rows = Rows(page);
  // Pasting starts at the current row, or the first row when none is current; each non-blank
  // clipboard line overwrites one row.
  int row = std::max(0, Table(page)->currentRow());
  const QStringList lines = QApplication::clipboard()->text().split(QRegularExpression("\r?\n"));
  for (const QString& line : lines) {
    if (line.trimmed().isEmpty()) continue;
    if (row >= static_cast<int>(rows.size())) {
      // Rows past the end are appended up to the page's MaximumRows; any remaining lines are
      // dropped.
      if (static_cast<int>(rows.size()) >= MaximumRows[page]) break;
      rows.emplace_back();
    }
    std::vector<std::string> cells;
    // Each tab-separated field becomes one trimmed cell, so a row may end up with more or fewer
    // cells than it had.
    for (const QString& cell : line.split('\t')) cells.push_back(cell.trimmed().toStdString());
    rows[static_cast<std::size_t>(row)] = cells;
    if (page == FixedNodePage && static_cast<std::size_t>(row) < grid_.DuplicateChecked.size())
      grid_.DuplicateChecked[static_cast<std::size_t>(row)] = false;
    ++row;
  }
  // Appended fixed-node rows get DuplicateChecked entries of false so both stay the same length.
  if (page == FixedNodePage) grid_.DuplicateChecked.resize(rows.size(), false);
  Changed(page == FixedNodePage);
}

}  // namespace aquarond
