/*
 * Builds triangular elements with an advancing front stored in the nodes' FrontLink fields.
 * GenerateElements walks the front edge from a to link(a) and looks left of it for the node that
 * sees the edge under the largest angle. ChooseCandidate weighs that node against the runner-up by
 * triangle quality. CreateElement connects the chosen corners and stores them in the step's
 * element arrays. A front node is set to -1 once it is closed off; free nodes stay 0 until they
 * join the front.
 */
#include "network/ElementGeneration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "support/Errors.h"
#include "support/Limits.h"

namespace aquarond {

void TElementArrays::Clear() {
  // Zeroes the arrays instead of resizing them, so they keep MaxElements entries.
  std::fill(First.begin(), First.end(), 0);
  std::fill(Second.begin(), Second.end(), 0);
  std::fill(Third.begin(), Third.end(), 0);
}

int CreateElement(TModel& model, TElementStep& step, int a, int b, int c) {
  // Checked before anything changes, so a rejected element leaves the count and the connections as
  // they were.
  if (model.ElementCount >= MaxElements) {
    if (!step.Rules.OverflowIsResult) {
      throw TDataError("Sorry, more than " + std::to_string(MaxElements) + " elements !");
    }
    return StepResult::TooManyElements;
  }
  Tnode& na = *model.Node(a);
  Tnode& nb = *model.Node(b);
  Tnode& nc = *model.Node(c);
  step.Progress.ElementMade(na, nb, nc);
  int result = StepResult::Success;
  const auto connect = [&](Tnode& from, Tnode& to) {
    // A positive IndexOf is taken as already connected, so an edge shared by two elements is added
    // only once.
    if (from.Neighbours.IndexOf(&to) > 0) return;
    if (from.Degree() >= MaxNeighbours) {
      result = StepResult::SpacingContrast;
      // Each failing pair overwrites FailingNode, so the last node that failed is the one named.
      step.FailingNode = from.Number;
      return;
    }
    from.Neighbours.Add(&to);
  };
  connect(na, nb);
  connect(na, nc);
  connect(nb, na);
  connect(nb, nc);
  connect(nc, na);
  connect(nc, nb);
  // The element is counted and stored even when result 3 was set; element k sits at index k - 1.
  const int k = ++model.ElementCount;
  step.Elements.First[static_cast<std::size_t>(k - 1)] = a;
  step.Elements.Second[static_cast<std::size_t>(k - 1)] = b;
  step.Elements.Third[static_cast<std::size_t>(k - 1)] = c;
  step.Progress.Status(std::to_string(k) + " elements");
  step.IdleSteps = 0;
  return result;
}

namespace {

/// Twice the signed area of (p, q, r) over the sum of the squares of its sides: the shape
/// quality of a triangle, positive when counter-clockwise (0.433 for an equilateral one).
double Quality(const Tnode& p, const Tnode& q, const Tnode& r) {
  const double twiceArea = (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
  const double squares = (q.X - p.X) * (q.X - p.X) + (q.Y - p.Y) * (q.Y - p.Y) + (r.X - q.X) * (r.X - q.X) +
                         (r.Y - q.Y) * (r.Y - q.Y) + (p.X - r.X) * (p.X - r.X) + (p.Y - r.Y) * (p.Y - r.Y);
  // The ratio is 0.25 for the corners (0, 0), (1, 0), (0, 1); when all corners coincide the
  // squares sum to 0 and the ratio is 0.
  return squares > 0.0 ? twiceArea / squares : 0.0;
}

/// Chooses between the best candidate p1 (largest angle over the edge a - b) and the second p2
/// by the quality of the triangles each choice leads to; a near tie goes to the candidate
/// closer to the perpendicular through the edge's midpoint (mx, my).
int ChooseCandidate(const TModel& model, int a, int b, int p1, int p2, double mx, double my) {
  const Tnode& na = *model.Node(a);
  const Tnode& nb = *model.Node(b);
  const Tnode& n1 = *model.Node(p1);
  const Tnode& n2 = *model.Node(p2);
  const double q1 = Quality(na, nb, n1);
  const double q2 = Quality(na, nb, n2);
  const double q3 = Quality(n1, nb, n2);
  const double q4 = Quality(na, n1, n2);
  const double largest = std::max(q3, q4);
  const double smallest = -std::min(q3, q4);
  // p2 wins only when its product is more than 0.01 % larger; products within 0.01 % of each other
  // go to the tie-break.
  if (q1 * largest < 0.9999 * q2 * smallest) return p2;
  if (q1 * largest < 1.0001 * q2 * smallest) {
    // The candidate with the larger product (X - mx)(Y - my) is taken; an equal product keeps p1.
    return (n1.X - mx) * (n1.Y - my) < (n2.X - mx) * (n2.Y - my) ? p2 : p1;
  }
  return p1;
}

}  // namespace

int GenerateElements(TModel& model, TElementStep& step, int start, double searchHalfWidth) {
  const int count = model.NodeCount();
  const auto link = [&](int n) -> int& { return model.Node(n)->FrontLink; };
  model.ElementCount = 0;
  step.IdleSteps = 0;
  // start must lie on the chain, because its link is the first edge; otherwise the result is 4 at
  // once.
  if (start < 1 || start > count || link(start) < 1 || link(start) > count) return StepResult::IllConditioned;

  int lo = 1;
  int hi = count;
  int a = start;
  int remembered = 0;
  int result = StepResult::Success;
  do {
    const int b = link(a);
    if (b < 1 || b > count) return StepResult::IllConditioned;
    const Tnode& na = *model.Node(a);
    const Tnode& nb = *model.Node(b);
    const double mx = 0.5 * (na.X + nb.X);
    const double my = 0.5 * (na.Y + nb.Y);
    double range = searchHalfWidth;  // R, m
    int best = 0;
    int second = 0;
    double bestCos = 1.0;
    double secondCos = 1.0;
    // Every time a is a multiple of 50, lo and hi move inward past nodes already closed off (link
    // -1), which can no longer be candidates.
    if (a % 50 == 0) {
      while (link(lo) < 0 && lo < hi) ++lo;
      while (link(hi) < 0 && lo < hi) --hi;
    }
    for (int i = lo; i <= hi; ++i) {
      const Tnode& ni = *model.Node(i);
      if (ni.FrontLink < 0 || i == a || i == b) continue;
      const double dx = ni.X - mx;
      const double dy = ni.Y - my;
      if (!(std::abs(dx) < range && std::abs(dy) < range)) continue;
      // Left of a -> b, by a margin that grows with the distance: a node on the line never counts.
      if (!((nb.X - mx) * dy - (nb.Y - my) * dx > 0.005 * (dx * dx + dy * dy))) continue;
      const double ax = na.X - ni.X, ay = na.Y - ni.Y;
      const double bx = nb.X - ni.X, by = nb.Y - ni.Y;
      // Cosine of the angle under which ni sees the edge; a smaller cosine means a larger angle,
      // and the start value 1.0 admits any node the edge is seen from at a positive angle.
      const double cosine = (ax * bx + ay * by) / (std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by));
      if (cosine < secondCos) {
        const double distance = std::sqrt(dx * dx + dy * dy);
        // Only a node entering the best two narrows the window; R = 100 and d = 40 give 80 under
        // the slow rule and 70 otherwise.
        range = step.Rules.SlowWindow ? (distance + 2.0 * range) / 3.0 : (distance + range) / 2.0;
        if (cosine < bestCos) {
          second = best;
          secondCos = bestCos;
          best = i;
          bestCos = cosine;
        } else {
          second = i;
          secondCos = cosine;
        }
      }
    }
    const int c = second > 0 ? ChooseCandidate(model, a, b, best, second, mx, my) : best;

    // No candidate: the edge stays and the walk moves on to b.
    if (c == 0) {
      a = b;
    } else if (link(c) == 0) {
      result = CreateElement(model, step, a, b, c);
      link(c) = b;
      link(a) = c;
      a = c;
    } else if (link(b) == c) {
      result = CreateElement(model, step, a, b, c);
      link(b) = -1;
      link(a) = c;
    } else if (link(c) == a) {
      result = CreateElement(model, step, a, b, c);
      link(c) = b;
      link(a) = -1;
      a = b;
    } else {
      a = b;
    }

    ++step.IdleSteps;
    // CreateElement resets the counter to 0, so the value 2 is reached one step after the last
    // element; a later return to the remembered node without an element means the front went round
    // without progress.
    if (step.IdleSteps == 2) {
      remembered = a;
    } else if (step.IdleSteps > 2 && a == remembered) {
      // max keeps a worse code already set by CreateElement.
      result = std::max(result, StepResult::IllConditioned);
    }
    const bool interrupt = step.Progress.Yield();
    // An interrupt is reported only when the step had no other result.
    if (result == StepResult::Success && interrupt) result = StepResult::Interrupted;
    if (result > 0) return result;
  } while (!(link(a) > 0 && link(link(a)) == a));

  const int last = link(a);
  link(a) = -1;
  // Those two are closed off too; any node that still has a link of 0 or more was never reached by
  // the front.
  link(last) = -1;
  for (const Tnode* node : model.Nodes) {
    if (node->FrontLink >= 0) return StepResult::NodesOutside;
  }
  return StepResult::Success;
}

}  // namespace aquarond
