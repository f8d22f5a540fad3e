/*
 * Edits a copy of the map's settings in three tabs. ReadMapOptions reads the copy once into
 * choice_, and ApplyMapOptions writes it back only when Edit sees OK. The layer list edits choice_
 * directly (order, removal, visibility) and shows it in reverse order through EntryOfRow. The
 * other pages keep their state in widgets, which Choice lays over the copy. The name, legend icon
 * and interval text of each layer are cached in rows_ at construction, keyed by layer pointer, so
 * the list can be rebuilt after every move or delete. TPaletteGrid is a clickable grid of the
 * palette colours used for the three flowline colours.
 */
#include "TfrmMapOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "THelpContext.h"
#include "TMapWidget.h"
#include "TQtCanvas.h"
#include "mapview/TNetwerk.h"
#include "options/TGlobalOptions.h"
#include "support/HelpTopics.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

// The grid has PaletteSize / GridColumns rows, and sizeHint, Cell and the click test all derive
// from these two constants.
constexpr int GridColumns = 2;  // the flowline colour grids: 2 columns by 8 rows
constexpr int CellSize = 14;    // pixels

QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(color));
  return QIcon(pixmap);
}

// Items are labelled 1 .. PaletteSize while the combo index is the 0-based palette index, so item
// "1" is index 0. An index outside the palette selects 0.
QComboBox* PaletteCombo(const TPalette& palette, int selected) {
  auto* combo = new QComboBox;
  for (int i = 0; i < PaletteSize; ++i)
    combo->addItem(Swatch(palette[static_cast<std::size_t>(i)]), QString::number(i + 1));
  combo->setCurrentIndex(IsPaletteIndex(selected) ? selected : 0);
  return combo;
}

// Draws the layer's own legend on a LegendSize square filled with the background colour, then
// doubles it in both directions for the list icon.
QIcon LegendIcon(const TTekening& layer, TColor background) {
  QImage image(LegendSize, LegendSize, QImage::Format_RGB32);
  image.fill(ToQColor(background));
  {
    // The inner block ends the canvas's lifetime before the image is scaled and turned into a
    // pixmap.
    TQtCanvas canvas(image);
    layer.DrawLegend(canvas);
  }
  return QIcon(QPixmap::fromImage(image.scaled(2 * LegendSize, 2 * LegendSize)));
}

}  // namespace

void TfrmMapOptions::Edit(TMapWidget& map) {
  map.StopDrawing();  // a finished drawing releases invalid layers: not while the dialog lists them
  TfrmMapOptions dialog(map.Netwerk(), map.Options(), &map);
  // On Cancel the dialog and its copy are dropped and nothing reaches the map or the options.
  if (dialog.exec() != QDialog::Accepted) return;
  // exec ran a local event loop, so the drawing is stopped again right before Apply changes the
  // layers and colours.
  map.StopDrawing();
  dialog.Apply();
  map.MapOptionsApplied();
}

