/*
 * Builds the shared part of a generator's input form: a tab widget of pages, each a table with a
 * "&Change number to" button and a spin box, plus one pop-up menu for all tables. AddPage appends
 * each page's table and spin box to pages_ in creation order, so the number it returns is both the
 * tab index and the index Table and CountBox use. A right-click in any table opens the menu, whose
 * aboutToShow calls the derived form's UpdatePopup. The button passes the spin box value to its
 * ChangeRowCount.
 */
#include "TfrmGridInvoer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "THelpContext.h"
#include "support/HelpTopics.h"

namespace aquarond {

TfrmGridInvoer::TfrmGridInvoer(QWidget* parent) : QWidget(parent) {
  SetHelpContext(this, HelpContext::GridGenerator);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("inputPages");
  layout->addWidget(tabs_);
  popup_ = new QMenu(this);
  popup_->setObjectName("inputPopup");
  // UpdatePopup runs each time just before the menu appears, so entries are enabled for the state
  // of that moment, whichever table asked for it.
  connect(popup_, &QMenu::aboutToShow, this, [this] { UpdatePopup(); });
}

int TfrmGridInvoer::AddPage(const QString& title, int minimumRows, int maximumRows) {
  // The number is taken before push_back, so the first page is 0 and it matches the tab index
  // while pages are only added here.
  const int page = static_cast<int>(pages_.size());
  auto* widget = new QWidget(tabs_);
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* table = new QTableWidget(widget);
  table->setObjectName(QString("inputTable%1").arg(page));
  table->verticalHeader()->hide();
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table, &QWidget::customContextMenuRequested, this,
          [this, table](const QPoint& point) { PopupAt(table->viewport()->mapToGlobal(point)); });
  layout->addWidget(table, 1);
  auto* row = new QHBoxLayout;
  auto* change = new QPushButton("&Change number to", widget);
  change->setObjectName(QString("changeNumber%1").arg(page));
  auto* count = new QSpinBox(widget);
  count->setObjectName(QString("rowCount%1").arg(page));
  count->setRange(minimumRows, maximumRows);
  row->addWidget(change);
  row->addWidget(count);
  row->addStretch(1);
  layout->addLayout(row);
  // The spin box is read when the button is clicked; page is captured by value, so each button
  // changes only its own page.
  connect(change, &QPushButton::clicked, this, [this, page, count] { ChangeRowCount(page, count->value()); });
  tabs_->addTab(widget, title);
  pages_.push_back({table, count});
  return page;
}

void TfrmGridInvoer::PopupAt(const QPoint& globalPosition) { popup_->popup(globalPosition); }

QTableWidget* TfrmGridInvoer::Table(int page) const { return pages_[static_cast<std::size_t>(page)].Table; }

int TfrmGridInvoer::CurrentPage() const { return tabs_->currentIndex(); }

void TfrmGridInvoer::SetCurrentPage(int page) { tabs_->setCurrentIndex(page); }

void TfrmGridInvoer::SelectFixedNodeRow(int row) {
  if (row < 1 || pages_.empty()) return;
  SetCurrentPage(0);
  // The 1-based row becomes a 0-based table row: row 3 selects table row 2, column 1.
  Table(0)->setCurrentCell(row - 1, 1);
  Table(0)->scrollToItem(Table(0)->item(row - 1, 1));
}

}  // namespace aquarond
