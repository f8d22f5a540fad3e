/// The set-up and results window of the fit of parameters to observed heads.

#include "TfrmOptimization.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "TDocument.h"
#include "TfrmOptimizeCalculation.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "optimize/OptimizeParameters.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

// Columns of the field-data table.
enum { FieldAquifer, FieldRegister, FieldNonZero, FieldMeanAbs, FieldRms };
// Columns of the parameter table.
enum { ParNumber, ParCode, ParLabel, ParNodes, ParRelative, ParUnits, ParOptimize };
// Columns of the residual table.
enum { ResAquifer, ResSource, ResTarget };

// The seven result-button captions, in the order of the index k that ShowResultTable switches on.
const char* const ResultCaptions[] = {"Model info", "Sum of squares",     "Iterations",  "Parameters",
                                      "Residuals",  "Correlation matrix", "Eigenvectors"};

// Clears only the editable flag, so the cell can still be selected and copied.
QTableWidgetItem* ReadOnly(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

/// "-" and x1 .. xN.
QStringList RegisterChoices(int count) {
  // Index 0 is "-" and index r is "xr", so a combo box's currentIndex equals the register number.
  // FieldRegisterChosen, ReadInput and CopyResiduals rely on this. For example, count 3 gives "-",
  // "x1", "x2", "x3".
  QStringList choices{QStringLiteral("-")};
  for (int r = 1; r <= count; ++r) choices << QStringLiteral("x%1").arg(r);
  return choices;
}

}  // namespace

TfrmOptimization::TfrmOptimization(TDocument& document, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), document_(document) {
  setWindowTitle(QStringLiteral("Parameter Optimization"));
  setObjectName(QStringLiteral("frmOptimization"));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  // The tab order matters: FieldDataTab, ParametersTab, OptimizeTab and ResultsTab are used as
  // indices into this widget, and ShowHelp maps indices 0 to 5 onto HelpTopics.
  tabs_->addTab(BuildFieldDataTab(), QStringLiteral("Field data"));
  tabs_->addTab(BuildParametersTab(), QStringLiteral("Parameters"));
  tabs_->addTab(BuildOptimizeTab(), QStringLiteral("Optimize"));
  tabs_->addTab(BuildResultsTab(), QStringLiteral("Results"));
  tabs_->addTab(BuildSaveResidualsTab(), QStringLiteral("Save residuals"));
  tabs_->addTab(BuildAcceptTab(), QStringLiteral("Accept model"));
  layout->addWidget(tabs_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("close"));
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  buttons->addWidget(close);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  // Close rejects, which goes through done; there, heads of unaccepted results are put back.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &TfrmOptimization::ShowHelp);

  progress_ = new TfrmOptimizeCalculation(this);
  // A change of the model from elsewhere makes pending results stale.
  connect(&document_, &TDocument::dataChanged, this, [this] {
    // writing_ masks the model signals this window causes itself; without it, each of its own
    // writes would mark the pending results stale.
    if (writing_ || !resultsAvailable_) return;
    stale_ = true;
    // Once results are stale they can no longer be accepted, and neither StartOptimization nor
    // done restores heads through the controller.
    accept_->setEnabled(false);
  });
  resize(760, 480);
  // Must run after every Build...Tab call, because it reads and rebuilds the tables and edits
  // those calls create.
  Prepare();
}

TfrmOptimization::~TfrmOptimization() = default;

// --- tabs -------------------------------------------------------------------------------------------

QWidget* TfrmOptimization::BuildFieldDataTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(
      QStringLiteral("Select for each aquifer the row x-number (e.g. x6) of the Xtr-worksheet with available head "
                     "measurements. "),
      page));
  layout->addWidget(new QLabel(QStringLiteral("Only non-zero head values are used with a total of up to 2000."), page));
  layout->addWidget(
      new QLabel(QStringLiteral("Enter \u2018-\u2018 if no data is available for a particular aquifer."), page));
  // Rows are added by Prepare, one per aquifer, and the columns follow the Field... enum.
  fieldTable_ = new QTableWidget(0, 5, page);
  fieldTable_->setObjectName(QStringLiteral("fieldData"));
  fieldTable_->setHorizontalHeaderLabels({QStringLiteral("Aquifer"), QStringLiteral("X-number"),
                                          QStringLiteral("Non-zero"), QStringLiteral("MAbs-error"),
                                          QStringLiteral("RMS-error")});
  fieldTable_->verticalHeader()->hide();
  layout->addWidget(fieldTable_);
  auto* clear = new QPushButton(QStringLiteral("Clear Field Data"), page);
  connect(clear, &QPushButton::clicked, this, &TfrmOptimization::ClearFieldData);
  layout->addWidget(clear, 0, Qt::AlignLeft);
  return page;
}

