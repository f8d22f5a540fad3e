#pragma once
/// A graph written as an HPGL plot file for a pen plotter.

#include <filesystem>
#include <string>
#include <vector>

#include "charts/TGraphPlotter.h"

namespace aquarond {

/// Writes the drawing calls of a graph as HPGL: "IN;IP" with the plot frame, "SI" with the
/// character size, "SP1;" .. "SP3;" for the pens, "PU" and "PD" (at most six points a command)
/// for lines, "PA" and "LB" (ended by character 3) for texts, dotted lines as dots every
/// DotSpacing plotter units, and "PU;SP0;" at the end. Lines end with CR LF.
///
/// The picture is scaled to fit the plot frame (plotter units of 0.025 mm, y up) keeping its
/// shape, its top left corner at the top left of the frame: the graph looks on paper as it
/// looks on the screen. Texts are measured with the screen's text metrics, so the layout is the
/// screen's too.
class THpglPlotter : public TGraphPlotter {
public:
  /// Plot units between two dots of a dotted line (1 mm).
  static constexpr int DotSpacing = 40;

  /// A plotter measuring texts with metrics, on a frame of frameWidth x frameHeight plotter
  /// units (by default 270 x 180 mm, the drawing area of an A4 sheet in landscape).
  explicit THpglPlotter(TTextMetrics metrics, int frameWidth = 10800, int frameHeight = 7200);

  int TextWidth(const std::string& text) const override { return metrics_.WidthOf(text); }
  int TextHeight() const override { return metrics_.Height; }
  /// "IN;IP0,0,w,h;" and the character size; the background is the paper.
  void Begin(int width, int height, TColor background) override;
  void SetTransform(const TGraphTransform& transform) override { transform_ = transform; }
  /// "SP<pen>;" when the pen changes; the colour is the pen's business.
  void SetPen(int pen, TColor color) override;
  void Line(const TGraphAnchor& a, const TGraphAnchor& b, TGraphLine style) override;
  void Polyline(const std::vector<TGraphPoint>& points) override;
  /// "PU;PA x,y;LB<text>" and character 3, the text in Windows-1252, its first line's foot at
  /// the anchor's text line.
  void Text(const TGraphAnchor& at, const std::string& text) override;
  /// "PU;SP0;".
  void End() override;

  /// The plot file so far.
  const std::string& Bytes() const { return bytes_; }
  /// Saves the plot file atomically (the old file stays when the save fails); throws TFileError.
  void Save(const std::filesystem::path& path) const;

  /// Plotter units per pixel of the picture.
  double Scale() const { return scale_; }
  /// Height of the picture begun, pixels.
  int PictureHeight() const { return height_; }

private:
  struct TPlotPoint {
    long long X = 0;
    long long Y = 0;
  };
  TPlotPoint ToPlot(double px, double py) const;
  TPlotPoint ToPlot(const TGraphAnchor& anchor) const;
  void Add(const std::string& line);

  TTextMetrics metrics_;
  int frameWidth_;
  int frameHeight_;
  int height_ = 0;
  double scale_ = 1.0;
  int pen_ = 0;
  TGraphTransform transform_;
  std::string bytes_;
};

}  // namespace aquarond
