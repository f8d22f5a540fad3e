#pragma once
/// The view of one data table: rows of 20 pixels, the fixed columns at their widths, the value
/// column taking the rest, an in-place editor over the selected cell.

#include <QTableView>

class QLineEdit;

namespace aquarond {

class TFemGridModel;
class TFemDataGrid;

/// Shows a TFemGridModel (not owned). The keys the main window moves with (arrows, Page Up and
/// Down, Enter, Escape and the rest) go on to the window; Ctrl+C and Ctrl+V stay here and are
/// reported as copyRequested and pasteRequested. A click reports its row.
class TDataGridView : public QTableView {
  Q_OBJECT
public:
  TDataGridView(TFemGridModel& model, QWidget* parent = nullptr);

  TFemDataGrid& Grid();
  /// Lays out the columns for the grid and shows its selected cell (after a rebuild or a move);
  /// with selectCell the view's selection becomes that cell too (not after a click, whose drag
  /// may still select a block).
  void ShowSelection(bool selectCell = true);

  /// Opens the in-place editor over the grid's selected cell with its whole text selected.
  void OpenEditor();
  /// Closes the editor (its text is dropped).
  void CloseEditor();
  /// True while the editor is open.
  bool IsEditing() const;
  /// The editor's text ("" while it is closed).
  QString EditorText() const;
  /// The in-place editor (for tests; exists while the view does).
  QLineEdit* Editor() const { return editor_; }

signals:
  /// The user clicked a row.
  void rowClicked(int row);
  /// Ctrl+C while this table has the focus.
  void copyRequested();
  /// Ctrl+V while this table has the focus.
  void pasteRequested();
  /// The view's width changed (the grid's Width was updated).
  void widthChanged();

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
  TFemGridModel& model_;
  QLineEdit* editor_ = nullptr;
};

}  // namespace aquarond