QWidget* TfrmOptimization::BuildParametersTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Number of parameters to be optimized:"), page));
  parameterCount_ = new QSpinBox(page);
  // The spin box's upper bound limits the parameter table to MaxOptimizeRows rows.
  parameterCount_->setRange(1, MaxOptimizeRows);
  parameterCount_->setObjectName(QStringLiteral("parameterCount"));
  top->addWidget(parameterCount_);
  auto* clear = new QPushButton(QStringLiteral("Clear Parameters"), page);
  top->addWidget(clear);
  top->addStretch(1);
  layout->addLayout(top);
  parameterTable_ = new QTableWidget(0, 7, page);
  parameterTable_->setObjectName(QStringLiteral("parameters"));
  parameterTable_->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Parameter code"),
                                              QStringLiteral("Label or fragment"), QStringLiteral("Number of nodes"),
                                              QStringLiteral("Relative value "), QStringLiteral("Units"),
                                              QStringLiteral("Optimize")});
  parameterTable_->verticalHeader()->hide();
  parameterTable_->horizontalHeader()->setSectionResizeMode(ParLabel, QHeaderView::Stretch);
  layout->addWidget(parameterTable_);
  // A new count adds or drops rows at the end; rows that remain keep their entries.
  connect(parameterCount_, &QSpinBox::valueChanged, this, &TfrmOptimization::SetParameterRows);
  connect(clear, &QPushButton::clicked, this, &TfrmOptimization::ClearParameters);
  connect(parameterTable_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Only an edit of the relative value is reformatted, and only when its text parses and the
    // row's code is valid; otherwise the typed text stays as it is.
    if (item->column() != ParRelative) return;
    bool ok = false;
    const double value = item->text().trimmed().toDouble(&ok);
    const auto code = ParseOptimizeCode(
        static_cast<QComboBox*>(parameterTable_->cellWidget(item->row(), ParCode))->currentText().toStdString(),
        document_.Model());
    if (ok && code) {
      // Blocks itemChanged while rewriting the same item, which would otherwise re-enter this
      // handler.
      const QSignalBlocker block(parameterTable_);
      item->setText(RelativeText(code->Kind, value));
    }
  });
  // Starts with one row, matching the spin box minimum.
  SetParameterRows(1);
  return page;
}

QWidget* TfrmOptimization::BuildOptimizeTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Termination criteria"), page));
  auto* regression = new QGroupBox(QStringLiteral("Non-linear regression:"), page);
  auto* regressionForm = new QFormLayout(regression);
  // These defaults are checked only in ReadInput, as numbers of 0 or more. The minimum-iterations
  // field starts empty and is raised by Prepare.
  relative_ = new QLineEdit(QStringLiteral("0.0001"), regression);
  absolute_ = new QLineEdit(QStringLiteral("0.001"), regression);
  regressionForm->addRow(QStringLiteral("Relative stopping criterion"), relative_);
  regressionForm->addRow(QStringLiteral("Absolute stopping criterion"), absolute_);
  layout->addWidget(regression);
  auto* sor = new QGroupBox(QStringLiteral("SOR iteration:"), page);
  auto* sorForm = new QFormLayout(sor);
  minIterations_ = new QLineEdit(sor);
  maxIterations_ = new QLineEdit(QStringLiteral("5000"), sor);
  improvement_ = new QLineEdit(QStringLiteral("0.00001"), sor);
  relaxation_ = new QLineEdit(QStringLiteral("0"), sor);
  sorForm->addRow(QStringLiteral("Minimum number of iterations"), minIterations_);
  sorForm->addRow(QStringLiteral("Maximum number of iterations"), maxIterations_);
  sorForm->addRow(QStringLiteral("Improvement of heads"), improvement_);
  sorForm->addRow(QStringLiteral("Relaxation factor (0=automatic)"), relaxation_);
  layout->addWidget(sor);
  auto* start = new QPushButton(QStringLiteral("&Start optimization"), page);
  start->setObjectName(QStringLiteral("start"));
  connect(start, &QPushButton::clicked, this, &TfrmOptimization::StartOptimization);
  layout->addWidget(start, 0, Qt::AlignLeft);
  layout->addStretch(1);
  return page;
}

