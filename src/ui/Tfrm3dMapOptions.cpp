/*
 * Builds and runs the "3D Viewer Options" dialog over a shared settings value and a working copy
 * of it. Colours, radii, widths and added flowline files are written into both at once. The ticks,
 * background, light flag, flowline mode, well radius and the nine position values wait in the
 * working copy or the widgets until Apply copies them over and passes the positions to OnApply.
 * Each list-page handler finds its list by comparing the page's address with the five page
 * members. A filling_ flag is raised around widget changes made by the code, so their signals are
 * not taken as user edits, and done stores the placement and tab for the next opening.
 */
#include "Tfrm3dMapOptions.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "TColorGrid.h"
#include "files/TPrompt.h"
#include "mapview/TNetwerk.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

namespace {

// Text of the Help button, shown as an information message through the prompt.
const char* const OptionsHelp =
    "3D Viewer Options\n\n"
    "View: the view point, the light and the centre of the picture in model coordinates, whether the light "
    "follows the view point, and the background colour.\n"
    "Geometry, Aquifers, Heads, Extra: tick what the viewer shows; the colour grid colours the selected item.\n"
    "Wells: click the X column to show or hide a well; the label set chooses the text of the last column.\n"
    "Flowlines: flowlines are drawn as pipes of a radius or as lines of a width in points, with spheres at "
    "their time marks. \"Add Flowline\" reads 3-dimensional flowline files.\n"
    "Apply shows the changes and keeps the dialog open; OK shows them and closes it.";

// A plain colour square for icons: a pixmap of width by 12 pixels filled with the colour's red,
// green and blue parts.
QIcon Swatch(TColor color, int width = 16) {
  QPixmap pixmap(width, 12);
  pixmap.fill(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  return QIcon(pixmap);
}

// A double spin box with the given range and number of decimals, owned by parent.
QDoubleSpinBox* Spin(double minimum, double maximum, int decimals, QWidget* parent) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setRange(minimum, maximum);
  spin->setDecimals(decimals);
  return spin;
}

}  // namespace