TfrmMapOptions::TfrmMapOptions(TNetwerk& view, TGlobalOptions& options, QWidget* parent)
    : QDialog(parent), view_(view), options_(options), choice_(ReadMapOptions(view, options)) {
  // Each layer's icon is drawn once against the background colour at opening, so choosing another
  // background on the Colors page does not change the icons. A layer without interval text gets an
  // empty string, which ShowInterval treats as no label.
  for (const TMapOptionsLayer& row : choice_.Layers) {
    const auto interval = row.Layer->IntervalText();
    rows_[row.Layer] = {QString::fromStdString(row.Layer->Name), LegendIcon(*row.Layer, view_.BackgroundColor()),
                        interval ? QString::fromStdString(*interval) : QString()};
  }
  setWindowTitle(tr("Map options"));
  setObjectName("frmMapOptions");
  SetHelpContext(this, HelpContext::MapOptions);
  auto* tabs = new QTabWidget;
  auto* drawingPage = new QWidget;
  auto* snapPage = new QWidget;
  auto* colorPage = new QWidget;
  BuildDrawingPage(drawingPage);
  BuildSnapPage(snapPage);
  BuildColorPage(colorPage);
  tabs->addTab(drawingPage, tr("Drawing mode"));
  tabs->addTab(snapPage, tr("Alter-grid mode"));
  tabs->addTab(colorPage, tr("Colors"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
}

// --- drawing mode page ---------------------------------------------------------------------------

void TfrmMapOptions::BuildDrawingPage(QWidget* page) {
  auto* group = new QGroupBox(tr("Drawing components"));
  layerList_ = new QListWidget;
  layerList_->setObjectName("layerList");
  auto* up = new QPushButton(tr("Move &up"));
  auto* down = new QPushButton(tr("Move &down"));
  auto* remove = new QPushButton(tr("D&elete"));
  // Up is -1 because row 0 is the top of the list; MoveSelected maps both rows to choice entries
  // before swapping.
  connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveSelected(+1); });
  connect(remove, &QPushButton::clicked, this, &TfrmMapOptions::DeleteSelected);
  connect(layerList_, &QListWidget::currentRowChanged, this, &TfrmMapOptions::ShowInterval);
  // Toggling a row's check box sets Visible on its choice entry. FillLayerList blocks signals, so
  // its own setCheckState calls never arrive here.
  connect(layerList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int entry = EntryOfRow(layerList_->row(item));
    if (entry >= 0) choice_.Layers[static_cast<std::size_t>(entry)].Visible = item->checkState() == Qt::Checked;
  });
  intervalLabel_ = new QLabel;
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(up);
  buttons->addWidget(down);
  buttons->addWidget(remove);
  buttons->addStretch();
  buttons->addWidget(intervalLabel_);
  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addWidget(layerList_);
  groupLayout->addLayout(buttons);

  brightness_ = new QSpinBox;
  brightness_->setRange(0, 100);
  brightness_->setValue(choice_.Brightness);
  auto* brightnessLabel = new QLabel(tr("Background image brightness:"));
  // The brightness row is hidden without a picture layer, yet Choice still reads the spin box,
  // which then just returns the value read at opening.
  const bool picture = HasPictureLayer(view_);
  brightness_->setVisible(picture);
  brightnessLabel->setVisible(picture);
  auto* brightnessRow = new QHBoxLayout;
  brightnessRow->addWidget(brightnessLabel);
  brightnessRow->addWidget(brightness_);
  brightnessRow->addStretch();

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addLayout(brightnessRow);
  // Signals are blocked while filling, so ShowInterval does not run here and the interval label
  // stays empty until a row is selected.
  FillLayerList();
}

int TfrmMapOptions::EntryOfRow(int row) const {
  const int count = static_cast<int>(choice_.Layers.size());
  // With 3 layers, row 0 (top) is entry 2, the layer drawn last, and row 2 is entry 0. Row -1 (no
  // selection) or row 3 gives -1, which every caller treats as nothing to do.
  return row >= 0 && row < count ? count - 1 - row : -1;
}

