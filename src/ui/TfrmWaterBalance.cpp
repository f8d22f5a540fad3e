/*
 * Computes the water balance of a chosen node set and shows it in a stay-on-top tool window.
 * ShowBalance flags the nodes, calls Compute, turns the result into a TBalanceReport and lets
 * FillTable display it; save, copy and print work from that report or from the window's picture.
 * While Compute runs, the window is the application's event filter and swallows user input
 * everywhere except in modal dialogs opened meanwhile, and the balance's callback processes events
 * and returns the stop flag. The flags computing_, stopRequested_ and hasResult_ keep a second
 * computation from starting and exports from running without a result.
 */
#include "TfrmWaterBalance.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "THelpContext.h"
#include "TQtPrompt.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"
#include "support/HelpTopics.h"

namespace aquarond {

namespace {

/// True for the events by which the user acts on a window: they are held back while a balance
/// is computed, so that nothing changes the model between two checks.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
  }
}

/// Installs the window as the application's event filter for as long as it lives.
class TApplicationFilter {
public:
  // Installing in the constructor and removing in the destructor keeps the filter active only for
  // the object's scope, even when an exception leaves it.
  explicit TApplicationFilter(QObject* filter) : filter_(filter) {
    QCoreApplication::instance()->installEventFilter(filter_);
  }
  ~TApplicationFilter() { QCoreApplication::instance()->removeEventFilter(filter_); }
  // Not copyable, so the filter is removed exactly once.
  TApplicationFilter(const TApplicationFilter&) = delete;
  TApplicationFilter& operator=(const TApplicationFilter&) = delete;

private:
  QObject* filter_;
};

}  // namespace

