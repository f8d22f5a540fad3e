/*
 * Edits a TPersistentProfile in a three-page dialog: axis scales and the parts drawn, background
 * and axis colours, and which heads are shown and in which colour. The constructor fills every
 * control from the settings and keeps the head colours in a working copy, headColors_, which the
 * palette grid updates as the user picks. Nothing reaches the settings until accept, which first
 * parses the limits of each non-automatic axis and keeps the dialog open on a bad number; Cancel
 * leaves the settings as they were. Only the first HeadColorCount heads get a colour of their own;
 * later heads can only be shown or hidden.
 */
#include "TfrmProfileOptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "TQtCanvas.h"
#include "TQtPrompt.h"
#include "TfrmMapOptions.h"
#include "options/TPersistentProfile.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

// Heads 0 to 2 keep their own colour index; the colour grid is disabled for any later head.
constexpr int HeadColorCount = 3;  ///< heads with a colour setting of their own

// Gives the text the limit fields start with, through FormatGeneral with 10 as its second
// argument.
QString NumberText(double value) { return QString::fromStdString(FormatGeneral(value, 10)); }

/// A list of the palette's colours as swatches, index selected.
QListWidget* PaletteList(const TPalette& palette, int selected, const QString& name, QWidget* parent) {
  // Each entry shows a 32x12 swatch of its colour with its index as text; a selected index that
  // IsPaletteIndex rejects selects entry 0 instead.
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  for (int i = 0; i < PaletteSize; ++i) {
    QPixmap swatch(32, 12);
    swatch.fill(ToQColor(palette[static_cast<std::size_t>(i)]));
    list->addItem(new QListWidgetItem(QIcon(swatch), QString::number(i)));
  }
  list->setCurrentRow(IsPaletteIndex(selected) ? selected : 0);
  return list;
}

}  // namespace

