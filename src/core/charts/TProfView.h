#pragma once
/// The picture of a profile or a section along the profile line: distance along the line on the
/// horizontal axis, a value (head or elevation, m) on the vertical axis; margins, scales, ticks
/// and their numbers, dotted grids, the axes and the numbers of the layers at the right. The
/// drawing calls carry data values (TGraphPlotter), so a screen and a plot file take the same
/// calls.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "charts/TGraphPlotter.h"
#include "options/TColor.h"

namespace aquarond {

class TModel;
class Tsectie;
class TPersistentProf;
class TPersistentProfile;
struct TSectRec;

/// Line of text as the layout counts it, pixels (half of it centres a text on a point).
inline constexpr int ProfTextLine = 8;
/// Smallest range of the value axis, m.
inline constexpr double ProfMinimumRange = 1.0001e-5;
/// A zoom rectangle must span at least this much data in both directions.
inline constexpr double ProfMinimumZoom = 0.0001;

/// A tick step: the interval and the decimal exponent of the tick numbers.
struct TProfTickStep {
  double Interval = 1.0;  ///< distance between ticks, in the axis's values
  int Exponent = 0;       ///< p: ticks are multiples of 10^p, numbers have |p| decimals
  bool operator==(const TProfTickStep&) const = default;
};

/// The automatic tick step for a wanted spacing v (axis units): the power of ten 10^p with
/// p = trunc((ln v - 1e-10) / 2.302585093), plus one when v >= 1, so the step is not below v
/// (v = 1 gives 10, v = 0.05 gives 0.1). Below p = -5 the step is 1.0001e-5 with p = -5.
TProfTickStep ProfAutomaticStep(double v);

/// The tick number of value with exponent p: |p| decimals without trailing zeros and point (0
/// for |value| < 1e-7); a text of 4 characters or more that ends in "000" or begins with "0.0"
/// in exponent form ("1E3", "-2.5E-4": at most 8 characters, mantissa digits dropped); else cut
/// to 8 characters.
std::string ProfTickText(double value, int exponent);

/// The ticks of an axis from min to max: from the multiple of interval just below min on, each
/// next one rounded to the decimals of the interval, those within min .. max (tolerance 1e-7).
std::vector<double> ProfTicks(double min, double max, double interval);

/// One axis of the picture as last laid out.
struct TProfAxis {
  double Min = 0.0;            ///< value at the start of the axis
  double Max = 1.0;            ///< value at its end
  double Interval = 1.0;       ///< step between ticks
  int Exponent = 0;            ///< decimal exponent of the tick numbers
  double PixelsPerUnit = 1.0;  ///< pixels per axis unit
  std::vector<double> Ticks;   ///< tick values within Min .. Max
};

/// The layout of the last picture: the plot rectangle in pixels and both axes.
struct TProfLayout {
  int Left = 1;        ///< pixel column of the horizontal minimum
  int Top = 4;         ///< pixel row of the vertical maximum
  int Right = 1;       ///< pixel column of the horizontal maximum
  int Bottom = 1;      ///< pixel row of the vertical minimum
  TProfAxis Distance;  ///< horizontal axis, m along the line
  TProfAxis Value;     ///< vertical axis, m
};

/// The picture shared by the profile and the section. A derived picture samples the line, gives
/// the range of its values and draws its content; this class does the rest.
///
/// Drawing (Draw): when the data changed, sample and lay out the scales; clear to the background
/// (only that when the line has no records); grids; the content; the left, bottom and right
/// margins cleared again (which clips the content); ticks, numbers and axes in the axes colour.
class TProfView {
public:
  /// A picture of the line with the settings given; both are referred to and must outlive it.
  TProfView(Tsectie& line, TPersistentProf& settings);
  virtual ~TProfView() = default;
  TProfView(const TProfView&) = delete;
  TProfView& operator=(const TProfView&) = delete;

  /// Marks the data as changed: the next Draw samples and lays out again.
  void DataChanged() { changed_ = true; }
  /// Draws the picture of width x height pixels for the model with the palette. When sampling
  /// runs out of memory the picture is only its background and TDataError "Out of Memory" is
  /// thrown; the scales keep their values.
  void Draw(TGraphPlotter& plotter, int width, int height, const TModel& model, const TPalette& palette);