// working_ starts as a copy of settings, so ticks and view values can change without touching the
// shared value until Apply.
Tfrm3dMapOptions::Tfrm3dMapOptions(Map3dOptionsValue& settings, const TViewPositions& positions, const TModel& model,
                                   TGlobalOptions& options, TNetwerk* map, TPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      working_(settings),
      model_(model),
      options_(options),
      map_(map),
      prompt_(prompt),
      positions_(positions) {
  setWindowTitle("3D Viewer Options");
  setObjectName("frm3dMapOptions");
  // Raised for the whole build so that check states set while filling the lists are not recorded
  // as edits; it is lowered at the end.
  filling_ = true;
  // The changed groups count only what changes in this dialog; Apply hands the set to the
  // settings.
  working_.ChangedGroups = 0;
  // Geometry has no group bit, so ticking geometry items adds nothing to the changed groups.
  geometry_.Group = 0;
  aquifers_.Group = ChangedGroup::Aquifers;
  heads_.Group = ChangedGroup::Heads;
  extra_.Group = ChangedGroup::Extra;
  flowlines_.Group = ChangedGroup::Flowlines;

  tabs_ = new QTabWidget(this);
  tabs_->addTab(ViewPage(), "&View");
  tabs_->addTab(ListPage(geometry_, 2, 8), "Geometry");
  tabs_->addTab(ListPage(aquifers_, 2, 8), "&Aquifers");
  tabs_->addTab(ListPage(heads_, 2, 8), "&Heads");
  tabs_->addTab(ListPage(extra_, 2, 8), "&Extra");
  tabs_->addTab(WellsPage(), "&Wells");
  tabs_->addTab(FlowlinesPage(), "&Flowlines");
  // Three more tabs are added but hidden, so the visible tabs keep indices 0 to 6 and the hidden
  // ones take 7 to 9.
  for (const char* hidden : {"Fixed Heads", "Top Boundary Conditions", "Flow Vectors"})
    tabs_->setTabVisible(tabs_->addTab(new QWidget(tabs_), hidden), false);

  auto* apply = new QPushButton("Apply", this);
  apply->setObjectName("buttonApply");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("buttonOK");
  ok->setDefault(true);
  auto* help = new QPushButton("Help", this);
  connect(apply, &QPushButton::clicked, this, &Tfrm3dMapOptions::Apply);
  // OK applies the values before accepting, so it does what Apply does and then closes.
  connect(ok, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(help, &QPushButton::clicked, this, [this] { prompt_.Show(TMessageKind::Information, OptionsHelp); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {apply, ok, help}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);

  // The lists are filled only after every page exists, because the row handlers and
  // ShowFlowlineItem use the flowline controls.
  for (TListPage* page : {&geometry_, &aquifers_, &heads_, &extra_, &flowlines_}) FillList(*page);
  FillWells();
  // Loads the current flowline's radius and marker size into the spin boxes, or disables them when
  // there are no flowlines.
  ShowFlowlineItem();

  // Where and on the tab where it was last closed during this run.
  const TWindowPlacement& place = options_.Viewer3DOptionsWindow;
  // The remembered rectangle is used only when it has a size and its centre lies on some screen;
  // otherwise the dialog is 550 by 400 pixels at the default place.
  const QRect bounds(place.Left, place.Top, place.Width, place.Height);
  if (place.Width > 0 && place.Height > 0 && QGuiApplication::screenAt(bounds.center()) != nullptr)
    setGeometry(bounds);
  else
    resize(550, 400);
  const int page = options_.Viewer3DOptionsPage;
  // Only the seven visible tabs can be restored; any other remembered index, such as 8 or -1,
  // opens the View tab.
  tabs_->setCurrentIndex(page >= 0 && page < 7 ? page : 0);
  filling_ = false;
}

Tfrm3dMapOptions::~Tfrm3dMapOptions() = default;

// --- pages ---------------------------------------------------------------------------------------------

QWidget* Tfrm3dMapOptions::ViewPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  const char* titles[3] = {"View Point Position", "Light Position", "Centre Point Position"};
  const TVec3* values[3] = {&positions_.ViewPoint, &positions_.Light, &positions_.Centre};
  for (int g = 0; g < 3; ++g) {
    auto* box = new QGroupBox(titles[g], page);
    auto* row = new QHBoxLayout(box);
    const double xyz[3] = {values[g]->X, values[g]->Y, values[g]->Z};
    for (int k = 0; k < 3; ++k) {
      row->addWidget(new QLabel(QString("xyz"[k]) + ":", box));
      QDoubleSpinBox* spin = Spin(-1e9, 1e9, 1, box);
      spin->setObjectName(QStringLiteral("position%1").arg(3 * g + k));
      spin->setValue(xyz[k]);
      row->addWidget(spin, 1);
      // Boxes are stored at 3 * group + axis, the order Apply reads back: the light's z, for
      // example, is at 3 * 1 + 2 = 5.
      position_[static_cast<std::size_t>(3 * g + k)] = spin;
    }
    layout->addWidget(box);
  }
  lightFollows_ = new QCheckBox("Light follows View Point", page);
  // The light flag and background shown here come from the working copy and reach the settings
  // only through Apply.
  lightFollows_->setChecked(working_.LightFollowsViewPoint);
  layout->addWidget(lightFollows_);
  auto* backgroundRow = new QHBoxLayout;
  backgroundRow->addWidget(new QLabel("Background Color: ", page));
  background_ = new TColorGrid(8, 2, page);
  background_->setObjectName("backgroundGrid");
  background_->SetColor(working_.Background);
  backgroundRow->addWidget(background_);
  backgroundRow->addStretch();
  layout->addLayout(backgroundRow);
  layout->addStretch();
  return page;
}

// Picks the list by the page's address; any page other than the first four counts as the flowlines
// page.
int Tfrm3dMapOptions::ItemCount(const TListPage& page) const {
  const ModelOptions3DMap& items = settings_.Items;
  if (&page == &geometry_) return static_cast<int>(items.Geometry.size());
  if (&page == &aquifers_) return static_cast<int>(items.Aquifers.size());
  if (&page == &heads_) return static_cast<int>(items.Heads.size());
  if (&page == &extra_) return static_cast<int>(items.Extra.size());
  return static_cast<int>(items.Flowlines.size());
}

namespace {
// Row must lie in 0 to the list's size minus one; callers check it against ItemCount or loop below
// it.
visibleItem& ItemOf(ModelOptions3DMap& items, int list, int row) {
  const auto r = static_cast<std::size_t>(row);
  switch (list) {
    case 0: return items.Geometry[r];
    case 1: return items.Aquifers[r];
    case 2: return items.Heads[r];
    case 3: return items.Extra[r];
    default: return items.Flowlines[r];
  }
}
}  // namespace

// Shared items carry the colours, which are written at once; working items carry the ticks, which
// wait for Apply.
visibleItem& Tfrm3dMapOptions::SharedItem(const TListPage& page, int row) {
  const int list = &page == &geometry_ ? 0 : &page == &aquifers_ ? 1 : &page == &heads_ ? 2 : &page == &extra_ ? 3 : 4;
  return ItemOf(settings_.Items, list, row);
}

visibleItem& Tfrm3dMapOptions::WorkingItem(const TListPage& page, int row) {
  const int list = &page == &geometry_ ? 0 : &page == &aquifers_ ? 1 : &page == &heads_ ? 2 : &page == &extra_ ? 3 : 4;
  return ItemOf(working_.Items, list, row);
}

QWidget* Tfrm3dMapOptions::ListPage(TListPage& page, int gridColumns, int gridRows) {
  auto* widget = new QWidget(this);
  auto* layout = new QHBoxLayout(widget);
  page.List = new QListWidget(widget);
  page.List->setObjectName("itemList");
  page.Grid = new TColorGrid(gridColumns, gridRows, widget);
  auto* side = new QVBoxLayout;
  side->addWidget(page.Grid);
  // The flowlines page has no Select all and Clear all buttons; FlowlinesPage puts its radius
  // controls in that column instead.
  if (&page != &flowlines_) {
    auto* all = new QPushButton("Select all", widget);
    auto* none = new QPushButton("Clear all", widget);
    // The handlers keep a reference to the page, a member of the dialog, so it lives as long as
    // they do.
    connect(all, &QPushButton::clicked, this, [this, &page] { SetAllTicks(page, true); });
    connect(none, &QPushButton::clicked, this, [this, &page] { SetAllTicks(page, false); });
    side->addWidget(all);
    side->addWidget(none);
  }
  side->addStretch();
  layout->addWidget(page.List, 1);
  layout->addLayout(side);
  // A new current row shows its colour in the grid; on the flowlines page it also loads that
  // item's radius and marker size.
  connect(page.List, &QListWidget::currentRowChanged, this, [this, &page](int row) {
    if (row >= 0 && row < ItemCount(page)) page.Grid->SetColor(SharedItem(page, row).Color);
    if (&page == &flowlines_) ShowFlowlineItem();
  });
  // A user's tick goes to the working copy and marks the page's group as changed; ticks set while
  // filling_ is raised are ignored.
  connect(page.List, &QListWidget::itemChanged, this, [this, &page](QListWidgetItem* item) {
    if (filling_) return;
    const int row = page.List->row(item);
    if (row < 0 || row >= ItemCount(page)) return;
    WorkingItem(page, row).Visible = item->checkState() == Qt::Checked;
    working_.ChangedGroups |= page.Group;
  });
  connect(page.Grid, &TColorGrid::colorChosen, this, [this, &page](TColor color) {
    const int row = page.List->currentRow();
    if (row < 0 || row >= ItemCount(page)) return;
    SharedItem(page, row).Color = color;
    WorkingItem(page, row).Color = color;
    // Setting the icon also emits itemChanged; raising filling_ around it keeps that from being
    // read as a tick, and restoring the earlier state keeps nested calls right.
    const bool was = filling_;
    filling_ = true;
    page.List->item(row)->setIcon(Swatch(color));
    filling_ = was;
  });
  return widget;
}

// Rebuilds a list from the shared names and colours with the ticks of the working copy, then
// selects the first row.
void Tfrm3dMapOptions::FillList(TListPage& page) {
  const bool was = filling_;
  filling_ = true;
  page.List->clear();
  const int count = ItemCount(page);
  for (int row = 0; row < count; ++row) {
    const visibleItem& item = SharedItem(page, row);
    auto* entry = new QListWidgetItem(Swatch(item.Color), QString::fromStdString(item.Name), page.List);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(WorkingItem(page, row).Visible ? Qt::Checked : Qt::Unchecked);
  }
  // An empty page is disabled as a whole, except the flowlines page, whose Add Flowline button
  // must stay usable to fill it.
  page.List->parentWidget()->setEnabled(count > 0 || &page == &flowlines_);
  page.List->setEnabled(count > 0);
  page.Grid->setEnabled(count > 0);
  if (count > 0) {
    // Selecting row 0 fires currentRowChanged, which on the flowlines page loads that item's
    // values.
    page.List->setCurrentRow(0);
    page.Grid->SetColor(SharedItem(page, 0).Color);
  }
  filling_ = was;
}

// Ticks every row on or off in the working copy and the list together; filling_ keeps each check
// state out of the itemChanged handler, and the group bit is set once at the end.
void Tfrm3dMapOptions::SetAllTicks(TListPage& page, bool visible) {
  const int count = ItemCount(page);
  const bool was = filling_;
  filling_ = true;
  for (int row = 0; row < count; ++row) {
    WorkingItem(page, row).Visible = visible;
    page.List->item(row)->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = was;
  working_.ChangedGroups |= page.Group;
}

// Builds the wells table (node, visibility mark, colour swatch, aquifer, label) beside the colour
// grid, tick buttons, label set and well radius.
QWidget* Tfrm3dMapOptions::WellsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  wells_ = new QTableWidget(page);
  wells_->setObjectName("wellTable");
  wells_->setColumnCount(5);
  wells_->setHorizontalHeaderLabels({"Node", "", "", "Aquifer", "Label 1"});
  wells_->verticalHeader()->hide();
  wells_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wells_->setSelectionBehavior(QAbstractItemView::SelectRows);
  wells_->setSelectionMode(QAbstractItemView::SingleSelection);
  const int widths[4] = {40, 20, 30, 40};
  for (int c = 0; c < 4; ++c) wells_->setColumnWidth(c, widths[c]);
  wells_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(wells_, 1);

  auto* side = new QVBoxLayout;
  wellColor_ = new TColorGrid(2, 8, page);
  side->addWidget(wellColor_);
  auto* all = new QPushButton("Select all", page);
  auto* none = new QPushButton("Clear all", page);
  side->addWidget(all);
  side->addWidget(none);
  auto* labelRow = new QHBoxLayout;
  labelRow->addWidget(new QLabel("Label set", page));
  labelSet_ = new QSpinBox(page);
  labelSet_->setObjectName("labelSet");
  // With no label sets the spin box gets the range 1 to 1 and is disabled, and FillWells then
  // leaves every label empty.
  labelSet_->setRange(1, std::max(1, model_.LabelSetCount()));
  labelSet_->setEnabled(model_.LabelSetCount() > 0);
  labelRow->addWidget(labelSet_);
  side->addLayout(labelRow);
  side->addWidget(new QLabel(QString::fromStdString("Radius of well " + options_.UnitBracket() + "]"), page));
  wellRadius_ = Spin(0.001, 1000.0, 3, page);
  wellRadius_->setObjectName("wellRadius");
  wellRadius_->setValue(working_.WellRadius);
  side->addWidget(wellRadius_);
  side->addStretch();
  layout->addLayout(side);

  // Only a click in the mark column toggles a well; the working copy and the cell text change
  // together.
  connect(wells_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column != 1 || row < 0 || row >= static_cast<int>(working_.Items.Wells.size())) return;
    TWellItem& well = working_.Items.Wells[static_cast<std::size_t>(row)];
    well.Visible = !well.Visible;
    wells_->item(row, 1)->setText(well.Visible ? " X" : "");
    working_.ChangedGroups |= ChangedGroup::Wells;
  });
  // Shows the colour of the newly current well in the grid; the signal's column and previous-cell
  // arguments are not used.
  connect(wells_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(settings_.Items.Wells.size()))
      wellColor_->SetColor(settings_.Items.Wells[static_cast<std::size_t>(row)].Color);
  });
  // A chosen colour goes to the current well in both the shared and the working lists, and
  // repaints its swatch cell.
  connect(wellColor_, &TColorGrid::colorChosen, this, [this](TColor color) {
    const int row = wells_->currentRow();
    if (row < 0 || row >= static_cast<int>(settings_.Items.Wells.size())) return;
    settings_.Items.Wells[static_cast<std::size_t>(row)].Color = color;
    working_.Items.Wells[static_cast<std::size_t>(row)].Color = color;
    wells_->item(row, 2)->setBackground(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  });
  // Select all and Clear all set every working well's visibility and rebuild the table from it.
  for (auto [button, visible] : {std::pair{all, true}, std::pair{none, false}}) {
    connect(button, &QPushButton::clicked, this, [this, visible = visible] {
      for (TWellItem& well : working_.Items.Wells) well.Visible = visible;
      FillWells();
      working_.ChangedGroups |= ChangedGroup::Wells;
    });
  }
  // A new label set changes the last column's heading and texts, so the whole table is rebuilt.
  connect(labelSet_, &QSpinBox::valueChanged, this, [this](int) { FillWells(); });
  // With no wells the whole page, table and controls alike, is disabled.
  page->setEnabled(!settings_.Items.Wells.empty());
  return page;
}

