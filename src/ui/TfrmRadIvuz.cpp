/*
 * Edits the mesh generator's three string tables (fixed nodes, triangles and quadrangles) in
 * place, one table page each. FillPage copies a table from the mesh into its QTableWidget with
 * filling_ set, so CellEdited ignores the cellChanged signals this causes. CellEdited copies user
 * edits back into the mesh rows. Key presses in cell editors reach eventFilter through the
 * TKeyRules delegate. Accepted keys, edits, inserts, deletes and pastes call FixedNodesChanged,
 * and on the fixed-node page they clear the row's DuplicateChecked flag. Changes to rows go
 * through Changed, which refills all pages and emits inputChanged.
 */
#include "TfrmRadIvuz.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "network/GridTables.h"
#include "network/TMesh.h"

namespace aquarond {

namespace {

// Indexed by page: the fewest rows Delete may leave, the bound given to AddPage, the bound for
// Insert, and the number of data columns besides "No".
constexpr int MinimumRows[3] = {3, 0, 0};
constexpr int MaximumRows[3] = {20000, TMesh::MaxTriangles, TMesh::MaxQuadrangles};
constexpr int InsertLimit[3] = {MaxFixedNodes, TMesh::MaxTriangles, TMesh::MaxQuadrangles};
constexpr int CellColumns[3] = {3, 3, 4};

/// Whether a typed character goes into a cell of page, column (1-based past "No"): digits
/// everywhere; ".", "E" and "e" in the fixed nodes; "-" in their x and y columns only.
bool Accepts(int page, int column, QChar c) {
  if (c.isDigit()) return true;
  if (page != TfrmRadIvuz::FixedNodePage) return false;
  if (c == '.' || c == 'E' || c == 'e') return true;
  // For example, "-" is accepted in column 1 (x) or 2 (y) of the fixed nodes, but not in column 3
  // (spacing) and not on the triangle or quadrangle pages.
  return c == '-' && column <= 2;
}

/// Installs the key rules on every cell editor of a table.
class TKeyRules : public QStyledItemDelegate {
public:
  TKeyRules(QObject* filter, QObject* parent) : QStyledItemDelegate(parent), filter_(filter) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Stored on the editor because eventFilter sees only the editor widget and needs the column
    // for Accepts.
    editor->setProperty("cellColumn", index.column());
    // The filter is the form itself, so TfrmRadIvuz::eventFilter sees every key press in every
    // cell editor.
    editor->installEventFilter(filter_);
    return editor;
  }

private:
  QObject* filter_;
};

}  // namespace

TfrmRadIvuz::TfrmRadIvuz(TMesh& mesh, QWidget* parent) : TfrmGridInvoer(parent), mesh_(mesh) {
  setObjectName("frmRadIvuz");
  setWindowTitle("RadIvuz");
  AddPage("Fixed nodes", MinimumRows[0], MaximumRows[0]);
  AddPage("Triangles", MinimumRows[1], MaximumRows[1]);
  AddPage("Quadrangles", MinimumRows[2], MaximumRows[2]);
  for (int page = 0; page < 3; ++page) {
    // eventFilter reads this property from the editor's parent's parent to tell which page a key
    // belongs to.
    Table(page)->setProperty("inputPage", page);
    Table(page)->setItemDelegate(new TKeyRules(this, Table(page)));
    connect(Table(page), &QTableWidget::cellChanged, this,
            [this, page](int row, int column) { CellEdited(page, row, column); });
  }

  QMenu* menu = Popup();
  copy_ = menu->addAction("Copy", this, &TfrmRadIvuz::Copy);
  copy_->setObjectName("popupCopy");
  paste_ = menu->addAction("Paste", this, &TfrmRadIvuz::Paste);
  paste_->setObjectName("popupPaste");
  menu->addSeparator();
  QMenu* insert = menu->addMenu("&Insert");
  QMenu* remove = menu->addMenu("&Delete");
  static const char* const names[3] = {"&Fixed node", "&Triangle", "&Quadrangle"};
  for (int page = 0; page < 3; ++page) {
    insert_[page] = insert->addAction(names[page], this, [this, page] { InsertRow(page); });
    insert_[page]->setObjectName(QString("popupInsert%1").arg(page));
    delete_[page] = remove->addAction(names[page], this, [this, page] { DeleteRow(page); });
    delete_[page]->setObjectName(QString("popupDelete%1").arg(page));
  }
  setMinimumWidth(PanelWidth);
  Refill();
}

std::vector<std::vector<std::string>>& TfrmRadIvuz::Rows(int page) {
  // Any page other than 0 or 1 maps to the quadrangle rows.
  return page == FixedNodePage ? mesh_.FixedNodeRows : page == TrianglePage ? mesh_.TriangleRows : mesh_.QuadrangleRows;
}

