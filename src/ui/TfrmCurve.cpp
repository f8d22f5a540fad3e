/*
 * Drives the time-curve window: a loaded time-head file and the chart built on it are shown
 * through tick lists for times, nodes and layers, an options page, and a graph page rendered into
 * an image. Data flows from LoadFile into file_ and chart_, from the widgets into the chart
 * through ReadChoices and ReadOptions, and back to the widgets through FillLists and ShowOptions.
 * Redraw then paints the chart into picture_, which the graph view shows. Zooming, auto scaling
 * and unit changes each update the chart, refresh the fields and redraw, and the public actions
 * that need a chart return early while chart_ is null.
 */
#include "TfrmCurve.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "THelpContext.h"
#include "TQtCanvas.h"
#include "TQtPrompt.h"
#include "charts/THpglPlotter.h"
#include "support/Errors.h"
#include "support/HelpTopics.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

/// The marker of a column that repeats the node of the column before it: a blank, a line, ">"
/// and a blank.
const QString RepeatMarker = QStringLiteral(" \u2500> ");

/// Colours of the colour grid, four rows of four.
constexpr TColor GridColors[] = {
    MakeColor(0, 0, 0),       MakeColor(128, 0, 0),   MakeColor(0, 128, 0),   MakeColor(128, 128, 0),
    MakeColor(0, 0, 128),     MakeColor(128, 0, 128), MakeColor(0, 128, 128), MakeColor(128, 128, 128),
    MakeColor(192, 192, 192), MakeColor(255, 0, 0),   MakeColor(0, 160, 0),   MakeColor(200, 160, 0),
    MakeColor(0, 0, 255),     MakeColor(255, 0, 255), MakeColor(0, 160, 160), MakeColor(255, 255, 255),
};

// Converts a UTF-8 C string, such as the caption constants, into a QString.
QString Caption(const char* text) { return QString::fromUtf8(text); }

// Packs a font's measures for the plotters: a function giving a text's width, and the line height.
TTextMetrics MetricsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  // The metrics object is captured by value, so the width function stays usable after this
  // function returns.
  return {[metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
          metrics.height()};
}

// Gives the text of a scale field; ReadOptions formats stored values the same way to tell an
// untouched field from an edited one.
QString NumberText(double value) { return QString::fromStdString(FormatGeneral(value, 10)); }

}  // namespace

/// The graph page: shows the picture, follows the pointer, drags the zoom rectangle and offers
/// the zoom commands in its popup menu.
class TCurveGraphView : public QWidget {
public:
  // Mouse tracking delivers move events even when no button is pressed, so the pointer coordinates
  // follow the mouse at all times.
  explicit TCurveGraphView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(320, 220);
    setObjectName(QStringLiteral("CurveGraph"));
  }
  // Callbacks set by the owning window; each is checked before use, so an unset one is skipped.
  std::function<QImage()> Picture;
  std::function<void(const QPoint&)> PointerMoved;
  std::function<void(const QRect&)> ZoomIn;
  std::function<void()> ZoomOut;
  std::function<void()> AutoScale;
  std::function<void()> Resized;
  // Stays set after the mouse is released, so a popup menu opened later can still zoom to it; only
  // Zoom in clears it.
  QRect Band;  ///< the rectangle dragged last, graph pixels

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (Picture) painter.drawImage(0, 0, Picture());
  }
  void resizeEvent(QResizeEvent*) override {
    if (Resized) Resized();
  }
  // A left press starts a drag; the rubber band is created on the first press as a child of this
  // widget and is reused afterwards.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    origin_ = event->position().toPoint();
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->setGeometry(QRect(origin_, QSize()));
    band_->show();
    dragging_ = true;
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    if (PointerMoved) PointerMoved(at);
    // normalized() keeps the band valid when the pointer moves up or left of the start point.
    if (dragging_ && band_) band_->setGeometry(QRect(origin_, at).normalized());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A release with another button, or without a drag started here, leaves Band as it was.
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    // The rubber band stays visible after release until Zoom in hides it.
    Band = QRect(origin_, event->position().toPoint()).normalized();
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu menu(this);
    QAction* in = menu.addAction(QStringLiteral("Zoom &in"), this, [this] {
      if (band_) band_->hide();
      if (ZoomIn) ZoomIn(Band);
      Band = QRect();
    });
    // A click without a drag leaves a rectangle at most one pixel wide or high, and for such a
    // rectangle Zoom in is disabled.
    in->setEnabled(Band.width() > 1 && Band.height() > 1);
    menu.addAction(QStringLiteral("Zoom &out"), this, [this] {
      if (ZoomOut) ZoomOut();
    });
    menu.addAction(QStringLiteral("&Auto scale"), this, [this] {
      if (AutoScale) AutoScale();
    });
    // exec blocks until the menu closes, so the menu on the stack lives as long as its actions
    // need it.
    menu.exec(event->globalPos());
  }