QWidget* TfrmOptimization::BuildResultsTab() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  auto* buttons = new QVBoxLayout;
  // Only "Model info" (k = 0) works before a run; StartOptimization enables the others once
  // results exist.
  for (int k = 0; k < 7; ++k) {
    auto* button = new QPushButton(QString::fromLatin1(ResultCaptions[k]), page);
    button->setEnabled(k == 0);
    connect(button, &QPushButton::clicked, this, [this, k] { ShowResultTable(k); });
    buttons->addWidget(button);
    resultButtons_.push_back(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  resultTable_ = new QTableWidget(0, 2, page);
  resultTable_->setObjectName(QStringLiteral("results"));
  resultTable_->horizontalHeader()->hide();
  resultTable_->verticalHeader()->hide();
  resultTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  resultTable_->setFont(fixed);
  resultTable_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copySelection = new QAction(QStringLiteral("Copy selction"), resultTable_);
  copySelection->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // Ctrl+C acts only while the result table has focus; both actions also form its context menu.
  copySelection->setShortcutContext(Qt::WidgetShortcut);
  auto* copyTable = new QAction(QStringLiteral("Copy table"), resultTable_);
  connect(copySelection, &QAction::triggered, this, [this] { CopyResultCells(true); });
  connect(copyTable, &QAction::triggered, this, [this] { CopyResultCells(false); });
  resultTable_->addAction(copySelection);
  resultTable_->addAction(copyTable);
  layout->addWidget(resultTable_, 1);
  return page;
}

QWidget* TfrmOptimization::BuildSaveResidualsTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(
      QStringLiteral(
          "Select for each aquifer the row x-number (e.g. x12) of the Xtr-worksheet to copy the residuals to. "),
      page));
  layout->addWidget(new QLabel(QStringLiteral("All other nodes will obtain zero values"), page));
  residualTable_ = new QTableWidget(0, 3, page);
  residualTable_->setObjectName(QStringLiteral("residualTargets"));
  residualTable_->setHorizontalHeaderLabels(
      {QStringLiteral("Aquifer"), QStringLiteral("Source"), QStringLiteral("Target")});
  residualTable_->verticalHeader()->hide();
  layout->addWidget(residualTable_);
  auto* copy = new QPushButton(QStringLiteral("Copy residuals"), page);
  copy->setObjectName(QStringLiteral("copyResiduals"));
  connect(copy, &QPushButton::clicked, this, &TfrmOptimization::CopyResiduals);
  layout->addWidget(copy, 0, Qt::AlignLeft);
  return page;
}

QWidget* TfrmOptimization::BuildAcceptTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(
      new QLabel(QStringLiteral("To accept the computed parameters and modify the present model accordingly, "), page));
  layout->addWidget(new QLabel(QStringLiteral("press the button"), page));
  accept_ = new QPushButton(QStringLiteral("Accept results"), page);
  accept_->setObjectName(QStringLiteral("accept"));
  // Enabled only by StartOptimization when a run yields results, and disabled again when they go
  // stale or the window closes.
  accept_->setEnabled(false);
  connect(accept_, &QPushButton::clicked, this, &TfrmOptimization::AcceptResults);
  layout->addWidget(accept_, 0, Qt::AlignLeft);
  layout->addStretch(1);
  return page;
}

// --- lists from the model -----------------------------------------------------------------------

int TfrmOptimization::XtraCount() const { return document_.Model().TopSystem.XtraCount(); }

void TfrmOptimization::Prepare() {
  const TModel& model = document_.Model();
  std::vector<std::string> names;
  model.AllLabelNames(names);
  std::set<std::string> sorted(names.begin(), names.end());
  // The label list starts with AllNodesLabel, followed by the model's label names, sorted and
  // deduplicated through std::set, with empty names dropped.
  labels_ = QStringList{QString::fromLatin1(AllNodesLabel)};
  for (const std::string& name : sorted)
    if (!name.empty()) labels_ << QString::fromStdString(name);
  codes_.clear();
  for (const std::string& code : OptimizeCodeList(model)) codes_ << QString::fromStdString(code);

  // The aquifers that can hold field data, keeping the registers chosen where they still exist.
  const int aquifers = std::min(model.LayerCount(), MaxFieldDataAquifers);
  const QStringList registers = RegisterChoices(XtraCount());
  // Both tables are rebuilt the same way: the text chosen in each row's first register column is
  // saved, then every combo box is replaced by a new one holding the current register list.
  for (QTableWidget* table : {fieldTable_, residualTable_}) {
    std::vector<QString> kept;
    for (int r = 0; r < table->rowCount(); ++r) {
      auto* box =
          static_cast<QComboBox*>(table->cellWidget(r, table == fieldTable_ ? int(FieldRegister) : int(ResSource)));
      kept.push_back(box != nullptr ? box->currentText() : QString());
    }
    table->setRowCount(aquifers);
    for (int r = 0; r < aquifers; ++r) {
      table->setItem(r, 0, ReadOnly(QString::number(r + 1)));
      const std::vector<int> columns =
          table == fieldTable_ ? std::vector<int>{FieldRegister} : std::vector<int>{ResSource, ResTarget};
      for (int column : columns) {
        auto* box = new QComboBox(table);
        box->addItems(registers);
        // A saved choice is restored only if that register still exists, and residual targets
        // always restart at "-". For example, x4 chosen earlier when only 3 registers remain falls
        // back to "-".
        if (column != ResTarget && r < static_cast<int>(kept.size()) && registers.contains(kept[r]))
          box->setCurrentText(kept[r]);
        table->setCellWidget(r, column, box);
        // Connected after setCurrentText, so restoring a choice does not fire the handler;
        // FieldRegisterChosen is called once explicitly below.
        if (table == fieldTable_)
          connect(box, &QComboBox::currentIndexChanged, this, [this, r] { FieldRegisterChosen(r); });
      }
      if (table == fieldTable_) {
        for (int c : {FieldNonZero, FieldMeanAbs, FieldRms}) table->setItem(r, c, ReadOnly(QString()));
        // Rows are done in order, so row r's count is capped by rows 0 to r-1 set in this pass and
        // by whatever counts later rows still hold from before.
        FieldRegisterChosen(r);
      }
    }
  }
  // Code and label choices of the rows entered so far.
  for (int row = 0; row < parameterTable_->rowCount(); ++row) {
    auto* code = static_cast<QComboBox*>(parameterTable_->cellWidget(row, ParCode));
    auto* label = static_cast<QComboBox*>(parameterTable_->cellWidget(row, ParLabel));
    const QString codeText = code->currentText(), labelText = label->currentText();
    // Blocking keeps clearing the boxes from running CodeChosen, which would reset the relative
    // value; the node count is refreshed by the explicit CountNodes call instead.
    const QSignalBlocker blockCode(code), blockLabel(label);
    code->clear();
    code->addItem(QString());
    code->addItems(codes_);
    code->setCurrentText(codes_.contains(codeText) ? codeText : QString());
    label->clear();
    label->addItems(labels_);
    label->setCurrentText(labelText);
    CountNodes(row);
  }
  const int lowest = model.DefaultIterations();
  // Only raises the minimum: a larger value typed earlier stays, and an empty field reads as 0 and
  // is raised.
  if (minIterations_->text().toInt() < lowest) minIterations_->setText(QString::number(lowest));
}