const std::vector<std::vector<std::string>>& TfrmRadIvuz::Rows(int page) const {
  // The const overload reuses the mutable one and returns the same vectors without changing them.
  return const_cast<TfrmRadIvuz*>(this)->Rows(page);
}

void TfrmRadIvuz::Refill() {
  for (int page = 0; page < 3; ++page) FillPage(page);
}

void TfrmRadIvuz::FillPage(int page) {
  const auto& rows = Rows(page);
  QTableWidget* table = Table(page);
  filling_ = true;
  // One column more than the cells, for the read-only "No" column.
  const int columns = CellColumns[page] + 1;
  // The current cell is saved before clear and restored afterwards if its row still exists.
  const int currentRow = table->currentRow();
  const int currentColumn = table->currentColumn();
  table->clear();
  table->setColumnCount(columns);
  table->setRowCount(static_cast<int>(rows.size()));
  QStringList titles{"No"};
  if (page == FixedNodePage) {
    titles << "x-coordinate"
           << "y-coordinate"
           << "spacing";
  } else {
    for (int k = 1; k < columns; ++k) titles << QString("Node %1").arg(k);
  }
  table->setHorizontalHeaderLabels(titles);
  for (int r = 0; r < table->rowCount(); ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1));
    number->setFlags(Qt::ItemIsEnabled);
    table->setItem(r, 0, number);
    const auto& cells = rows[static_cast<std::size_t>(r)];
    for (int c = 1; c < columns; ++c) {
      const std::size_t cell = static_cast<std::size_t>(c - 1);
      // A row shorter than the column count shows empty cells; cells beyond the column count are
      // not shown.
      table->setItem(r, c, new QTableWidgetItem(cell < cells.size() ? QString::fromStdString(cells[cell]) : QString()));
    }
  }
  table->resizeColumnsToContents();
  if (currentRow >= 0 && currentRow < table->rowCount()) table->setCurrentCell(currentRow, currentColumn);
  CountBox(page)->setValue(table->rowCount());
  filling_ = false;
}

bool TfrmRadIvuz::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return TfrmGridInvoer::eventFilter(watched, event);
  auto* editor = qobject_cast<QLineEdit*>(watched);
  // Key presses on anything other than a line editor pass through unfiltered.
  if (!editor) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape ||
      key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
    return false;  // Enter passes; leaving the editor is the table's
  // Page 0 is used when the editor has no grandparent.
  const int page = editor->parentWidget() && editor->parentWidget()->parentWidget()
                       ? editor->parentWidget()->parentWidget()->property("inputPage").toInt()
                       : 0;
  const int column = editor->property("cellColumn").toInt();
  // Besides Backspace, a key is accepted only if its text is exactly one allowed character; keys
  // without text, such as arrows or Delete, are swallowed.
  const bool accepted =
      key->key() == Qt::Key_Backspace || (key->text().size() == 1 && Accepts(page, column, key->text().front()));
  if (!accepted) return true;  // any other key is ignored
  // An accepted key is a change of the input: back to step 0, the row to be checked again.
  const int row = Table(page)->currentRow();
  // DuplicateChecked can be shorter than the table; a row past its end is left alone.
  if (page == FixedNodePage && row >= 0 && static_cast<std::size_t>(row) < mesh_.DuplicateChecked.size())
    mesh_.DuplicateChecked[static_cast<std::size_t>(row)] = false;
  mesh_.FixedNodesChanged();
  return false;
}

void TfrmRadIvuz::CellEdited(int page, int row, int column) {
  // Changes made while FillPage runs, and changes in the "No" column, are not written back.
  if (filling_ || column < 1) return;
  auto& rows = Rows(page);
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  auto& cells = rows[static_cast<std::size_t>(row)];
  const std::size_t cell = static_cast<std::size_t>(column - 1);
  // A short row is grown so that column c maps to cell c - 1, e.g. an edit in column 3 of a
  // two-cell row grows it to three cells.
  if (cells.size() <= cell) cells.resize(cell + 1);
  cells[cell] = Table(page)->item(row, column)->text().toStdString();
  if (page == FixedNodePage && static_cast<std::size_t>(row) < mesh_.DuplicateChecked.size())
    mesh_.DuplicateChecked[static_cast<std::size_t>(row)] = false;
  mesh_.FixedNodesChanged();
  emit inputChanged();
}

void TfrmRadIvuz::Changed() {
  mesh_.FixedNodesChanged();
  Refill();
  emit inputChanged();
}

void TfrmRadIvuz::ChangeRowCount(int page, int count) {
  auto& rows = Rows(page);
  // New rows get CellColumns[page] empty cells; shrinking drops rows from the end.
  rows.resize(static_cast<std::size_t>(count), std::vector<std::string>(static_cast<std::size_t>(CellColumns[page])));
  // Keeps one DuplicateChecked entry per fixed-node row; new rows start unchecked.
  if (page == FixedNodePage) mesh_.DuplicateChecked.resize(rows.size(), false);
  Changed();
}

