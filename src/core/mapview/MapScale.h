#pragma once
/// The map scale 1 : S and its sequence of zoom steps: 10, 15, 20, 25, 40, 50, 75 and 100 times a
/// power of ten.

namespace aquarond {

/// Pixels per model unit at scale 1 : 1; at 1 : S the map shows PixelsPerUnitAtOne / S.
inline constexpr double PixelsPerUnitAtOne = 3762.0;
/// The scale number of a new map and of a fit with nothing to fit.
inline constexpr double DefaultScaleNumber = 10000.0;

/// The two leading digits of a scale number S > 0 as a whole number 10 .. 100:
/// Round(S / 10^Trunc(log10(1.001 S)) * 10), halves to even.
int ScaleStep(double scaleNumber);

/// True when S lies on the scale sequence (to 1e-9 relative).
bool OnScaleSequence(double scaleNumber);

/// The largest value of the sequence that is smaller than S (S itself is not returned).
double SequenceBelow(double scaleNumber);

/// The scale number one zoom step in from S (a larger map): S times 0.75 for the steps 10, 20 and
/// 100, 2/3 for 15 and 75, 0.8 for 25 and 50, 0.625 for 40. A scale number off the sequence goes
/// to the nearest sequence value below it.
double ZoomInScale(double scaleNumber);

/// The scale number one zoom step out from S (a smaller map): S times 1.5 for 10, 50 and 100,
/// 4/3 for 15 and 75, 1.25 for 20 and 40, 1.6 for 25. A scale number off the sequence goes to
/// the nearest sequence value above it (one step up from the nearest below).
double ZoomOutScale(double scaleNumber);

/// The scale number of a fit to a model extent D (m): 10^Round(log10 D); DefaultScaleNumber
/// when D is not a positive finite number (a single node, or nothing to fit).
double FitScale(double extent);

}  // namespace aquarond