// --- field data ---------------------------------------------------------------------------------

void TfrmOptimization::FieldRegisterChosen(int row) {
  auto* box = static_cast<QComboBox*>(fieldTable_->cellWidget(row, FieldRegister));
  const int reg = box != nullptr ? box->currentIndex() : 0;
  // Register index 0 ("-") means no data: the count is 0 and the cell is left empty.
  int count = reg >= 1 ? document_.Model().TopSystem.CountNonZeroXtra(reg) : 0;
  // The total over the aquifers is at most 2000: this row takes what the others leave.
  int others = 0;
  // Sums the non-zero cells of every other row; empty cells add 0.
  for (int r = 0; r < fieldTable_->rowCount(); ++r)
    if (r != row && fieldTable_->item(r, FieldNonZero) != nullptr)
      others += fieldTable_->item(r, FieldNonZero)->text().toInt();
  // For example, with MaxObservations 2000, other rows holding 1500, and 800 non-zero values in
  // this register, count becomes 500; if the others already exceed the limit, it becomes 0.
  count = std::max(0, std::min(count, MaxObservations - others));
  fieldTable_->item(row, FieldNonZero)->setText(reg >= 1 ? QString::number(count) : QString());
  UpdateFieldErrors(row);
}

void TfrmOptimization::UpdateFieldErrors(int row) {
  auto* box = static_cast<QComboBox*>(fieldTable_->cellWidget(row, FieldRegister));
  const int reg = box != nullptr ? box->currentIndex() : 0;
  const int count = fieldTable_->item(row, FieldNonZero)->text().toInt();
  QString meanAbs, rms;
  // Compares the first count non-zero observations of the register, in the order of model.Nodes,
  // with the head H of Layers[row + 1]; each difference is observed minus computed.
  if (reg >= 1 && count >= 1) {
    const TModel& model = document_.Model();
    double sumAbs = 0.0, sumSquares = 0.0;
    int taken = 0;
    for (const Tnode* node : model.Nodes) {
      // Stopping at count keeps the errors to the observations the capped total admits.
      if (taken >= count) break;
      const double observed = model.TopSystem.GetTop(node->Number, reg, ParamKind::Xtra);
      if (observed == 0.0) continue;
      const double difference = observed - node->Layers[static_cast<std::size_t>(row + 1)].H;
      sumAbs += std::fabs(difference);
      sumSquares += difference * difference;
      ++taken;
    }
    // For example, differences 0.2 and -0.4 give a mean absolute error of 0.3000 and an RMS of
    // sqrt(0.1) = 0.3162.
    meanAbs = QString::fromStdString(FormatFixed(sumAbs / taken, 4));
    rms = QString::fromStdString(FormatFixed(std::sqrt(sumSquares / taken), 4));
  }
  fieldTable_->item(row, FieldMeanAbs)->setText(meanAbs);
  fieldTable_->item(row, FieldRms)->setText(rms);
}

void TfrmOptimization::ClearFieldData() {
  for (int r = 0; r < fieldTable_->rowCount(); ++r)
    if (auto* box = static_cast<QComboBox*>(fieldTable_->cellWidget(r, FieldRegister))) box->setCurrentIndex(0);
}

// --- parameters ---------------------------------------------------------------------------------