private:
  QRubberBand* band_ = nullptr;
  QPoint origin_;
  bool dragging_ = false;
};

// Qt::Window makes this a top-level window even when it has a parent, and the hint keeps it above
// other windows.
TfrmCurve::TfrmCurve(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmCurve"));
  SetHelpContext(this, HelpContext::TimeCurves);
  setWindowTitle(Caption(CaptionStart));
  BuildLayout();
  resize(980, 600);
}

TfrmCurve::~TfrmCurve() = default;

// Builds the command row, the splitter holding the choice lists and the pages, and the status
// line. Every member widget is created here, so every other method relies on this having run
// first.
void TfrmCurve::BuildLayout() {
  auto* layout = new QVBoxLayout(this);

  // The commands and the curve kind.
  auto* commands = new QHBoxLayout;
  auto* open = new QPushButton(QStringLiteral("&Open file"), this);
  open->setObjectName(QStringLiteral("OpenFile"));
  auto* draw = new QPushButton(QStringLiteral("&Draw"), this);
  draw->setObjectName(QStringLiteral("Draw"));
  auto* hpgl = new QPushButton(QStringLiteral("Save as hpgl"), this);
  hpgl->setObjectName(QStringLiteral("SaveHpgl"));
  timeHead_ = new QRadioButton(QStringLiteral("Time - Head"), this);
  timeHead_->setObjectName(QStringLiteral("TimeHead"));
  distanceHead_ = new QRadioButton(QStringLiteral("Distance - Head"), this);
  distanceHead_->setObjectName(QStringLiteral("DistanceHead"));
  timeHead_->setChecked(true);
  timeUnit_ = new QComboBox(this);
  timeUnit_->setObjectName(QStringLiteral("TimeUnit"));
  // Units are added in order, so a combo index equals the unit number used by the chart options.
  for (int unit = 0; unit < TimeUnitCount; ++unit) timeUnit_->addItem(QString::fromStdString(TimeUnitName(unit)));
  timeUnit_->setCurrentIndex(TimeUnitDays);
  for (QWidget* widget : std::initializer_list<QWidget*>{open, draw, hpgl, timeHead_, distanceHead_})
    commands->addWidget(widget);
  commands->addWidget(new QLabel(QStringLiteral("Time unit"), this));
  commands->addWidget(timeUnit_);
  commands->addStretch();
  layout->addLayout(commands);
  connect(open, &QPushButton::clicked, this, [this] { OpenFromDialog(); });
  connect(draw, &QPushButton::clicked, this, [this] { DrawCurves(); });
  connect(hpgl, &QPushButton::clicked, this, [this] { SaveHpglFromDialog(); });
  // activated fires only on a choice by the user, so the setCurrentIndex call inside SetTimeUnit
  // does not call back into it.
  connect(timeUnit_, &QComboBox::activated, this, [this](int unit) { SetTimeUnit(unit); });
  // The profile option only matters for distance-head curves, and the title of tab 0 follows the
  // chosen kind.
  connect(distanceHead_, &QRadioButton::toggled, this, [this](bool on) {
    nodesInProfile_->setEnabled(on);
    pages_->setTabText(0, on ? QStringLiteral("Distance - Head curve") : QStringLiteral("Time-Head curve"));
  });

  auto* splitter = new QSplitter(this);
  layout->addWidget(splitter, 1);

  // The choices: times, nodes, layers with their colours.
  auto* choices = new QWidget(splitter);
  auto* choiceLayout = new QVBoxLayout(choices);
  choiceLayout->setContentsMargins(0, 0, 0, 0);
  // Makes one titled list group in a fixed-width font; with allButtons it adds Select All and
  // Clear All buttons that set the check state of every item.
  const auto list = [&](const QString& title, const QString& name, bool allButtons) {
    auto* group = new QGroupBox(title, choices);
    auto* groupLayout = new QVBoxLayout(group);
    auto* widget = new QListWidget(group);
    widget->setObjectName(name);
    widget->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    groupLayout->addWidget(widget);
    if (allButtons) {
      auto* buttons = new QHBoxLayout;
      auto* all = new QPushButton(QStringLiteral("Select All"), group);
      auto* none = new QPushButton(QStringLiteral("Clear All"), group);
      all->setObjectName(name + QStringLiteral("SelectAll"));
      none->setObjectName(name + QStringLiteral("ClearAll"));
      const auto tickAll = [widget](Qt::CheckState state) {
        for (int i = 0; i < widget->count(); ++i) widget->item(i)->setCheckState(state);
      };
      // The list is the connection's context, so these buttons stop acting if the list is
      // destroyed.
      connect(all, &QPushButton::clicked, widget, [tickAll] { tickAll(Qt::Checked); });
      connect(none, &QPushButton::clicked, widget, [tickAll] { tickAll(Qt::Unchecked); });
      buttons->addWidget(all);
      buttons->addWidget(none);
      groupLayout->addLayout(buttons);
    }
    choiceLayout->addWidget(group, 1);
    return widget;
  };
  timeList_ = list(QStringLiteral("Times"), QStringLiteral("TimeList"), true);
  nodeList_ = list(QStringLiteral("Nodes"), QStringLiteral("NodeList"), true);
  layerList_ = list(QStringLiteral("Layers"), QStringLiteral("LayerList"), false);
  layerList_->setMaximumHeight(70);
  colorGrid_ = new QWidget(choices);
  colorGrid_->setObjectName(QStringLiteral("ColorGrid"));
  auto* grid = new QGridLayout(colorGrid_);
  grid->setSpacing(2);
  grid->setContentsMargins(0, 0, 0, 0);
  // Sixteen checkable swatches are placed in rows of eight: index i goes to row i / 8, column i %
  // 8, so index 9 lands in row 1, column 1. ShowLayerColor finds each button again by its object
  // name Color<i>.
  for (int i = 0; i < static_cast<int>(std::size(GridColors)); ++i) {
    auto* button = new QToolButton(colorGrid_);
    button->setObjectName(QStringLiteral("Color%1").arg(i));
    button->setFixedSize(20, 16);
    button->setCheckable(true);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray }"
                                         "QToolButton:checked { border: 3px solid black }")
                              .arg(ToQColor(GridColors[i]).name()));
    grid->addWidget(button, i / 8, i % 8);
    // A click gives the current layer this swatch's colour.
    connect(button, &QToolButton::clicked, this, [this, i] { ChooseLayerColor(i); });
  }
  choiceLayout->addWidget(colorGrid_);
  // Moving to another layer row re-checks the swatch that matches that layer's colour.
  connect(layerList_, &QListWidget::currentRowChanged, this, [this] { ShowLayerColor(); });

  // The pages: the graph and the options.
  pages_ = new QTabWidget(splitter);
  pages_->setObjectName(QStringLiteral("Pages"));
  graph_ = new TCurveGraphView(pages_);
  // The view pulls the image on each paint instead of keeping its own copy.
  graph_->Picture = [this] { return picture_; };
  graph_->PointerMoved = [this](const QPoint& pixel) { ShowPointer(pixel); };
  graph_->ZoomIn = [this](const QRect& rectangle) { ZoomIn(rectangle); };
  graph_->ZoomOut = [this] { ZoomOut(); };
  graph_->AutoScale = [this] { AutoScale(); };
  // Only a chart already drawn is redrawn on resize, and quietly, so resizing never raises error
  // messages.
  graph_->Resized = [this] {
    if (chart_ && chart_->Drawn()) Redraw(/*quiet=*/true);
  };
  pages_->addTab(graph_, QStringLiteral("Time-Head curve"));
  pages_->addTab(BuildOptionsPage(), QStringLiteral("Options"));
  // The pages side takes all the extra width when the window grows.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 720});

  auto* statusLine = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Status"));
  pointer_ = new QLabel(this);
  pointer_->setObjectName(QStringLiteral("Pointer"));
  statusLine->addWidget(pointer_);
  statusLine->addWidget(status_, 1);
  layout->addLayout(statusLine);
}