// Replaces every row from the working wells; the swatch colour of each row comes from the shared
// wells at the same index.
void Tfrm3dMapOptions::FillWells() {
  const int set = labelSet_->value();
  wells_->setHorizontalHeaderItem(4, new QTableWidgetItem(QStringLiteral("Label %1").arg(set)));
  const auto& wells = working_.Items.Wells;
  wells_->setRowCount(static_cast<int>(wells.size()));
  for (int row = 0; row < static_cast<int>(wells.size()); ++row) {
    const TWellItem& well = wells[static_cast<std::size_t>(row)];
    const Tnode* node = model_.Node(well.Node);
    // The label stays empty when the well's node number finds no node in the model or the model
    // has no label sets.
    const std::string label = node != nullptr && model_.LabelSetCount() > 0 ? model_.LabelText(*node, set) : "";
    wells_->setItem(row, 0, new QTableWidgetItem(QString::number(well.Node)));
    wells_->setItem(row, 1, new QTableWidgetItem(well.Visible ? " X" : ""));
    auto* swatch = new QTableWidgetItem;
    const TColor color = settings_.Items.Wells[static_cast<std::size_t>(row)].Color;
    swatch->setBackground(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    wells_->setItem(row, 2, swatch);
    wells_->setItem(row, 3, new QTableWidgetItem(QString::number(well.Aquifer)));
    wells_->setItem(row, 4, new QTableWidgetItem(QString::fromStdString(label)));
  }
}

// The flowlines tab is a list page with its side column extended: the grid stays first, and the
// radius box, marker label, marker box and Add Flowline button go at positions 1 to 4, before the
// stretch.
QWidget* Tfrm3dMapOptions::FlowlinesPage() {
  QWidget* page = ListPage(flowlines_, 4, 4);
  // The page's layout holds the list at index 0 and the side column at index 1, as ListPage built
  // it.
  auto* side = qobject_cast<QBoxLayout*>(page->layout()->itemAt(1)->layout());
  auto* box = new QGroupBox("Radius of Flowlines", page);
  auto* boxLayout = new QVBoxLayout(box);
  pipes_ = new QRadioButton(QString::fromStdString(options_.UnitText()), box);
  pipes_->setObjectName("flowlinePipes");
  lines_ = new QRadioButton("pt", box);
  lines_->setObjectName("flowlineLines");
  (working_.FlowlineMode == TFlowlineMode::Pipes ? pipes_ : lines_)->setChecked(true);
  flowRadius_ = Spin(0.001, 1000.0, 3, box);
  flowRadius_->setObjectName("flowlineRadius");
  boxLayout->addWidget(pipes_);
  boxLayout->addWidget(lines_);
  boxLayout->addWidget(flowRadius_);
  side->insertWidget(1, box);
  side->insertWidget(2, new QLabel(QString::fromStdString("Radius of Markers " + options_.UnitBracket() + "]"), page));
  markerRadius_ = Spin(0.001, 1000.0, 3, page);
  markerRadius_->setObjectName("markerRadius");
  side->insertWidget(3, markerRadius_);
  addFlowline_ = new QPushButton("Add Flowline", page);
  addFlowline_->setObjectName("buttonAddFlowline");
  // Adding files needs a map to read into and a model with thickness; otherwise the button is
  // disabled.
  addFlowline_->setEnabled(model_.HasThickness() && map_ != nullptr);
  side->insertWidget(4, addFlowline_);

  // toggled fires whenever pipes_ is checked or unchecked, which covers a switch in either
  // direction between the two radio buttons.
  connect(pipes_, &QRadioButton::toggled, this, [this](bool) {
    working_.FlowlineMode = pipes_->isChecked() ? TFlowlineMode::Pipes : TFlowlineMode::Lines;
    ShowFlowlineItem();
  });
  // A changed radius or width goes to every flowline item.
  connect(flowRadius_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    // Ignored while filling_ is raised, so the range and value changes made by ShowFlowlineItem
    // are not spread to the flowlines.
    if (filling_) return;
    // In pipe mode the value is the pipe radius, in line mode the line width, in both the shared
    // and the working lists.
    for (auto* items : {&settings_.Items.Flowlines, &working_.Items.Flowlines})
      for (FlowlineItem& item : *items) (pipes_->isChecked() ? item.PipeRadius : item.LineWidth) = value;
  });
  connect(markerRadius_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (filling_) return;
    for (auto* items : {&settings_.Items.Flowlines, &working_.Items.Flowlines})
      for (FlowlineItem& item : *items) item.MarkerRadius = value;
  });
  connect(addFlowline_, &QPushButton::clicked, this, &Tfrm3dMapOptions::AddFlowlines);
  return page;
}