void TfrmOptimization::SetParameterRows(int count) {
  // Rows beyond the new count are dropped together with their widgets; only rows added past the
  // old count are built.
  const int old = parameterTable_->rowCount();
  parameterTable_->setRowCount(count);
  for (int row = old; row < count; ++row) MakeParameterRow(row);
  // Keeps the spin box in step when this is called directly, as ClearParameters and
  // BuildParametersTab do, blocking its signal so this slot is not re-entered.
  if (parameterCount_->value() != count) {
    const QSignalBlocker block(parameterCount_);
    parameterCount_->setValue(count);
  }
}

void TfrmOptimization::MakeParameterRow(int row) {
  // Blocks itemChanged while the items are created, so the relative-value handler never sees the
  // empty cell.
  const QSignalBlocker block(parameterTable_);
  parameterTable_->setItem(row, ParNumber, ReadOnly(QString::number(row + 1)));
  auto* code = new QComboBox(parameterTable_);
  code->addItem(QString());
  code->addItems(codes_);
  parameterTable_->setCellWidget(row, ParCode, code);
  auto* label = new QComboBox(parameterTable_);
  // Editable, so text other than the listed names can be typed, which the column caption calls a
  // fragment.
  label->setEditable(true);
  label->addItems(labels_);
  label->setCurrentText(QString());
  parameterTable_->setCellWidget(row, ParLabel, label);
  parameterTable_->setItem(row, ParNodes, ReadOnly(QString()));
  parameterTable_->setItem(row, ParRelative, new QTableWidgetItem(QString()));
  parameterTable_->setItem(row, ParUnits, ReadOnly(QString()));
  auto* optimize = new QTableWidgetItem;
  // Checkable but not editable as text; every new row starts marked for optimization.
  optimize->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
  optimize->setCheckState(Qt::Checked);
  parameterTable_->setItem(row, ParOptimize, optimize);
  // The lambdas capture the row number, which stays correct because rows are only ever added or
  // removed at the end.
  connect(code, &QComboBox::currentTextChanged, this, [this, row] { CodeChosen(row); });
  connect(label, &QComboBox::currentTextChanged, this, [this, row] { CountNodes(row); });
}

QString TfrmOptimization::RelativeText(int kind, double value) const {
  // Kinds shifted by a length get two decimals, except anisotropy direction; all other kinds
  // (percentages, degrees) get none.
  const bool length = TransformOf(kind) == TTransform::Shift && kind != ParamKind::AnisoDirection;
  return QString::fromStdString(FormatFixed(value, length ? 2 : 0));
}

void TfrmOptimization::CodeChosen(int row) {
  const auto* box = static_cast<QComboBox*>(parameterTable_->cellWidget(row, ParCode));
  const auto code = ParseOptimizeCode(box->currentText().toStdString(), document_.Model());
  const QSignalBlocker block(parameterTable_);
  if (!code) {
    parameterTable_->item(row, ParUnits)->setText(QString());
    parameterTable_->item(row, ParRelative)->setText(QString());
  } else {
    // The units follow the same split as RelativeText: percent by default, degrees for anisotropy
    // direction, and the options' length unit for the other shift kinds.
    QString units = QStringLiteral("%");
    if (code->Kind == ParamKind::AnisoDirection)
      units = QStringLiteral("deg");
    else if (TransformOf(code->Kind) == TTransform::Shift)
      units = QString::fromStdString(document_.Options().UnitText());
    parameterTable_->item(row, ParUnits)->setText(units);
    // Choosing a code overwrites any typed relative value with the default for its kind.
    parameterTable_->item(row, ParRelative)->setText(RelativeText(code->Kind, DefaultRelativeValue(code->Kind)));
  }
  CountNodes(row);
}

void TfrmOptimization::CountNodes(int row) {
  const auto* code = static_cast<QComboBox*>(parameterTable_->cellWidget(row, ParCode));
  const auto* label = static_cast<QComboBox*>(parameterTable_->cellWidget(row, ParLabel));
  const auto parsed = ParseOptimizeCode(code->currentText().toStdString(), document_.Model());
  QString count;
  // The count stays empty until the row has both a code that parses and a non-empty label.
  if (parsed && !label->currentText().isEmpty())
    count = QString::number(
        ActingNodes(document_.Model(), parsed->Kind, parsed->Index, label->currentText().toStdString()).size());
  const QSignalBlocker block(parameterTable_);
  parameterTable_->item(row, ParNodes)->setText(count);
}

void TfrmOptimization::ClearParameters() {
  // Dropping every row first makes SetParameterRows rebuild row 0 from scratch, so the first row
  // is cleared too.
  parameterTable_->setRowCount(0);
  SetParameterRows(1);
}

// --- the run ------------------------------------------------------------------------------------