// Builds the options page: ten check boxes in two columns, the six scale fields and the two colour
// buttons.
QWidget* TfrmCurve::BuildOptionsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QGridLayout(page);
  const auto box = [&](const QString& text, const QString& name, bool on, int row, int column) {
    auto* check = new QCheckBox(text, page);
    check->setObjectName(name);
    check->setChecked(on);
    layout->addWidget(check, row, column);
    return check;
  };
  logHorizontal_ =
      box(QStringLiteral("Logarithmic time / distance scale"), QStringLiteral("LogHorizontal"), false, 0, 0);
  logHead_ = box(QStringLiteral("Logarithmic head scale"), QStringLiteral("LogHead"), false, 0, 1);
  autoHorizontal_ =
      box(QStringLiteral("Automatic time / distance scale"), QStringLiteral("AutoHorizontal"), true, 1, 0);
  autoHead_ = box(QStringLiteral("Automatic head scale"), QStringLiteral("AutoHead"), true, 1, 1);
  curveLabels_ = box(QStringLiteral("Curve labels"), QStringLiteral("CurveLabels"), true, 2, 0);
  nodesAsLabels_ = box(QStringLiteral("Nodes as labels"), QStringLiteral("NodesAsLabels"), false, 2, 1);
  horizontalGrid_ = box(QStringLiteral("Horizontal grid lines"), QStringLiteral("HorizontalGrid"), false, 3, 0);
  verticalGrid_ = box(QStringLiteral("Vertical grid lines"), QStringLiteral("VerticalGrid"), false, 3, 1);
  nodesInProfile_ = box(QStringLiteral("Nodes in profile"), QStringLiteral("NodesInProfile"), false, 4, 0);
  // This box is enabled only while Distance - Head is chosen, by the toggle handler in
  // BuildLayout.
  nodesInProfile_->setEnabled(false);
  colorPerLayer_ = box(QStringLiteral("One colour per layer"), QStringLiteral("ColorPerLayer"), true, 4, 1);

  const char* names[6] = {"HorizontalMin", "HorizontalMax", "HorizontalInterval", "HeadMin", "HeadMax", "HeadInterval"};
  const char* captions[3] = {"minimum", "maximum", "interval"};
  auto* scales = new QGroupBox(QStringLiteral("Scales (time in the time unit shown)"), page);
  auto* scaleLayout = new QGridLayout(scales);
  scaleLayout->addWidget(new QLabel(QStringLiteral("Time / distance"), scales), 1, 0);
  scaleLayout->addWidget(new QLabel(QStringLiteral("Head"), scales), 2, 0);
  // Field i sits at row 1 + i / 3, column 1 + i % 3, so i = 4 (HeadMax) lands in row 2, column 2;
  // column headings are added only for the first three fields.
  for (int i = 0; i < 6; ++i) {
    if (i < 3) scaleLayout->addWidget(new QLabel(QString::fromUtf8(captions[i]), scales), 0, i + 1);
    scaleFields_[i] = new QLineEdit(QStringLiteral("0"), scales);
    scaleFields_[i]->setObjectName(QString::fromUtf8(names[i]));
    scaleLayout->addWidget(scaleFields_[i], 1 + i / 3, 1 + i % 3);
  }
  layout->addWidget(scales, 5, 0, 1, 2);

  auto* colors = new QHBoxLayout;
  auto* background = new QPushButton(QStringLiteral("Background colour..."), page);
  background->setObjectName(QStringLiteral("BackgroundColor"));
  auto* axes = new QPushButton(QStringLiteral("Axes colour..."), page);
  axes->setObjectName(QStringLiteral("AxesColor"));
  // Changes the loaded chart's background or axes colour directly, and the change shows at the
  // next draw. Nothing happens without a chart, and a cancelled dialog returns an invalid colour,
  // which leaves the value unchanged.
  const auto chooseColor = [this](bool backgroundColor) {
    if (!chart_) return;
    TColor& color = backgroundColor ? chart_->Options.Background : chart_->Options.Axes;
    const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
    if (chosen.isValid()) color = FromQColor(chosen);
  };
  connect(background, &QPushButton::clicked, this, [chooseColor] { chooseColor(true); });
  connect(axes, &QPushButton::clicked, this, [chooseColor] { chooseColor(false); });
  colors->addWidget(background);
  colors->addWidget(axes);
  colors->addStretch();
  layout->addLayout(colors, 6, 0, 1, 2);
  layout->setRowStretch(7, 1);
  return page;
}