// Sets the radius box for the mode: pipes use 3 decimals in 0.001 to 1000, lines whole points in 1
// to 5, so a width of 2.6, for example, shows as 3.
void Tfrm3dMapOptions::ShowFlowlineItem() {
  // While the pages are still being built the flowline controls do not exist yet, and the call
  // does nothing.
  if (flowRadius_ == nullptr) return;
  const bool was = filling_;
  // filling_ stays raised across setRange and setDecimals as well, since clamping the value emits
  // valueChanged.
  filling_ = true;
  const bool pipes = pipes_->isChecked();
  flowRadius_->setDecimals(pipes ? 3 : 0);
  flowRadius_->setRange(pipes ? 0.001 : 1.0, pipes ? 1000.0 : 5.0);
  const int row = flowlines_.List->currentRow();
  const auto& items = settings_.Items.Flowlines;
  if (row >= 0 && row < static_cast<int>(items.size())) {
    const FlowlineItem& item = items[static_cast<std::size_t>(row)];
    // Values come from the current row's shared item; with no current row the boxes keep what they
    // had.
    flowRadius_->setValue(pipes ? item.PipeRadius : std::round(item.LineWidth));
    markerRadius_->setValue(item.MarkerRadius);
  }
  flowRadius_->setEnabled(!items.empty());
  markerRadius_->setEnabled(!items.empty());
  filling_ = was;
}