void TfrmOptimization::Message(const QString& text, bool error) {
  // Routes errors and notices through the document's prompt, as error or information messages.
  document_.FileInOut().Prompt().Show(error ? TMessageKind::Error : TMessageKind::Information, text.toStdString());
}

bool TfrmOptimization::ReadInput() {
  const TModel& model = document_.Model();
  bool anyField = false;
  // All MaxFieldDataAquifers slots are written; a slot without a table row gets register 0, which
  // clears any earlier choice.
  for (int r = 0; r < MaxFieldDataAquifers; ++r) {
    const auto* box =
        r < fieldTable_->rowCount() ? static_cast<QComboBox*>(fieldTable_->cellWidget(r, FieldRegister)) : nullptr;
    data_.FieldData[static_cast<std::size_t>(r)].Register = box != nullptr ? box->currentIndex() : 0;
    anyField |= data_.FieldData[static_cast<std::size_t>(r)].Register >= 1;
  }
  // Each failed check switches to the tab holding the offending input before showing its message,
  // and the run does not start.
  if (!anyField) {
    tabs_->setCurrentIndex(FieldDataTab);
    Message(QStringLiteral("Field data must be selected for at least one aquifer"), true);
    return false;
  }
  std::vector<TOptimizeRow> rows;
  for (int row = 0; row < parameterTable_->rowCount(); ++row) {
    TOptimizeRow entry;
    entry.Code = static_cast<QComboBox*>(parameterTable_->cellWidget(row, ParCode))->currentText().toStdString();
    entry.Label = static_cast<QComboBox*>(parameterTable_->cellWidget(row, ParLabel))->currentText().toStdString();
    // At this point data_.FieldData is already updated, while data_.Rows keeps its earlier
    // contents because rows are stored only at the end.
    if (entry.Code.empty() || entry.Label.empty()) {
      tabs_->setCurrentIndex(ParametersTab);
      Message(QStringLiteral("All parameters and labels must be specified"), true);
      return false;
    }
    const auto code = ParseOptimizeCode(entry.Code, model);
    // A code that does not parse gives Kind -1 and Layer 0 rather than an error here.
    entry.Kind = code ? code->Kind : -1;
    entry.Layer = code ? code->Index : 0;
    bool ok = false;
    entry.RelativeValue = parameterTable_->item(row, ParRelative)->text().trimmed().toDouble(&ok);
    if (!ok) {
      tabs_->setCurrentIndex(ParametersTab);
      Message(QStringLiteral("Parameter %1: the relative value is not a number").arg(row + 1), true);
      return false;
    }
    entry.Optimize = parameterTable_->item(row, ParOptimize)->checkState() == Qt::Checked;
    rows.push_back(entry);
  }
  struct TNumberField {
    QLineEdit* edit;
    const char* caption;
    double* target;
  };
  // The iteration counts are read as doubles into these locals and converted only after the range
  // check.
  double minimum = 0.0, maximum = 0.0;
  const TNumberField fields[] = {{relative_, "Relative stopping criterion", &data_.RelativeCriterion},
                                 {absolute_, "Absolute stopping criterion", &data_.AbsoluteCriterion},
                                 {minIterations_, "Minimum number of iterations", &minimum},
                                 {maxIterations_, "Maximum number of iterations", &maximum},
                                 {improvement_, "Improvement of heads", &data_.ImprovementOfHeads},
                                 {relaxation_, "Relaxation factor (0=automatic)", &data_.RelaxationFactor}};
  for (const TNumberField& field : fields) {
    bool ok = false;
    const double value = field.edit->text().trimmed().toDouble(&ok);
    // Every field rejects negatives, including the relaxation factor, where 0 means automatic.
    if (!ok || value < 0.0) {
      tabs_->setCurrentIndex(OptimizeTab);
      Message(QStringLiteral("%1: \"%2\" is not a number of 0 or more").arg(field.caption, field.edit->text()), true);
      return false;
    }
    *field.target = value;
  }
  const int lowest = model.DefaultIterations();
  // For example, with a model default of 50, a minimum of 40 fails, and so does a minimum of 60
  // with a maximum of 55.
  if (minimum < lowest || maximum < minimum) {
    tabs_->setCurrentIndex(OptimizeTab);
    Message(QStringLiteral("Minimum number of iterations: at least %1, and not above the maximum").arg(lowest), true);
    return false;
  }
  // The casts truncate, so 99.7 becomes 99.
  data_.MinIterations = static_cast<int>(minimum);
  data_.MaxIterations = static_cast<int>(maximum);
  // The rows, model file name and aquifer and node counts are stored only after every check has
  // passed.
  data_.Rows = rows;
  data_.ModelFileName = document_.Registry().ModelFile().FileName;
  data_.AquiferCount = model.LayerCount();
  data_.NodeCount = model.NodeCount();
  return true;
}

