#pragma once
/// The text view of the help window: shows a page of the manual (Markdown) and gives every
/// heading the anchor the manual's links use, so that "page.md#anchor" opens at that heading.

#include <QTextBrowser>

namespace aquarond {

/// A QTextBrowser over Markdown pages. After a page is loaded each heading carries the anchor
/// HeadingAnchor makes of its text (repeated anchors numbered "-1", "-2" as on the page).
class THelpBrowser : public QTextBrowser {
  Q_OBJECT
public:
  explicit THelpBrowser(QWidget* parent = nullptr);

  /// The heading that carries the anchor of the source shown, or an empty text when the source
  /// names none or the heading is scrolled out of sight (wholly above or below the view).
  QString ShownHeading() const;

protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
  void AnchorHeadings();
};

}  // namespace aquarond