void TfrmMapOptions::FillLayerList() {
  // Without the blocker, clear and addItem would emit currentRowChanged and itemChanged into the
  // handlers while the list is half built.
  const QSignalBlocker blocker(layerList_);
  layerList_->clear();
  // Walking choice_ backwards puts the layer drawn last at the top. rows_.at cannot miss, because
  // entries are only ever swapped or erased from the set rows_ was built from.
  for (auto row = choice_.Layers.rbegin(); row != choice_.Layers.rend(); ++row) {
    const TLayerRow& shown = rows_.at(row->Layer);
    auto* item = new QListWidgetItem(shown.Legend, shown.Name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(row->Visible ? Qt::Checked : Qt::Unchecked);
    layerList_->addItem(item);
  }
}

void TfrmMapOptions::MoveSelected(int delta) {
  const int row = layerList_->currentRow();
  const int target = row + delta;
  const int entry = EntryOfRow(row), other = EntryOfRow(target);
  // Moving the top row up gives target -1, and moving the bottom row down gives target equal to
  // the count. Both map to -1, so the list stays as it is.
  if (entry < 0 || other < 0) return;
  std::swap(choice_.Layers[static_cast<std::size_t>(entry)], choice_.Layers[static_cast<std::size_t>(other)]);
  FillLayerList();
  // Selecting the target row keeps the selection on the moved layer and, with signals no longer
  // blocked, updates the interval label.
  layerList_->setCurrentRow(target);
}

void TfrmMapOptions::DeleteSelected() {
  const int row = layerList_->currentRow();
  const int entry = EntryOfRow(row);
  if (entry < 0) return;
  // The layer's rows_ entry stays, but it is never looked up again because no choice entry refers
  // to it.
  choice_.Layers.erase(choice_.Layers.begin() + entry);
  FillLayerList();
  // Keeps the same row selected, or the new last row when the bottom one was removed. Once the
  // list is empty this passes -1 and no row is current.
  layerList_->setCurrentRow(std::min(row, layerList_->count() - 1));
}

void TfrmMapOptions::ShowInterval() {
  const int entry = EntryOfRow(layerList_->currentRow());
  // No current row, or a layer without an interval, leaves the label blank rather than showing an
  // empty "Interval :".
  const QString interval =
      entry >= 0 ? rows_.at(choice_.Layers[static_cast<std::size_t>(entry)].Layer).Interval : QString();
  intervalLabel_->setText(interval.isEmpty() ? QString() : tr("Interval :") + " " + interval);
}

// --- alter-grid page -------------------------------------------------------------------------------

void TfrmMapOptions::BuildSnapPage(QWidget* page) {
  snap_ = new QCheckBox(tr("Use snap to relocate individual nodes"));
  snap_->setObjectName("snap");
  snap_->setChecked(choice_.Snap);
  auto* group = new QGroupBox(tr("Specify rounding-off values"));
  snapX_ = new QLineEdit(QString::fromStdString(FormatGeneral(choice_.SnapX, 6)));
  snapY_ = new QLineEdit(QString::fromStdString(FormatGeneral(choice_.SnapY, 6)));
  auto* form = new QFormLayout(group);
  form->addRow(tr("X-coordinate"), snapX_);
  form->addRow(tr("Y-coordinate"), snapY_);
  // The rounding-off group follows the check box at opening and on every toggle. Choice reads the
  // X and Y edits even while they are disabled.
  const auto enable = [this, group](bool on) { group->setEnabled(on); };
  enable(choice_.Snap);
  connect(snap_, &QCheckBox::toggled, this, enable);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(snap_);
  layout->addWidget(group);
  layout->addStretch();
}

// --- colour page -----------------------------------------------------------------------------------

void TfrmMapOptions::BuildColorPage(QWidget* page) {
  // The combos take their swatches from this palette now, and each grid keeps its own copy of it.
  const TPalette& palette = options_.Colors;
  background_ = PaletteCombo(palette, choice_.BackgroundIndex);
  drawing_ = PaletteCombo(palette, choice_.DrawingIndex);
  marking_ = PaletteCombo(palette, choice_.MarkingIndex);
  negative_ = PaletteCombo(palette, choice_.NegativeIndex);
  background_->setObjectName("backgroundColor");
  drawing_->setObjectName("drawingColor");
  marking_->setObjectName("markingColor");
  negative_->setObjectName("negativeColor");
  auto* form = new QFormLayout;
  form->addRow(tr("Background color"), background_);
  form->addRow(tr("Drawing color"), drawing_);
  form->addRow(tr("Marking color"), marking_);
  form->addRow(tr("Color of circles (- values)"), negative_);
  auto* grids = new QHBoxLayout;
  // One grid per flowline layer, labelled 0, 1 and 2. Choice reads each grid's Selected() when it
  // is asked, so clicks need no handler here.
  for (int layer = 0; layer < 3; ++layer) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QString::number(layer)));
    flowLine_[layer] = new TPaletteGrid(palette, choice_.FlowLineIndex[static_cast<std::size_t>(layer)]);
    column->addWidget(flowLine_[layer]);
    grids->addLayout(column);
  }
  grids->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(new QLabel(tr("Color of flowline per layer:")));
  layout->addLayout(grids);
  layout->addStretch();
}