TfrmWaterBalance::TfrmWaterBalance(TModel& model, TGlobalOptions& options, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model), options_(options) {
  setWindowTitle(QString::fromUtf8(BalanceWindowCaption));
  setObjectName(QStringLiteral("WaterBalance"));
  SetHelpContext(this, HelpContext::WaterBalance);
  // The main window keeps the keyboard (its balance keys) when the balance appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMaximumWidth(MaxWidth);

  auto* layout = new QVBoxLayout(this);
  headsNote_ = new QLabel(this);
  headsNote_->setObjectName(QStringLiteral("HeadsNote"));
  headsNote_->setWordWrap(true);
  headsNote_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
  headsNote_->hide();
  layout->addWidget(headsNote_);
  areaLabel_ = new QLabel(this);
  areaLabel_->setObjectName(QStringLiteral("AreaLabel"));
  flowUnitLabel_ = new QLabel(this);
  flowUnitLabel_->setObjectName(QStringLiteral("FlowUnitLabel"));
  layout->addWidget(areaLabel_);
  layout->addWidget(flowUnitLabel_);

  // One column per report caption; the first, holding row names, is left-aligned and sized to its
  // contents, the others are right-aligned and stretched.
  table_ = new QTableWidget(0, static_cast<int>(TBalanceReport::Captions.size()), this);
  table_->setObjectName(QStringLiteral("Table"));
  for (int column = 0; column < table_->columnCount(); ++column) {
    auto* caption = new QTableWidgetItem(QString::fromUtf8(TBalanceReport::Captions[static_cast<std::size_t>(column)]));
    caption->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    table_->setHorizontalHeaderItem(column, caption);
  }
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of one text line plus 6 pixels, which FillTable adds up to size the
  // table.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  for (int column = 1; column < table_->columnCount(); ++column)
    table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionsClickable(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(table_);

  auto* buttons = new QHBoxLayout;
  save_ = new QPushButton(QStringLiteral("Save data"), this);
  copy_ = new QPushButton(QStringLiteral("Copy table"), this);
  print_ = new QPushButton(QStringLiteral("Print"), this);
  // No button takes focus or acts as default, so keys pressed in the window reach keyPressEvent.
  for (QPushButton* button : {save_, copy_, print_}) {
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(save_, &QPushButton::clicked, this, &TfrmWaterBalance::SaveData);
  connect(copy_, &QPushButton::clicked, this, &TfrmWaterBalance::CopyTable);
  connect(print_, &QPushButton::clicked, this, &TfrmWaterBalance::PrintWindow);

  // SaveData calls whatever SaveFileChooser holds; by default the dialog built by ChooseSaveFile.
  SaveFileChooser = [this] { return ChooseSaveFile(); };

  resize(MaxWidth, sizeHint().height());
}

TfrmWaterBalance::~TfrmWaterBalance() = default;

void TfrmWaterBalance::Tell(TMessageKind kind, const QString& text) {
  ShowMessage(prompt_, parentWidget(), kind, text);
}

bool TfrmWaterBalance::ShowBalance(TBalanceNodeSet set) {
  // A call arriving through events processed during a computation is refused.
  if (computing_) return false;
  set_ = set;
  const int flagged = SelectBalanceNodes(model_, set, model_.CurrentNode);
  // The previous result is dropped first, so save and copy do nothing until this computation
  // completes.
  hasResult_ = false;
  const QString note = HeadsNote ? HeadsNote() : QString();
  headsNote_->setText(note);
  headsNote_->setVisible(!note.isEmpty());
  // With no flagged node the window still opens, with a text instead of the table, and hasResult_
  // stays false.
  if (flagged == 0) {
    // Nothing to balance: said in words rather than an empty table.
    report_ = {};
    areaLabel_->setText(set == TBalanceNodeSet::Marked      ? QStringLiteral("No marked nodes")
                        : set == TBalanceNodeSet::NonMarked ? QStringLiteral("No non-marked nodes")
                                                            : QStringLiteral("No current node"));
    flowUnitLabel_->hide();
    table_->hide();
    resize(MaxWidth, sizeHint().height());
    show();
    raise();
    return true;
  }
  // A stopped computation hides the window and returns false; report_ is emptied, while balance_
  // keeps whatever the stopped run left.
  if (!Compute()) {
    report_ = {};
    hide();
    Tell(TMessageKind::Information, QString::fromUtf8(BalanceTerminatedText));
    return false;
  }
  hasResult_ = true;
  report_ = MakeBalanceReport(balance_, options_.UnitText());
  FillTable();
  show();
  raise();
  return true;
}

void TfrmWaterBalance::HideBalance() {
  // This only asks a running computation to stop; the window hides at once, and hide, unlike
  // close, emits no closed signal.
  if (computing_) RequestStop();
  hide();
}

bool TfrmWaterBalance::Recompute() {
  // A hidden window has nothing to refresh; the set of the last ShowBalance is flagged anew.
  if (!isVisible() || computing_) return false;
  return ShowBalance(set_);
}

bool TfrmWaterBalance::Compute() {
  // The stop flag is cleared first, so a stop requested before this run does not end it.
  stopRequested_ = false;
  computing_ = true;
  // The dialog already open is recorded so the filter keeps holding its input back and lets
  // through only dialogs opened later.
  modalAtStart_ = QApplication::activeModalWidget();
  bool completed = false;
  {
    // The filter is installed for this block only; computing_ is still true when it is removed.
    const TApplicationFilter filter(this);
    // The callback lets queued events run, Escape included, and returns the stop flag they may
    // have set.
    completed = balance_.Compute(model_, [this] {
      QCoreApplication::processEvents();
      return stopRequested_;
    });
  }
  computing_ = false;
  return completed;
}

void TfrmWaterBalance::PrintWindow() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Print"));
  if (dialog.exec() == QDialog::Accepted) Print(printer);
}

void TfrmWaterBalance::Print(QPrinter& printer) {
  // The window is captured before painting begins, as it appears on screen.
  const QPixmap picture = grab();
  QPainter painter;
  if (!painter.begin(&printer)) {
    Tell(TMessageKind::Error, QStringLiteral("The printer could not be started"));
    return;
  }
  const QRect page = painter.viewport();
  // Example: a 372 x 279 picture on a 4000 x 6000 page scales to 4000 x 3000; the viewport takes
  // that size at the page's corner, and the window maps picture pixels onto it.
  const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  painter.setWindow(picture.rect());
  painter.drawPixmap(0, 0, picture);
  painter.end();
}

bool TfrmWaterBalance::eventFilter(QObject* watched, QEvent* event) {
  // Outside a computation, and for events that are not user input, the filter lets everything
  // through.
  if (!computing_ || !IsUserInput(event->type())) return QWidget::eventFilter(watched, event);
  // A question that came up meanwhile (closing the program) must be answerable; a dialog that
  // was open already (the project manager) stays held back like every other window.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != modalAtStart_)
    return QWidget::eventFilter(watched, event);
  // An accepted override keeps shortcuts from firing; the key press itself then arrives here.
  if (event->type() == QEvent::ShortcutOverride) event->accept();
  // Escape only requests the stop; the key itself is swallowed with every other input event.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) RequestStop();
  // Returning true discards the event, so clicks and keys aimed at any window of the program do
  // nothing while computing.
  return true;
}

void TfrmWaterBalance::FillTable() {
  flowUnitLabel_->show();
  table_->show();
  areaLabel_->setText(QString::fromStdString(report_.AreaLabel));
  flowUnitLabel_->setText(QString::fromStdString(report_.FlowUnitLabel));

  const int rowCount = static_cast<int>(report_.Rows.size());
  // clearContents keeps the header captions set in the constructor.
  table_->clearContents();
  table_->setRowCount(rowCount);
  int visibleHeight = 0;
  for (int r = 0; r < rowCount; ++r) {
    const TBalanceReportRow& row = report_.Rows[static_cast<std::size_t>(r)];
    auto* name = new QTableWidgetItem(QString::fromStdString(row.Name));
    name->setFlags(Qt::ItemIsEnabled);
    table_->setItem(r, 0, name);
    for (std::size_t c = 0; c < row.Cells.size(); ++c) {
      auto* cell = new QTableWidgetItem(QString::fromStdString(row.Cells[c]));
      cell->setFlags(Qt::ItemIsEnabled);
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(r, static_cast<int>(c) + 1, cell);
    }
    // Hidden rows stay in the table but add nothing to its height.
    table_->setRowHidden(r, row.Hidden);
    if (!row.Hidden) visibleHeight += table_->rowHeight(r);
  }
  // The table shows every row without scrolling; the window grows with it.
  table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() + visibleHeight + 2 * table_->frameWidth());
  resize(MaxWidth, sizeHint().height());
}