TfrmProfileOptions::TfrmProfileOptions(TPersistentProfile& settings, const TPalette& palette, int aquiferCount,
                                       QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setWindowTitle(QStringLiteral("Profile Options"));
  setObjectName(QStringLiteral("frmProfileOptions"));
  setProperty("helpTopic", HelpTopic);
  // A working copy: colour picks change headColors_ only, and accept copies them into the
  // settings.
  headColors_.assign(settings.HeadColorIndex.begin(), settings.HeadColorIndex.end());
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  layout->addWidget(pages);

  // Scale.
  auto* scale = new QWidget(pages);
  auto* scaleLayout = new QVBoxLayout(scale);
  const char* fieldNames[6] = {"editHorizontalMin", "editHorizontalMax", "editHorizontalInterval",
                               "editVerticalMin",   "editVerticalMax",   "editVerticalInterval"};
  const double values[6] = {settings.HorizontalMin, settings.HorizontalMax, settings.HorizontalInterval,
                            settings.VerticalMin,   settings.VerticalMax,   settings.VerticalInterval};
  // fields_ holds the horizontal min, max and interval at 0 to 2 and the vertical ones at 3 to 5;
  // axis 1 with i 2 gives fields_[5], the vertical interval.
  for (int axis = 0; axis < 2; ++axis) {
    auto* group = new QGroupBox(QStringLiteral("Automatic scale"), scale);
    auto* form = new QFormLayout(group);
    QCheckBox*& automatic = axis == 0 ? autoHorizontal_ : autoVertical_;
    automatic = new QCheckBox(axis == 0 ? QStringLiteral("horizontal") : QStringLiteral("vertical"), group);
    automatic->setObjectName(axis == 0 ? QStringLiteral("checkAutoHorizontal") : QStringLiteral("checkAutoVertical"));
    automatic->setChecked(axis == 0 ? settings.AutoHorizontal : settings.AutoVertical);
    form->addRow(automatic);
    const char* labels[3] = {"min", "max", "interval"};
    for (int i = 0; i < 3; ++i) {
      QLineEdit*& field = fields_[3 * axis + i];
      field = new QLineEdit(NumberText(values[3 * axis + i]), group);
      field->setObjectName(QString::fromLatin1(fieldNames[3 * axis + i]));
      // A field is editable only while its axis is not automatic, both at the start and whenever
      // the check box toggles.
      field->setEnabled(!automatic->isChecked());
      connect(automatic, &QCheckBox::toggled, field, [field](bool on) { field->setEnabled(!on); });
      form->addRow(QString::fromLatin1(labels[i]), field);
    }
    scaleLayout->addWidget(group);
  }
  auto* draw = new QGroupBox(QStringLiteral("Draw"), scale);
  auto* drawLayout = new QVBoxLayout(draw);
  const auto box = [&](QCheckBox*& check, const char* caption, const char* name, bool on) {
    check = new QCheckBox(QString::fromLatin1(caption), draw);
    check->setObjectName(QString::fromLatin1(name));
    check->setChecked(on);
    drawLayout->addWidget(check);
  };
  // The value axis is drawn along the vertical edge, the distance axis along the horizontal one.
  box(valueScale_, "Horizontal scale", "checkValueScale", settings.ValueScale);
  box(distanceScale_, "Vertical scale", "checkDistanceScale", settings.DistanceScale);
  box(layerLabels_, "Label of layers", "checkLayerLabels", settings.LayerLabels);
  box(horizontalGrid_, "Horizontal grid", "checkHorizontalGrid", settings.HorizontalGrid);
  box(verticalGrid_, "Vertical grid", "checkVerticalGrid", settings.VerticalGrid);
  scaleLayout->addWidget(draw);
  pages->addTab(scale, QStringLiteral("Scale"));

  // Colors.
  auto* colors = new QWidget(pages);
  auto* colorsLayout = new QHBoxLayout(colors);
  auto* backgroundGroup = new QGroupBox(QStringLiteral("Background color"), colors);
  (new QVBoxLayout(backgroundGroup))
      ->addWidget(background_ = PaletteList(palette, settings.BackgroundColorIndex, "listBackground", backgroundGroup));
  auto* axesGroup = new QGroupBox(QStringLiteral("Axes color"), colors);
  (new QVBoxLayout(axesGroup))->addWidget(axes_ = PaletteList(palette, settings.AxisColorIndex, "listAxes", axesGroup));
  colorsLayout->addWidget(backgroundGroup);
  colorsLayout->addWidget(axesGroup);
  pages->addTab(colors, QStringLiteral("Colors"));

  // Heads.
  auto* headsPage = new QWidget(pages);
  auto* headsLayout = new QHBoxLayout(headsPage);
  heads_ = new QListWidget(headsPage);
  heads_->setObjectName(QStringLiteral("listHeads"));
  // One row per head from 0 to aquiferCount, capped below HeadBits; three aquifers give Head 0 to
  // Head 3. Each row is checkable and starts checked when the settings show that head.
  for (int head = 0; head <= aquiferCount && head < TPersistentProfile::HeadBits; ++head) {
    auto* item = new QListWidgetItem(QStringLiteral("Head ") + QString::number(head), heads_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(settings.IsHeadShown(head) ? Qt::Checked : Qt::Unchecked);
  }
  headColor_ = new TPaletteGrid(palette, headColors_[0], headsPage);
  headColor_->setObjectName(QStringLiteral("gridHeadColor"));
  headsLayout->addWidget(heads_);
  headsLayout->addWidget(headColor_);
  connect(heads_, &QListWidget::currentRowChanged, this, [this] { ShowHeadColor(); });
  // A colour picked while no head, or a head from HeadColorCount on, is current is not stored.
  connect(headColor_, &TPaletteGrid::selected, this, [this](int index) {
    const int head = heads_->currentRow();
    if (head >= 0 && head < HeadColorCount) headColors_[static_cast<std::size_t>(head)] = index;
  });
  // Set after the connections, so the row change runs ShowHeadColor and enables the grid for head
  // 0.
  heads_->setCurrentRow(0);
  pages->addTab(headsPage, QStringLiteral("color of heads"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("buttonOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  help->setObjectName(QStringLiteral("buttonHelp"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  // OK goes to the overridden accept, which validates before closing; Cancel uses the plain
  // QDialog::reject.
  connect(ok, &QPushButton::clicked, this, &TfrmProfileOptions::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    ShowMessage(prompt_, this, TMessageKind::Information,
                QStringLiteral("The profile shows the heads along the line chosen with \"Select profile\". "
                               "Scale: an automatic axis fits the data; otherwise min, max and the interval "
                               "between ticks are used. Colors: the background and the axes. Color of heads: "
                               "which heads are drawn, and in which colour."));
  });
}

// Keeps the grid in step with the current row: enabled and showing the stored index for heads 0 to
// 2, disabled for later heads or when no row is current.
void TfrmProfileOptions::ShowHeadColor() {
  const int head = heads_->currentRow();
  const bool own = head >= 0 && head < HeadColorCount;
  headColor_->setEnabled(own);
  if (own) headColor_->Select(headColors_[static_cast<std::size_t>(head)]);
}

void TfrmProfileOptions::accept() {
  const char* names[6] = {"horizontal min", "horizontal max", "horizontal interval",
                          "vertical min",   "vertical max",   "vertical interval"};
  double values[6] = {};
  // Every field is parsed before anything is written, so a bad number leaves the settings wholly
  // unchanged.
  for (int i = 0; i < 6; ++i) {
    // A field of an automatic axis is not used, so whatever it holds does no harm.
    const bool used = !(i < 3 ? autoHorizontal_ : autoVertical_)->isChecked();
    // E.g. "abc" in the vertical max while the vertical axis is not automatic gives: The vertical
    // max "abc" is not a number. Focus moves to that field and the dialog stays open.
    if (!ParseDouble(fields_[i]->text().trimmed().toStdString(), values[i]) && used) {
      ShowMessage(
          prompt_, this, TMessageKind::Error,
          QStringLiteral("The %1 \"%2\" is not a number.").arg(QString::fromLatin1(names[i]), fields_[i]->text()));
      fields_[i]->setFocus();
      return;
    }
  }
  settings_.AutoHorizontal = autoHorizontal_->isChecked();
  settings_.AutoVertical = autoVertical_->isChecked();
  // The limits of an automatic axis keep their stored values; only a manual axis takes the parsed
  // ones.
  if (!settings_.AutoHorizontal) {
    settings_.HorizontalMin = values[0];
    settings_.HorizontalMax = values[1];
    settings_.HorizontalInterval = values[2];
  }
  if (!settings_.AutoVertical) {
    settings_.VerticalMin = values[3];
    settings_.VerticalMax = values[4];
    settings_.VerticalInterval = values[5];
  }
  settings_.ValueScale = valueScale_->isChecked();
  settings_.DistanceScale = distanceScale_->isChecked();
  settings_.LayerLabels = layerLabels_->isChecked();
  settings_.HorizontalGrid = horizontalGrid_->isChecked();
  settings_.VerticalGrid = verticalGrid_->isChecked();
  // With no palette entry current, currentRow is -1 and the index falls back to 0.
  settings_.BackgroundColorIndex = std::max(background_->currentRow(), 0);
  settings_.AxisColorIndex = std::max(axes_->currentRow(), 0);
  // Only the listed heads, 0 up to aquiferCount, are passed to SetHeadShown; heads beyond the list
  // are not touched here.
  for (int head = 0; head < heads_->count(); ++head)
    settings_.SetHeadShown(head, heads_->item(head)->checkState() == Qt::Checked);
  // All three head colours are written back, including any left unchanged in the dialog.
  for (int i = 0; i < HeadColorCount; ++i)
    settings_.HeadColorIndex[static_cast<std::size_t>(i)] = headColors_[static_cast<std::size_t>(i)];
  QDialog::accept();
}

}  // namespace aquarond
