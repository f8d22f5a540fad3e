#include "TfrmMain.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "TDocument.h"
#include "TNetworkView.h"
#include "TfrmAquifers.h"
#include "support/Errors.h"
#include "support/NumberText.h"

namespace aquarond {

TfrmMain::TfrmMain(TDocument& document, QWidget* parent) : QMainWindow(parent), document_(document) {
  setObjectName("frmMain");
  setWindowTitle("Aquarond");
  view_ = new TNetworkView(document_.Model(), this);
  view_->setObjectName("networkView");
  setCentralWidget(view_);
  status_ = new QLabel(this);
  status_->setObjectName("statusModel");
  statusBar()->addWidget(status_, 1);

  QMenu* file = menuBar()->addMenu("&File");
  QAction* open = file->addAction("&Open...", this, &TfrmMain::OpenFromDialog);
  open->setShortcut(QKeySequence::Open);
  file->addSeparator();
  QAction* quit = file->addAction("E&xit", this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);

  AquiferQuestion = [this] { return TfrmAquifers::Ask(this); };
  ErrorReporter = [this](const QString& message) { QMessageBox::critical(this, "Error", message); };

  connect(&document_, &TDocument::networkChanged, this, [this] {
    RefreshStatus();
    view_->update();
  });
  RefreshStatus();
  resize(800, 560);
}

bool TfrmMain::OpenFile(const QString& fileName) {
  int aquifers = 1;
  if (fileName.endsWith(".fen", Qt::CaseInsensitive)) {
    aquifers = AquiferQuestion();
    if (aquifers <= 0) return false;  // cancelled: nothing changes
  }
  try {
    document_.Open(fileName, aquifers);
  } catch (const TAquarondError& error) {
    ErrorReporter(QString::fromStdString(error.what()));
    return false;
  }
  setWindowTitle("Aquarond - " + QFileInfo(fileName).fileName());
  return true;
}

QString TfrmMain::StatusText() const {
  const TModel& model = document_.Model();
  if (model.NodeCount() == 0) return "No model";
  return QString("%1 nodes  %2 elements  %3 aquifers  x %4 .. %5  y %6 .. %7")
      .arg(model.NodeCount())
      .arg(model.ElementCount)
      .arg(model.LayerCount())
      .arg(QString::fromStdString(FormatFixed(model.XMin, 3)), QString::fromStdString(FormatFixed(model.XMax, 3)),
           QString::fromStdString(FormatFixed(model.YMin, 3)), QString::fromStdString(FormatFixed(model.YMax, 3)));
}

void TfrmMain::OpenFromDialog() {
  const QString fileName = QFileDialog::getOpenFileName(
      this, "Open a Aquarond file", QString(),
      "Aquarond files (*.fem *.fen);;Model files (*.fem);;Network files (*.fen);;All files (*)");
  if (!fileName.isEmpty()) OpenFile(fileName);
}

void TfrmMain::RefreshStatus() { status_->setText(StatusText()); }

}  // namespace aquarond
