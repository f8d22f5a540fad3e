#pragma once
/// Element generation by an advancing front, and the creation of one element. Both generators
/// use them, each with its own constants (TElementRules).

#include <vector>

#include "model/TModel.h"
#include "network/TGenerationProgress.h"

namespace aquarond {

/// Result codes of the generation steps.
namespace StepResult {
inline constexpr int Success = 0;
inline constexpr int Interrupted = 1;
inline constexpr int TooManyElements = 2;
inline constexpr int SpacingContrast = 3;  ///< a node would get more than MaxNeighbours connections
inline constexpr int IllConditioned = 4;   ///< the front stalled
inline constexpr int TooManyNodes = 5;
inline constexpr int OpenBoundary = 6;
inline constexpr int NodesOutside = 7;  ///< nodes left outside the meshed area
}  // namespace StepResult

/// Elements a generator holds.
inline constexpr int MaxElements = 5000;

/// The constants in which the two generators' element steps differ.
struct TElementRules {
  /// Search window after a good candidate at distance d: R = (d + 2R) / 3 when true (grid
  /// generator), (d + R) / 2 when false (mesh generator).
  bool SlowWindow = true;
  /// A 5001st element ends the step with result 2 (grid generator); otherwise it throws
  /// TDataError (mesh generator).
  bool OverflowIsResult = true;
};
inline constexpr TElementRules GridElementRules{true, true};
inline constexpr TElementRules MeshElementRules{false, false};

/// The element arrays of a generator: corners of element k (1 .. MaxElements) at index k - 1.
/// Allocated once at full size; Clear fills them with zeros.
struct TElementArrays {
  std::vector<int> First = std::vector<int>(MaxElements, 0);
  std::vector<int> Second = std::vector<int>(MaxElements, 0);
  std::vector<int> Third = std::vector<int>(MaxElements, 0);
  void Clear();
};

/// What the element step works with besides the model.
struct TElementStep {
  TElementArrays& Elements;       ///< receives the corners of every element
  TGenerationProgress& Progress;  ///< drawing, status and interrupt
  TElementRules Rules;            ///< the generator's constants
  int IdleSteps = 0;              ///< front steps since the last element was created
  int FailingNode = 0;            ///< node named by result 3
};

/// Creates element (a, b, c), 1-based node numbers: connects the three nodes both ways where
/// they are not yet connected, counts the element in model.ElementCount, stores its corners and
/// resets the idle counter. Answers 0, or 3 when a node already had MaxNeighbours connections
/// and got none more (step.FailingNode names it; the other pairs are still connected), or 2
/// when the element would be the 5001st (not stored; the mesh rules throw TDataError instead).
int CreateElement(TModel& model, TElementStep& step, int a, int b, int c);

/// Joins the nodes into triangles by an advancing front. The nodes' FrontLink fields hold the
/// front: a closed counter-clockwise chain through the boundary nodes (link = next node, area
/// to the left), 0 for free nodes. start is a node on the chain; searchHalfWidth is the initial
/// half-width R0 of the candidate window (m, twice the largest spacing). Sets the connections,
/// model.ElementCount and the element arrays; every link ends as -1. Answers a StepResult code:
/// 0, 1 interrupt, 2 too many elements, 3 too many connections, 4 the front stalled, 7 nodes
/// left outside the front.
int GenerateElements(TModel& model, TElementStep& step, int start, double searchHalfWidth);

}  // namespace aquarond
