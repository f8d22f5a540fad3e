#pragma once
/// The "Legend" window of a full-colour contour layer: a column of the band colours with their
/// levels. It stays on top of the main window; Ctrl+C copies its picture.

#include <QImage>
#include <QWidget>

#include "options/TColor.h"

namespace aquarond {

class TParTekening;

/// Shows the legend range, interval and first colour of a layer (copied: the window does not
/// refer to the layer). With fewer than two bands it closes itself. Closing it emits closed.
class TfrmLegend : public QWidget {
  Q_OBJECT
public:
  /// A legend window over parent, 85 pixels wide, at least 50 x 100 pixels.
  explicit TfrmLegend(QWidget* parent = nullptr);
  /// Shows the legend of layer in the palette's colours.
  void ShowLayer(const TParTekening& layer, const TPalette& palette);
  /// The picture as last drawn.
  const QImage& Picture() const { return picture_; }

signals:
  /// The window was closed.
  void closed();

protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void Render();

  double minimum_ = 0.0;
  double maximum_ = 0.0;
  double interval_ = 1.0;
  int colorNumber_ = 0;
  TPalette palette_{};
  QImage picture_;
};

}  // namespace aquarond
