#pragma once
/// The flow-path layer of the map (kind 6), the mark symbol of flowlines, and the tracer's host
/// on the map.

#include <functional>
#include <string>

#include "flow/TEDrawFlowlines.h"
#include "flow/TStroomBaan.h"
#include "mapview/TTekening.h"

namespace aquarond {

class TNetwerk;

/// The mark symbol of flowlines at screen point (x, y): four strokes with their end pixels,
/// (x - 1, y - 1)-(x + 1, y - 1), (x - 2, y)-(x + 2, y), (x, y - 2)-(x, y + 2) and
/// (x - 1, y + 1)-(x + 1, y + 1), in the view's pen colour.
void DrawFlowMark(TNetwerk& view, int x, int y);

/// A layer that draws a flow path: every line as a polyline with the pixel of its last point
/// set, then every mark with the mark symbol. A 2-dimensional path is drawn in the layer's
/// colour; a 3-dimensional one in the flowline colour of each point's aquifer.
class TFlowLineTekening : public TTekening {
public:
  /// A layer named name (the file's name without folder) in colour; threeD for a path of
  /// 3-dimensional lines.
  TFlowLineTekening(std::string name, TColor color, bool threeD);
  /// The flow path drawn (filled by the tracer or a file).
  TStroomBaan Path;
  /// Draws the path on the map.
  void Draw(TNetwerk& view) override;
  /// A short line with a mark.
  void DrawLegend(TCanvas& canvas) const override;
};

/// The tracer's host on the map: segments and marks go on the view's canvas in the colour given,
/// a point is visible when it lies inside the canvas, and the status line and the stop request
/// are the window's.
class TMapFlowlineHost : public TFlowlineHost {
public:
  /// Draws on view (not owned) in colour.
  TMapFlowlineHost(TNetwerk& view, TColor color) : view_(view), color_(color) {}
  void Segment(double x1, double y1, double x2, double y2) override;
  /// The mark symbol, left out when its corner pixel (x - 1, y - 1) or (x + 1, y + 1) is off the
  /// canvas.
  void Mark(double x, double y) override;
  bool Visible(double x, double y) const override;
  void Status(const std::string& text) override {
    if (OnStatus) OnStatus(text);
  }
  bool StopRequested() override { return OnStopRequest && OnStopRequest(); }
  /// The flowline colour of the aquifer from the map's options.
  void PenAquifer(int aquifer) override;
  bool HoldStatus(int milliseconds) override { return OnHold && OnHold(milliseconds); }

  std::function<void(const std::string&)> OnStatus;  ///< shows a text in the status line
  std::function<bool()> OnStopRequest;               ///< true when the user pressed Esc
  std::function<bool(int)> OnHold;                   ///< waits before the next line; true when it will

private:
  TNetwerk& view_;
  TColor color_;
};

}  // namespace aquarond