  /// Zooms to the pixel rectangle between two corners of the last picture: refused (false) when
  /// they share a row or a column or span less than 0.0001 data units either way. Otherwise both
  /// axes become hand-set to the rectangle, each interval divided by 10 while it is not smaller
  /// than the new range, and the scales before are kept for ZoomOut.
  bool ZoomIn(int x1, int y1, int x2, int y2);
  /// Restores the scales before the last zoom (one level); false when there is none.
  bool ZoomOut();
  /// True when ZoomOut has scales to restore.
  bool CanZoomOut() const { return saved_; }
  /// Both axes automatic again.
  void FitToScale();

  /// The layout of the last picture.
  const TProfLayout& Layout() const { return layout_; }
  /// Distance (m) at pixel column px of the last picture.
  double DataX(double px) const;
  /// Value (m) at pixel row py of the last picture.
  double DataY(double py) const;
  /// True when the last picture had records to draw.
  bool HasRecords() const;

protected:
  /// Fills the line's records for this picture.
  virtual void Sample(const TModel& model) = 0;
  /// Widens min .. max to the values of the records in view.
  virtual void ValueRange(double& min, double& max) const = 0;
  /// Draws the content inside the plot rectangle.
  virtual void DrawContent(TGraphPlotter& plotter, const TModel& model, const TPalette& palette) = 0;

  /// The points of one polyline through the records, value(record) vertically: from the record
  /// before the first that reaches the horizontal minimum to the last below the maximum, then to
  /// the maximum by linear interpolation; offsets clamped to 10000 pixels.
  std::vector<TGraphPoint> PolylineOf(const std::function<double(const TSectRec&)>& value) const;
  /// Asks for the number (0 .. 20) to be written in colour right of the plot at value, once the
  /// content is clipped: moved inside by half a text line when it would stick out, left out when
  /// it comes within a text line of a number written before it in this picture.
  void AddLabel(int number, double value, TColor color);
  /// A data point clamped so that its offset from the axes' minimum stays within 10000 pixels.
  TGraphPoint Clamped(double distance, double value) const;

  Tsectie& line_;
  TPersistentProf& settings_;
  TProfLayout layout_;

private:
  /// The scales, margins and ticks of the current records (Algorithm of the layout).
  void LayOut(TGraphPlotter& plotter, int width, int height);
  /// Writes one asked-for number (see AddLabel) with the plotter's current pen.
  void WriteLabel(TGraphPlotter& plotter, int number, double value);
  /// The start record of the content: the one before the first that reaches the minimum.
  std::size_t FirstRecord() const;
  const std::vector<TSectRec>& RecordList() const;

  struct TScaleBlock {
    double HorizontalMin, HorizontalMax, HorizontalInterval, VerticalMin, VerticalMax, VerticalInterval;
    bool AutoHorizontal, AutoVertical;
  };
  struct TPendingLabel {
    int Number;
    double Value;
    TColor Color;
  };
  std::vector<TPendingLabel> pendingLabels_;
  bool changed_ = true;
  bool laidOut_ = false;
  bool saved_ = false;
  TScaleBlock before_{};
  std::array<int, 21> labelRows_{};   ///< pixel row of each number written (0 .. 20)
  std::array<bool, 21> labelUsed_{};  ///< the number was written in this picture
  int lastWidth_ = -1, lastHeight_ = -1;
};

/// The profile: the heads along the line, one polyline per shown head in its colour.
class TProfileView : public TProfView {
public:
  TProfileView(Tsectie& line, TPersistentProfile& settings);

  /// Palette index of the colour of head k: heads 0, 1 and 2 from the settings; deeper heads
  /// take the colour of head 2.
  int HeadColorIndex(int head) const;

protected:
  void Sample(const TModel& model) override;
  void ValueRange(double& min, double& max) const override;
  void DrawContent(TGraphPlotter& plotter, const TModel& model, const TPalette& palette) override;

private:
  TPersistentProfile& profile_;
};

}  // namespace aquarond
