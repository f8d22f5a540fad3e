#include "THelpBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <map>

#include "support/HelpManual.h"

namespace aquarond {

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("helpBrowser"));
  setOpenLinks(true);
  setOpenExternalLinks(true);
  // Back and forward read a page again without doSetSource (and put the view back where it was).
  connect(this, &QTextBrowser::sourceChanged, this, &THelpBrowser::AnchorHeadings);
}

void THelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  QTextBrowser::doSetSource(name, type);
  // The page may have been read again (even for another heading of the same page): its headings
  // get their anchors now, and the view goes to the one asked for.
  AnchorHeadings();
  if (name.hasFragment()) scrollToAnchor(name.fragment());
}

void THelpBrowser::AnchorHeadings() {
  std::map<std::string, int> seen;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0) continue;
    std::string anchor = HeadingAnchor(block.text().toStdString());
    const int count = seen[anchor]++;
    if (count > 0) anchor += "-" + std::to_string(count);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorNames({QString::fromStdString(anchor)});
    cursor.mergeCharFormat(format);
  }
}

QString THelpBrowser::ShownHeading() const {
  const QString anchor = source().fragment();
  if (anchor.isEmpty()) return {};
  const int top = verticalScrollBar()->value();
  const int bottom = top + viewport()->height();
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0) continue;
    if (!block.begin().fragment().charFormat().anchorNames().contains(anchor)) continue;
    const QRectF box = document()->documentLayout()->blockBoundingRect(block);
    // The heading's top margin may lie above the view when the heading is scrolled to the top.
    return box.bottom() > top && box.top() < bottom ? block.text() : QString();
  }
  return {};
}

}  // namespace aquarond