// Reads each chosen flowline file into the shared settings through AddFlowlineFile with the fourth
// colour of the grid palette, and copies each new entry into the working copy.
void Tfrm3dMapOptions::AddFlowlines() {
  QStringList files;
  // A set ChooseFlowlineFiles replaces the open dialog.
  if (ChooseFlowlineFiles) {
    files = ChooseFlowlineFiles();
  } else {
    files = QFileDialog::getOpenFileNames(this, QStringLiteral("Open a Flowline file"), QString(),
                                          QStringLiteral("Flowline files (*.#?"
                                                         "?);;All files (*.*)"));
  }
  const TColor color = TColorGrid::Colors()[3];
  for (const QString& file : files) {
    const std::string message =
        AddFlowlineFile(settings_, *map_, file.toStdString(), color, model_.Width(), model_.Height());
    // A non-empty message means the file was not added: it is shown as an error and the next file
    // is tried.
    if (!message.empty()) {
      prompt_.Show(TMessageKind::Error, message);
      continue;
    }
    // After a successful read the new path and item are the last entries of the shared lists, so
    // copying the back entries keeps the working copy in step.
    working_.FlowPaths.push_back(settings_.FlowPaths.back());
    working_.Items.Flowlines.push_back(settings_.Items.Flowlines.back());
    working_.ChangedGroups |= ChangedGroup::Flowlines;
    // The list is rebuilt after each file and its last row selected, so the newest flowline is
    // current.
    FillList(flowlines_);
    flowlines_.List->setCurrentRow(flowlines_.List->count() - 1);
  }
}