void TfrmWaterBalance::SaveData() {
  // Nothing is saved without a completed balance or without a chooser; an empty file name cancels.
  if (!hasResult_ || !SaveFileChooser) return;
  const QString fileName = SaveFileChooser();
  if (fileName.isEmpty()) return;
  try {
    // The name goes through QFile::encodeName into the local file-name encoding; a failing export
    // throws and is reported as an error.
    report_.SaveExport(std::filesystem::path(QFile::encodeName(fileName).toStdString()));
  } catch (const std::exception& error) {
    Tell(TMessageKind::Error, QString::fromStdString(error.what()));
  }
}

void TfrmWaterBalance::CopyTable() {
  if (!hasResult_) return;
  QApplication::clipboard()->setText(QString::fromStdString(report_.ClipboardText()));
}

QString TfrmWaterBalance::ChooseSaveFile() {
  TFileDialogRequest request;
  request.Title = BalanceSaveTitle;
  request.Filter = BalanceSaveFilter;
  // The extension is stored with a leading dot.
  request.DefaultExt = std::string(".") + BalanceSaveExtension;
  TQtPrompt prompt(this);
  const std::optional<std::string> chosen = prompt.ChooseSaveFile(request);
  return chosen ? QString::fromStdString(*chosen) : QString();
}

void TfrmWaterBalance::closeEvent(QCloseEvent* event) {
  // Closing during a computation requests the stop and lets the close proceed; closed is emitted
  // only when the close event stays accepted.
  if (computing_) RequestStop();
  QWidget::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

void TfrmWaterBalance::keyPressEvent(QKeyEvent* event) {
  // Escape closes rather than hides, so it emits closed; during a computation the key is taken by
  // eventFilter first and only stops the run.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace aquarond