// --- result ----------------------------------------------------------------------------------------

TMapOptionsChoice TfrmMapOptions::Choice() const {
  // Starting from choice_ carries over the layer order, deletions and visibility from the list;
  // the widgets then overwrite every other field.
  TMapOptionsChoice choice = choice_;
  choice.Brightness = brightness_->value();
  choice.Snap = snap_->isChecked();
  double value = 0.0;
  // A snap text that does not parse is not reported: the value read at opening stays in the
  // result. Each assignment is guarded by its own parse, so reusing value is harmless.
  if (ParseDouble(snapX_->text().trimmed().toStdString(), value)) choice.SnapX = value;
  if (ParseDouble(snapY_->text().trimmed().toStdString(), value)) choice.SnapY = value;
  choice.BackgroundIndex = background_->currentIndex();
  choice.DrawingIndex = drawing_->currentIndex();
  choice.MarkingIndex = marking_->currentIndex();
  choice.NegativeIndex = negative_->currentIndex();
  for (int layer = 0; layer < 3; ++layer)
    choice.FlowLineIndex[static_cast<std::size_t>(layer)] = flowLine_[layer]->Selected();
  return choice;
}

// Choice is built at call time from the widgets, which Edit keeps alive after exec returns, so the
// user's last state is what gets applied.
void TfrmMapOptions::Apply() { ApplyMapOptions(view_, options_, Choice()); }

// --- palette grid ----------------------------------------------------------------------------------

TPaletteGrid::TPaletteGrid(const TPalette& palette, int selected, QWidget* parent)
    : QWidget(parent), palette_(palette), selected_(IsPaletteIndex(selected) ? selected : 0) {
  // The fixed size comes from sizeHint. With 2 columns of 14-pixel cells that is 29 pixels wide;
  // the extra pixel holds the right and bottom frame lines.
  setFixedSize(sizeHint());
}

QSize TPaletteGrid::sizeHint() const {
  return {GridColumns * CellSize + 1, (PaletteSize / GridColumns) * CellSize + 1};
}

void TPaletteGrid::Select(int index) {
  // An index outside the palette is ignored, so selected_ always stays a valid palette index.
  if (!IsPaletteIndex(index)) return;
  selected_ = index;
  update();
}

QRect TPaletteGrid::Cell(int index) const {
  // Cells fill row by row: index 5 is column 1, row 2, so its cell starts at x 14, y 28.
  return {(index % GridColumns) * CellSize, (index / GridColumns) * CellSize, CellSize, CellSize};
}

void TPaletteGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int i = 0; i < PaletteSize; ++i) {
    painter.fillRect(Cell(i), ToQColor(palette_[static_cast<std::size_t>(i)]));
    // The selected cell gets a 2-pixel red frame and every other cell a 1-pixel gray one.
    painter.setPen(i == selected_ ? QPen(Qt::red, 2) : QPen(Qt::gray, 1));
    // A 1-pixel rectangle is drawn one pixel wider and taller than its rect, so shrinking by one
    // keeps the frame inside the cell's 14 pixels.
    painter.drawRect(Cell(i).adjusted(0, 0, -1, -1));
  }
}

void TPaletteGrid::mousePressEvent(QMouseEvent* event) {
  // A press on the last pixel column or row, or outside the cells, matches no cell and selects
  // nothing. Select runs before the signal, so receivers already see the new Selected().
  const QPoint point = event->position().toPoint();
  for (int i = 0; i < PaletteSize; ++i) {
    if (Cell(i).contains(point)) {
      Select(i);
      emit selected(i);
      return;
    }
  }
}

}  // namespace aquarond