// The 1-based row of the current cell, or 0 when there is none.
int TfrmRadIvuz::SelectedRow(int page) const { return Table(page)->currentRow() + 1; }

void TfrmRadIvuz::InsertRow(int page) {
  auto& rows = Rows(page);
  // For example, with no current cell SelectedRow is 0 and is clamped to 1, so the new row goes
  // first; the largest allowed value, size + 1, appends.
  const int row = std::clamp(SelectedRow(page), 1, static_cast<int>(rows.size()) + 1);
  if (page == FixedNodePage) {
    rows.insert(rows.begin() + (row - 1), std::vector<std::string>(3));
    // DuplicateChecked is first matched to the old row count, so after the insert it again has one
    // entry per row.
    mesh_.DuplicateChecked.resize(rows.size() - 1, false);
    mesh_.DuplicateChecked.insert(mesh_.DuplicateChecked.begin() + (row - 1), false);
    InsertFixedNodeIntoShapes(mesh_.TriangleRows, row);
    InsertFixedNodeIntoShapes(mesh_.QuadrangleRows, row);
  } else {
    rows.insert(rows.begin() + (row - 1), std::vector<std::string>(static_cast<std::size_t>(CellColumns[page])));
  }
  Changed();
}

void TfrmRadIvuz::DeleteRow(int page) {
  auto& rows = Rows(page);
  const int row = SelectedRow(page);
  // Nothing happens without a current row on that page.
  if (row < 1 || row > static_cast<int>(rows.size())) return;
  rows.erase(rows.begin() + (row - 1));
  if (page == FixedNodePage) {
    if (static_cast<std::size_t>(row) <= mesh_.DuplicateChecked.size())
      mesh_.DuplicateChecked.erase(mesh_.DuplicateChecked.begin() + (row - 1));
    DeleteFixedNodeFromShapes(mesh_.TriangleRows, row);
    DeleteFixedNodeFromShapes(mesh_.QuadrangleRows, row);
  }
  Changed();
}

void TfrmRadIvuz::UpdatePopup() {
  const int page = CurrentPage();
  copy_->setEnabled(page == FixedNodePage);
  paste_->setEnabled(page == FixedNodePage && !QApplication::clipboard()->text().isEmpty());
  for (int p = 0; p < 3; ++p) {
    const int rows = static_cast<int>(Rows(p).size());
    // Insert is offered while a page is below its InsertLimit. Delete needs more than MinimumRows
    // rows and a current row, so this menu never takes the fixed nodes below 3.
    insert_[p]->setEnabled(rows < InsertLimit[p]);
    delete_[p]->setEnabled(rows > MinimumRows[p] && SelectedRow(p) >= 1);
  }
}

QAction* TfrmRadIvuz::PopupCommand(const QString& name) const { return Popup()->findChild<QAction*>(name); }

void TfrmRadIvuz::Copy() {
  QString text;
  for (const auto& row : mesh_.FixedNodeRows) {
    QStringList cells;
    for (std::size_t c = 0; c < 3; ++c) cells << QString::fromStdString(c < row.size() ? row[c] : "");
    // Cells are joined by tabs and rows end in CR LF; a row with fewer than three cells gives
    // empty fields.
    text += cells.join('\t') + "\r\n";
  }
  QApplication::clipboard()->setText(text);
}

void TfrmRadIvuz::Paste() {
  auto& rows = mesh_.FixedNodeRows;
  // Without a current row, pasting starts at the first row.
  int row = std::max(0, Table(FixedNodePage)->currentRow());
  const QStringList lines = QApplication::clipboard()->text().split(QRegularExpression("\r?\n"));
  for (const QString& line : lines) {
    // Blank lines are skipped and do not advance the row.
    if (line.trimmed().isEmpty()) continue;
    if (row >= static_cast<int>(rows.size())) {
      // Pasting stops once the table holds MaxFixedNodes rows; the remaining lines are dropped.
      if (static_cast<int>(rows.size()) >= MaxFixedNodes) break;
      rows.emplace_back();
    }
    std::vector<std::string> cells;
    for (const QString& cell : line.split('\t')) cells.push_back(cell.trimmed().toStdString());
    // The pasted line replaces the whole row, so the row may get fewer or more than three cells.
    rows[static_cast<std::size_t>(row)] = cells;
    if (static_cast<std::size_t>(row) < mesh_.DuplicateChecked.size())
      mesh_.DuplicateChecked[static_cast<std::size_t>(row)] = false;
    ++row;
  }
  // Rows appended by the paste get unchecked DuplicateChecked entries.
  mesh_.DuplicateChecked.resize(rows.size(), false);
  Changed();
}

}  // namespace aquarond