// Shows a message through the set prompt, or else through a temporary Qt prompt made for this one
// message.
void TfrmCurve::Tell(TMessageKind kind, const QString& text) {
  if (prompt_ != nullptr) {
    prompt_->Show(kind, text.toStdString());
    return;
  }
  TQtPrompt(this).Show(kind, text.toStdString());
}

// Drops the chart before the file it was built from, then empties the picture and the lists,
// returning the window to its state before any load.
void TfrmCurve::ClearLists() {
  chart_.reset();
  file_.reset();
  picture_ = QImage();
  timeList_->clear();
  nodeList_->clear();
  layerList_->clear();
  graph_->update();
}

// The lists are cleared before asking, so a cancelled dialog also leaves the window empty.
bool TfrmCurve::OpenFromDialog() {
  ClearLists();
  TFileDialogRequest request;
  request.Title = FileTitle;
  request.Filter = FileFilter;
  TQtPrompt dialogs(this);
  // The temporary Qt prompt is used only when no prompt was set.
  TPrompt& prompt = prompt_ != nullptr ? *prompt_ : dialogs;
  const std::optional<std::string> chosen = prompt.ChooseOpenFile(request);
  if (!chosen) return false;
  return LoadFile(QString::fromStdString(*chosen));
}

bool TfrmCurve::LoadFile(const QString& path) {
  // Clearing first means a failed load leaves no earlier file or chart behind.
  ClearLists();
  const QString name = QFileInfo(path).fileName();
  status_->setText(QStringLiteral("loading file ") + name);
  // repaint paints at once, because the read below runs without returning to the event loop.
  status_->repaint();
  try {
    // The progress callback puts the count of times read so far in the status line; it captures
    // name by reference, which stays valid because the callback runs only during this call.
    auto file = std::make_unique<TTimeHeadFile>(ReadTimeHeadFile(path.toStdString(), [this, &name](int times) {
      status_->setText(QStringLiteral("loading file ") + name + QStringLiteral(": %1 times").arg(times));
      status_->repaint();
    }));
    // The file is stored only after the read succeeds, so file_ stays null on an error.
    file_ = std::move(file);
  } catch (const TAquarondError& error) {
    status_->clear();
    Tell(TMessageKind::Error, QString::fromStdString(error.what()));
    return false;
  }
  // The chart is built on file_ only after file_ is set. It takes the unit chosen in the combo
  // before the lists and fields are filled from it.
  chart_ = std::make_unique<TCurveChart>(*file_);
  chart_->Options.TimeUnit = timeUnit_->currentIndex();
  shownUnit_ = chart_->Options.TimeUnit;
  FillLists();
  ShowOptions();
  distanceHead_->setEnabled(!file_->Fluxes);  // a flux file has no node places
  // A flux file forces the Time - Head kind, because Distance - Head was just disabled.
  if (file_->Fluxes) timeHead_->setChecked(true);
  status_->setText(QStringLiteral("%1 times, %2 columns, %3 layers")
                       .arg(file_->TimeCount())
                       .arg(file_->ColumnCount())
                       .arg(file_->LayerCount()));
  setWindowTitle(Caption(CaptionStart) + name);
  return true;
}