void TfrmOptimization::StartOptimization() {
  // A click while a run is active is ignored.
  if (progress_->Running()) return;
  if (!ReadInput()) return;
  // Results of an earlier run not accepted: their heads go first, so that the new run keeps the
  // model's own heads to put back.
  if (resultsAvailable_ && !stale_ && controller_) {
    writing_ = true;
    controller_->RestoreHeads();
    writing_ = false;
  }
  resultsAvailable_ = false;
  stale_ = false;
  accept_->setEnabled(false);
  // Every result button except Model info stays disabled until this run yields results.
  for (std::size_t k = 1; k < resultButtons_.size(); ++k) resultButtons_[k]->setEnabled(false);
  data_.ClearResults();
  ShowResultTable(0);

  // A new controller is made for each run, over the live model and data_; assigning it releases
  // the previous one.
  controller_ = std::make_unique<COptimizeController>(document_.Model(), data_);
  progress_->SetLengthUnit(QString::fromStdString(document_.Options().UnitText()));
  progress_->SetAbsoluteCriterion(data_.AbsoluteCriterion);
  QString error;
  // On an error, the function returns with resultsAvailable_ already false, so nothing will be
  // accepted or restored for this run.
  const int status = progress_->Run(*controller_, error);
  if (!error.isEmpty()) {
    Message(error, true);
    return;
  }
  if (status == OptimizeStatus::AssemblyFailed) {
    Message(QString::fromStdString(data_.ErrorMessage), true);
    return;
  }
  const QString text = QString::fromStdString(OptimizeStatusText(status, data_.MaxIterations));
  progress_->ShowStatus(text);
  // A stopped run also leaves fitted heads in the model, so it counts as results to restore; only
  // HasResults fills the tables and enables Accept.
  if (data_.HasResults || status == OptimizeStatus::Stopped) {
    // The model now holds the heads of the final vector.
    writing_ = true;
    document_.FitChangedModel();
    writing_ = false;
    resultsAvailable_ = true;
  }
  if (data_.HasResults) {
    FillResults();
    accept_->setEnabled(true);
    for (QPushButton* button : resultButtons_) button->setEnabled(true);
  }
  ShowResultTable(0);
  tabs_->setCurrentIndex(ResultsTab);
  raise();
}

void TfrmOptimization::FillResults() {
  const QSignalBlocker block(parameterTable_);
  // Only optimized parameters get a new relative value; RowOfParameter maps parameter i back to
  // its table row.
  for (int i = 0; i < data_.OptimizedCount(); ++i) {
    const int row = data_.RowOfParameter[static_cast<std::size_t>(i)];
    const TOptimizeRow& entry = data_.Rows[static_cast<std::size_t>(row)];
    parameterTable_->item(row, ParRelative)->setText(RelativeText(entry.Kind, entry.RelativeValue));
  }
  // Node counts come from data_.Rows for every row that both the table and the data have.
  for (int row = 0; row < parameterTable_->rowCount() && row < static_cast<int>(data_.Rows.size()); ++row)
    parameterTable_->item(row, ParNodes)->setText(QString::number(data_.Rows[static_cast<std::size_t>(row)].NodeCount));
}