// --- apply, close -------------------------------------------------------------------------------------

void Tfrm3dMapOptions::Apply() {
  // Copies only the visibility, and only over the rows both lists have; colours are already in the
  // settings.
  auto take = [](auto& into, const auto& from) {
    for (std::size_t i = 0; i < into.size() && i < from.size(); ++i) into[i].Visible = from[i].Visible;
  };
  take(settings_.Items.Geometry, working_.Items.Geometry);
  take(settings_.Items.Aquifers, working_.Items.Aquifers);
  take(settings_.Items.Heads, working_.Items.Heads);
  take(settings_.Items.Extra, working_.Items.Extra);
  take(settings_.Items.Wells, working_.Items.Wells);
  take(settings_.Items.Flowlines, working_.Items.Flowlines);
  // The settings get every group changed since the dialog opened, not only since the last Apply,
  // because working_.ChangedGroups is not cleared here.
  settings_.ChangedGroups = working_.ChangedGroups;
  settings_.Background = background_->Color();
  settings_.LightFollowsViewPoint = lightFollows_->isChecked();
  settings_.FlowlineMode = working_.FlowlineMode;
  settings_.WellRadius = wellRadius_->value();
  // Reads the nine boxes in the order ViewPage stored them: view point, light, centre, each as x,
  // y, z.
  auto at = [this](int k) { return position_[static_cast<std::size_t>(k)]->value(); };
  positions_ = {{at(0), at(1), at(2)}, {at(3), at(4), at(5)}, {at(6), at(7), at(8)}};
  // OnApply is optional; when unset, Apply only updates the settings and positions_.
  if (OnApply) OnApply(positions_);
}

// Every way of closing, OK, Esc or the window's close button, passes here, so the placement and
// current tab are stored for the next opening.
void Tfrm3dMapOptions::done(int result) {
  const QRect place = geometry();
  options_.Viewer3DOptionsWindow = {place.x(), place.y(), place.width(), place.height(), TWindowState::Normal};
  options_.Viewer3DOptionsPage = tabs_->currentIndex();
  QDialog::done(result);
}

}  // namespace aquarond