// Rebuilds the time list in the chart's time unit. When the list already holds as many items as
// the file has times, as after a unit change, the ticks carry over by position; otherwise every
// time starts ticked.
void TfrmCurve::FillTimeList() {
  const bool refill = timeList_->count() == file_->TimeCount();
  std::vector<bool> ticked(static_cast<std::size_t>(file_->TimeCount()), true);
  if (refill) {
    for (int i = 0; i < timeList_->count(); ++i)
      ticked[static_cast<std::size_t>(i)] = timeList_->item(i)->checkState() == Qt::Checked;
  }
  timeList_->clear();
  for (int t = 1; t <= file_->TimeCount(); ++t) {
    // File times are indexed from 1 and the list from 0, so item t - 1 shows time t.
    auto* item = new QListWidgetItem(QString::asprintf("%1.3g", TimeInUnit(file_->Time(t), chart_->Options.TimeUnit)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked[static_cast<std::size_t>(t - 1)] ? Qt::Checked : Qt::Unchecked);
    timeList_->addItem(item);
  }
}

// Fills all three lists from the file with checkable, ticked items, then selects the first layer
// and shows its colour.
void TfrmCurve::FillLists() {
  // Emptying the time list first makes FillTimeList tick every time anew instead of keeping the
  // ticks of an earlier file.
  timeList_->clear();
  FillTimeList();
  for (int c = 1; c <= file_->ColumnCount(); ++c) {
    const TCurveColumn& column = file_->Column(c);
    // A column whose node number equals the previous column's gets the repeat marker; with numbers
    // 12, 12, 15, only the second line shows it.
    const bool repeated = c > 1 && file_->Column(c - 1).Number == column.Number;
    const QString label = file_->HasLabels() ? QString::fromStdString(column.Label) : QString();
    // The node number is right-aligned in five characters, so in the fixed-width font the markers
    // and labels line up.
    auto* item = new QListWidgetItem(QString::asprintf("%5d :", column.Number) +
                                     (repeated ? RepeatMarker : QStringLiteral(" ")) + label);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    nodeList_->addItem(item);
  }
  for (int l = 1; l <= file_->LayerCount(); ++l) {
    auto* item = new QListWidgetItem(QString::asprintf("layer %2d", file_->LayerNumber(l)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    layerList_->addItem(item);
  }
  // On an empty layer list no row becomes current, and ShowLayerColor then handles row -1.
  layerList_->setCurrentRow(0);
  ShowLayerColor();
}

// Checks the swatch whose colour equals the current layer's colour and unchecks the others, then
// tints each layer item in its layer's colour. Without a chart or a valid current row, a fixed
// fallback colour is compared instead.
void TfrmCurve::ShowLayerColor() {
  const int row = layerList_->currentRow();
  const TColor color = chart_ && row >= 0 && row < static_cast<int>(chart_->Options.LayerColors.size())
                           ? chart_->Options.LayerColors[static_cast<std::size_t>(row)]
                           : TColor{0xFFFFFFFF};
  for (int i = 0; i < static_cast<int>(std::size(GridColors)); ++i) {
    auto* button = colorGrid_->findChild<QToolButton*>(QStringLiteral("Color%1").arg(i));
    // A layer colour that is not in the grid leaves every swatch unchecked.
    button->setChecked(GridColors[i] == color);
  }
  for (int l = 0; l < layerList_->count() && chart_; ++l) {
    layerList_->item(l)->setForeground(ToQColor(chart_->Options.LayerColors[static_cast<std::size_t>(l)]));
  }
}

// Without a chart, or with no valid current row, the click changes nothing.
void TfrmCurve::ChooseLayerColor(int paletteIndex) {
  const int row = layerList_->currentRow();
  if (!chart_ || row < 0 || row >= static_cast<int>(chart_->Options.LayerColors.size())) return;
  chart_->Options.LayerColors[static_cast<std::size_t>(row)] = GridColors[paletteIndex];
  ShowLayerColor();
}

// Copies the list ticks into the chart's time, column and layer flags by position. It needs a
// chart, and it stops at the shorter of each list and its vector.
void TfrmCurve::ReadChoices() {
  const auto read = [](QListWidget* list, std::vector<bool>& ticks) {
    for (int i = 0; i < list->count() && i < static_cast<int>(ticks.size()); ++i) {
      ticks[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
    }
  };
  read(timeList_, chart_->Times);
  read(nodeList_, chart_->Columns);
  read(layerList_, chart_->Layers);
}

// Shows the chart's options in the widgets. For a profile the horizontal fields show the distance
// scale as stored; otherwise they show the time scale converted into the chosen time unit. The
// head fields show their stored values.
void TfrmCurve::ShowOptions() {
  const TCurveOpties& o = chart_->Options;
  timeHead_->setChecked(o.Kind == TCurveKind::TimeHead);
  distanceHead_->setChecked(o.Kind == TCurveKind::DistanceHead);
  logHorizontal_->setChecked(o.LogHorizontal);
  logHead_->setChecked(o.LogHead);
  autoHorizontal_->setChecked(o.AutoHorizontal);
  autoHead_->setChecked(o.AutoHead);
  const bool profile = o.Kind == TCurveKind::DistanceHead;
  const TManualScale& h = profile ? o.DistanceScale : o.TimeScale;
  const auto shown = [&](double v) { return profile ? v : TimeInUnit(v, o.TimeUnit); };
  const double values[6] = {shown(h.Min),    shown(h.Max),    shown(h.Interval),
                            o.HeadScale.Min, o.HeadScale.Max, o.HeadScale.Interval};
  for (int i = 0; i < 6; ++i) scaleFields_[i]->setText(NumberText(values[i]));
}

// Copies the widget states into the chart's options; a scale field that fails to parse counts as
// 0.
void TfrmCurve::ReadOptions() {
  TCurveOpties& o = chart_->Options;
  o.Kind = distanceHead_->isChecked() ? TCurveKind::DistanceHead : TCurveKind::TimeHead;
  o.LogHorizontal = logHorizontal_->isChecked();
  o.LogHead = logHead_->isChecked();
  o.AutoHorizontal = autoHorizontal_->isChecked();
  o.AutoHead = autoHead_->isChecked();
  o.CurveLabels = curveLabels_->isChecked();
  o.NodesAsLabels = nodesAsLabels_->isChecked();
  o.HorizontalGrid = horizontalGrid_->isChecked();
  o.VerticalGrid = verticalGrid_->isChecked();
  o.NodesInProfile = nodesInProfile_->isChecked();
  o.ColorPerLayer = colorPerLayer_->isChecked();
  double values[6] = {};
  for (int i = 0; i < 6; ++i) {
    const std::string text = scaleFields_[i]->text().trimmed().toStdString();
    if (!ParseDouble(text, values[i])) values[i] = 0.0;
  }
  const bool profile = o.Kind == TCurveKind::DistanceHead;
  // Times typed in the shown unit are converted back for storage, while distances are stored as
  // typed.
  const auto stored = [&](double v) { return profile ? v : TimeInDays(v, o.TimeUnit); };
  // A field left as shown keeps the exact value behind it.
  TManualScale& h = profile ? o.DistanceScale : o.TimeScale;
  const double before[3] = {h.Min, h.Max, h.Interval};
  double* targets[3] = {&h.Min, &h.Max, &h.Interval};
  for (int i = 0; i < 3; ++i) {
    const double shownBefore = profile ? before[i] : TimeInUnit(before[i], o.TimeUnit);
    // A field is written back only if its text differs from the text of the stored value. An
    // untouched field showing a rounded time therefore keeps the unrounded value, and reading
    // unchanged fields again does not make the scale drift.
    if (scaleFields_[i]->text() != NumberText(shownBefore)) *targets[i] = stored(values[i]);
  }
  double* headTargets[3] = {&o.HeadScale.Min, &o.HeadScale.Max, &o.HeadScale.Interval};
  for (int i = 0; i < 3; ++i) {
    // Head fields need no unit conversion, so each is compared directly with the text of its
    // stored value.
    if (scaleFields_[3 + i]->text() != NumberText(*headTargets[i])) *headTargets[i] = values[3 + i];
  }
}

// Paints the chart into a new image the size of the graph and shows it. If validation refuses, the
// previous picture stays, and quiet suppresses the message.
bool TfrmCurve::Redraw(bool quiet) {
  if (!chart_) return false;
  const QSize size = graph_->size();
  if (!chart_->Validate().empty()) {
    if (!quiet) Tell(TMessageKind::Error, QString::fromStdString(chart_->Validate()));
    return false;
  }
  // Each side is at least one pixel, so a collapsed graph still gets a non-empty image.
  QImage image(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
  {
    TQtCanvas canvas(image);
    TCanvasGraphPlotter plotter(canvas, MetricsOf(graph_->font()));
    chart_->Draw(plotter, image.width(), image.height());
  }
  picture_ = image;
  graph_->update();
  return true;
}

// Takes the ticks and options from the widgets, switches to the graph page and draws, showing any
// refusal.
bool TfrmCurve::DrawCurves() {
  if (!chart_) return false;
  ReadChoices();
  ReadOptions();
  pages_->setCurrentIndex(0);
  return Redraw(/*quiet=*/false);
}

bool TfrmCurve::ZoomIn(const QRect& rectangle) {
  // The rectangle is passed as its pixel edges; because QRect's right and bottom are inclusive, a
  // rectangle 100 pixels wide starting at x 10 gives 10 and 109.
  if (!chart_ || !chart_->ZoomIn(rectangle.left(), rectangle.top(), rectangle.right(), rectangle.bottom()))
    return false;
  // The fields are refreshed to the scales the chart now holds before the redraw.
  ShowOptions();
  return Redraw(false);
}

bool TfrmCurve::ZoomOut() {
  if (!chart_ || !chart_->ZoomOut()) return false;
  ShowOptions();
  return Redraw(false);
}

void TfrmCurve::AutoScale() {
  if (!chart_) return;
  chart_->AutoScale();
  ShowOptions();
  Redraw(false);
}

// The combo index is set only when it differs, since this can be called from code as well as from
// the combo.
void TfrmCurve::SetTimeUnit(int unit) {
  if (timeUnit_->currentIndex() != unit) timeUnit_->setCurrentIndex(unit);
  if (!chart_) return;
  ReadOptions();  // the scales typed in the old unit
  // The time list keeps its ticks here because its length does not change, and the fields then
  // show the stored scales in the new unit.
  chart_->Options.TimeUnit = unit;
  shownUnit_ = unit;
  FillTimeList();
  ShowOptions();
  // Only a graph that was already drawn is redrawn, and quietly.
  if (chart_->Drawn()) Redraw(/*quiet=*/true);
}

// Returns empty text until a graph is drawn; pixels go through the chart's transform from the last
// draw and are shown with two decimals.
QString TfrmCurve::CoordinatesText(const QPoint& pixel) const {
  if (!chart_ || !chart_->Drawn()) return {};
  const TGraphTransform& t = chart_->Transform();
  return QString::asprintf("x = %-1.2f  y = %-1.2f", t.DataX(pixel.x()), t.DataY(pixel.y()));
}

void TfrmCurve::ShowPointer(const QPoint& pixel) { pointer_->setText(CoordinatesText(pixel)); }

QImage TfrmCurve::Picture() const { return picture_; }

// The save dialog is offered only after a graph has been drawn.
bool TfrmCurve::SaveHpglFromDialog() {
  if (!chart_ || !chart_->Drawn()) return false;
  TFileDialogRequest request;
  request.Title = "Save as hpgl";
  request.Filter = "hp-files (*.hp?;*.hg?)|*.hp?;*.hg?|All files (*.*)|*.*";
  request.DefaultExt = ".hgl";
  TQtPrompt dialogs(this);
  TPrompt& prompt = prompt_ != nullptr ? *prompt_ : dialogs;
  const std::optional<std::string> chosen = prompt.ChooseSaveFile(request);
  if (!chosen) return false;
  return SaveHpgl(QString::fromStdString(*chosen));
}

// Draws the chart again onto an HPGL plotter, at the pixel size of the last picture and with the
// graph's font measures, so the plot follows the screen layout. File errors are shown and give
// false.
bool TfrmCurve::SaveHpgl(const QString& path) {
  if (!chart_ || !chart_->Drawn() || picture_.isNull()) return false;
  try {
    THpglPlotter plotter(MetricsOf(graph_->font()));
    chart_->Draw(plotter, picture_.width(), picture_.height());
    plotter.Save(path.toStdString());
  } catch (const TAquarondError& error) {
    Tell(TMessageKind::Error, QString::fromStdString(error.what()));
    return false;
  }
  return true;
}

// The close is always accepted, and closed() is emitted so the owner can react.
void TfrmCurve::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

}  // namespace aquarond