void TfrmOptimization::ShowResultTable(int k) {
  shownTable_ = k;
  TTextTable table;
  switch (k) {
    case 0: table = ModelInfoTable(data_); break;
    case 1: table = SumOfSquaresTable(data_); break;
    case 2: table = IterationsTable(data_); break;
    case 3: table = ParametersTable(data_); break;
    case 4: table = ResidualsTable(data_, document_.Model()); break;
    case 5: table = CorrelationTable(data_); break;
    default: table = EigenvectorsTable(data_); break;
  }
  // Before any run, cell [3][1] of the model info table is blanked.
  if (k == 0 && data_.Status == OptimizeStatus::NotRun) table.Rows[3][1].clear();
  std::size_t columns = 1;
  // The column count is the length of the longest row, at least 1, since rows can differ in
  // length.
  for (const auto& row : table.Rows) columns = std::max(columns, row.size());
  resultTable_->clear();
  resultTable_->setRowCount(static_cast<int>(table.Rows.size()));
  resultTable_->setColumnCount(static_cast<int>(columns));
  for (std::size_t r = 0; r < table.Rows.size(); ++r)
    for (std::size_t c = 0; c < table.Rows[r].size(); ++c) {
      const QString text = QString::fromStdString(table.Rows[r][c]);
      auto* item = new QTableWidgetItem(text);
      // Numbers (right-aligned in their fields) to the right, names and captions to the left.
      const bool number = !text.isEmpty() && (text[0] == ' ' || text[0] == '-' || text[0].isDigit());
      item->setTextAlignment(c > 0 && number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
      resultTable_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  resultTable_->resizeColumnsToContents();
}

void TfrmOptimization::CopyResultCells(bool selectionOnly) {
  TTextTable table;
  // With selectionOnly, cells that are unselected or have no item are skipped and rows with
  // nothing selected are left out, so the copied block can be narrower than the table.
  for (int r = 0; r < resultTable_->rowCount(); ++r) {
    std::vector<std::string> cells;
    bool any = false;
    for (int c = 0; c < resultTable_->columnCount(); ++c) {
      const QTableWidgetItem* item = resultTable_->item(r, c);
      if (selectionOnly && (item == nullptr || !item->isSelected())) continue;
      cells.push_back(item != nullptr ? item->text().toStdString() : std::string());
      any = true;
    }
    if (any) table.Rows.push_back(cells);
  }
  QApplication::clipboard()->setText(QString::fromStdString(TableText(table)));
}

// --- residuals, acceptance, closing ---------------------------------------------------------------

void TfrmOptimization::CopyResiduals() {
  TModel& model = document_.Model();
  bool any = false;
  // Stays set for the whole loop, so the model signals of these writes do not mark pending results
  // stale.
  writing_ = true;
  for (int r = 0; r < residualTable_->rowCount(); ++r) {
    const int source = static_cast<QComboBox*>(residualTable_->cellWidget(r, ResSource))->currentIndex();
    const int target = static_cast<QComboBox*>(residualTable_->cellWidget(r, ResTarget))->currentIndex();
    // A row is used only when both source and target lie in 1 to XtraCount; they may be the same
    // register.
    if (source < 1 || target < 1 || source > XtraCount() || target > XtraCount()) continue;
    // Computed minus observed at every node with an observation (all of them, also beyond the
    // number a fit takes), 0 elsewhere.
    std::vector<double> residuals(static_cast<std::size_t>(model.NodeCount()), 0.0);
    for (const Tnode* node : model.Nodes) {
      const double observed = model.TopSystem.GetTop(node->Number, source, ParamKind::Xtra);
      if (observed != 0.0)
        residuals[static_cast<std::size_t>(node->Number - 1)] =
            node->Layers[static_cast<std::size_t>(r + 1)].H - observed;
    }
    // Every node is written, so all earlier values in the target register are replaced.
    for (const Tnode* node : model.Nodes)
      model.TopSystem.SetTop(node->Number, target, residuals[static_cast<std::size_t>(node->Number - 1)],
                             ParamKind::Xtra);
    // For example, source register "wells" in aquifer row 2 gives the name "wells residuals aq 2".
    model.TopSystem.SetXtraName(target, model.TopSystem.XtraName(source) + " residuals aq " + std::to_string(r + 1));
    model.MarkModified(ParamKind::Xtra, target);
    any = true;
  }
  // One refresh after all rows, and only when something was written.
  if (any) document_.FitChangedModel();
  writing_ = false;
  if (!any) Message(QStringLiteral("No target(s) specified"), true);
}

void TfrmOptimization::AcceptResults() {
  // Repeats the conditions under which the button is enabled.
  if (!resultsAvailable_ || stale_ || !data_.HasResults) return;
  if (document_.FileInOut().Prompt().Ask("The model will be modified according to the optimization results",
                                         TButtons::YesNo) != TAnswer::Yes)
    return;
  accepted_ = true;
  // accept goes through done, which applies the results while accepted_ is set.
  accept();
}

void TfrmOptimization::done(int result) {
  // Closing is refused while a run is active; the request is dropped.
  if (progress_->Running()) return;
  writing_ = true;
  if (accepted_) {
    // The fitted parameters are written into the model here.
    AcceptOptimization(document_.Model(), data_);
    // The model holds the fitted values now: the rows start again from them.
    const QSignalBlocker block(parameterTable_);
    for (std::size_t row = 0; row < data_.Rows.size() && static_cast<int>(row) < parameterTable_->rowCount(); ++row) {
      const int kind = data_.Rows[row].Kind;
      if (kind >= 0)
        parameterTable_->item(static_cast<int>(row), ParRelative)
            ->setText(RelativeText(kind, DefaultRelativeValue(kind)));
    }
    document_.FitChangedModel();
  } else if (resultsAvailable_ && !stale_ && controller_) {
    controller_->RestoreHeads();
    document_.FitChangedModel();
  }
  writing_ = false;
  // Field errors are recomputed against the model's heads after the write or restore.
  for (int r = 0; r < fieldTable_->rowCount(); ++r) UpdateFieldErrors(r);
  // Run state is reset, so the next showing starts with no pending results; the table entries and
  // the controller remain.
  accepted_ = false;
  resultsAvailable_ = false;
  stale_ = false;
  accept_->setEnabled(false);
  progress_->hide();
  QDialog::done(result);
}

void TfrmOptimization::ShowHelp() {
  // Clamping to 0 to 5 keeps the index inside the HelpTopics range used here; -1 (no current tab)
  // maps to 0.
  const int tab = std::clamp(tabs_->currentIndex(), 0, 5);
  Message(QStringLiteral("Help topic %1: %2").arg(HelpTopics[tab]).arg(tabs_->tabText(tab)), false);
}

}  // namespace aquarond
