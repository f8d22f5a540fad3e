/*
 * Turns a node mode and an optional label text into the list of nodes that a formula run acts on,
 * in model node order. ParseFormulaNodes maps a mode name to a mode without regard to case.
 * SelectFormulaNodes filters the nodes by mode and, when a text is given, by the node's names in
 * any label set.
 */
#include "calc/formula/FormulaSelection.h"

#include <algorithm>
#include <cctype>

#include "model/TModel.h"
#include "model/Tnode.h"

namespace aquarond {

namespace {

// The size check comes first, so std::equal never reads past the end of b. toupper gets unsigned
// char values, because negative char values are undefined for it.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

/// Whether some label set gives the node a name that matches the text (equal, or containing it).
bool HasLabel(const TModel& model, const Tnode& node, const std::string& text, bool containing) {
  for (int k = 1; k <= model.LabelSetCount(); ++k) {
    const std::string name = model.LabelText(node, k);
    // With an empty text, containing mode matches only an empty name rather than every name.
    const bool matches =
        containing ? (text.empty() ? name.empty() : name.find(text) != std::string::npos) : name == text;
    if (matches) return true;
  }
  return false;
}

}  // namespace

// Any other name falls back to All; this function never returns Current.
TFormulaNodes ParseFormulaNodes(std::string_view mode) {
  if (EqualNoCase(mode, "marked")) return TFormulaNodes::Marked;
  if (EqualNoCase(mode, "unmarked")) return TFormulaNodes::Unmarked;
  if (EqualNoCase(mode, "uptomarked")) return TFormulaNodes::UpToMarked;
  if (EqualNoCase(mode, "intomarked")) return TFormulaNodes::IntoMarked;
  return TFormulaNodes::All;
}

std::vector<Tnode*> SelectFormulaNodes(TModel& model, TFormulaNodes mode, const std::optional<std::string>& labelText) {
  // These two modes first run the model's fill search; afterwards only nodes whose SearchState is
  // SearchDone are taken.
  if (mode == TFormulaNodes::UpToMarked || mode == TFormulaNodes::IntoMarked)
    model.FillUpToMarked(mode == TFormulaNodes::IntoMarked ? TFillMode::IntoMarked : TFillMode::UpToMarked);

  const auto inMode = [&](const Tnode& node) {
    switch (mode) {
      case TFormulaNodes::Current: return node.Number == model.CurrentNode;
      case TFormulaNodes::All: return true;
      case TFormulaNodes::Marked: return node.IsMarked();
      case TFormulaNodes::Unmarked: return !node.IsMarked();
      case TFormulaNodes::UpToMarked:
      case TFormulaNodes::IntoMarked: return node.SearchState == SearchDone;
    }
    return false;
  };

  std::vector<Tnode*> selected;
  if (!labelText) {
    for (Tnode* node : model.Nodes)
      if (inMode(*node)) selected.push_back(node);
    return selected;
  }

  // Equal names first; only when no node has one, names that contain the text.
  bool containing = false;
  // The exact test runs over all nodes, ignoring the mode. Example: text "WELL" with names "WELL"
  // and "WELL2" selects only exact matches; when only "WELL2" exists, containing matches are used
  // instead.
  if (std::none_of(model.Nodes.begin(), model.Nodes.end(),
                   [&](const Tnode* node) { return HasLabel(model, *node, *labelText, false); }))
    containing = true;
  for (Tnode* node : model.Nodes)
    if (HasLabel(model, *node, *labelText, containing) && inMode(*node)) selected.push_back(node);
  return selected;
}

}  // namespace aquarond
