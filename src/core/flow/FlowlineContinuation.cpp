#include "flow/FlowlineContinuation.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "calc/TLogSink.h"
#include "calc/TRunControl.h"
#include "calc/run/TCalcHost.h"
#include "flow/FlowlineFile.h"
#include "flow/TEDrawFlowlines.h"
#include "flow/TLine3D.h"
#include "flow/TStroomBaan.h"
#include "model/TModel.h"
#include "model/Tnode.h"
#include "support/Errors.h"
#include "support/NumberText.h"
#include "support/Rounding.h"
#include "support/TextFile.h"

namespace aquarond {

namespace {

/// The number after keyword in line (blanks between), or nothing when there is none.
std::optional<double> NumberAfter(const std::string& line, const std::string& keyword) {
  // Only the first occurrence of keyword counts; in "Timestep   10 Level(s) 3" the number after
  // "Timestep" is 10.
  const std::size_t at = line.find(keyword);
  if (at == std::string::npos) return std::nullopt;
  std::size_t begin = at + keyword.size();
  while (begin < line.size() && line[begin] == ' ') ++begin;
  std::size_t end = begin;
  while (end < line.size() && line[end] != ' ') ++end;
  double value = 0.0;
  if (begin == end || !ParseDouble(std::string_view(line).substr(begin, end - begin), value)) return std::nullopt;
  return value;
}

/// The element around (x, y): from the nearest node (by squared distance), its own elements
/// first, then a walk from there. False when no element holds the point.
bool ElementAt(const TModel& model, double x, double y, TFlowElement& element) {
  const Tnode* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const Tnode* node : model.Nodes) {
    const double d2 = (node->X - x) * (node->X - x) + (node->Y - y) * (node->Y - y);
    if (d2 < best) {
      best = d2;
      nearest = node;
    }
  }
  // A nearest node with fewer than two neighbours can have no element around it.
  if (nearest == nullptr || nearest->Degree() < 2) return false;
  if (LocateStartElement(*nearest, x, y, element)) return true;
  // The walk starts from the nearest node's first element and is limited to 4 × NodeCount + 16
  // steps, e.g. 416 steps for 100 nodes.
  element = {nearest, 1};
  return WalkToElement(element, x, y, 4 * model.NodeCount() + 16);
}

/// Draws nothing and sees everything; asks to stop when the run control does.
class TRunFlowlineHost : public TSilentFlowlineHost {
public:
  explicit TRunFlowlineHost(const TRunControl* control) : control_(control) {}
  // A run without a control is never asked to stop.
  bool StopRequested() override {
    return control_ != nullptr && (control_->StopProcess.load() || control_->Terminated());
  }

private:
  const TRunControl* control_;
};

}  // namespace

// Runs the continuation of a request with a host that draws nothing and follows the request's run
// control.
TContinuation ContinueFlowlines(const TPathRequest& request, TStroomBaan* path) {
  TRunFlowlineHost host(request.Control);
  return ContinueFlowlines(*request.Model, request.StartFile, request.ResultFile, request.Years, host, request.Log,
                           path);
}

TContinuation ContinueFlowlines(TModel& model, const std::filesystem::path& input, const std::filesystem::path& output,
                                double years, TFlowlineHost& host, TLogSink* log, TStroomBaan* path) {
  TContinuation result;
  // Any exception, including a failed read or write, becomes result.Error.
  try {
    std::vector<std::string> lines;
    {
      TTextReader reader(input);
      while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
    }
    // Past the end of the file, an empty line is given, so a short file fails the header checks
    // instead of being indexed beyond its end.
    const auto line = [&](std::size_t i) -> const std::string& {
      static const std::string none;
      return i < lines.size() ? lines[i] : none;
    };
    if (line(0) != FlowlineFileTitle) {
      result.Error = "Invalid flowline file.";
      return result;
    }
    // Line 2: the direction and the maximum time the lines were traced to.
    const std::string& second = line(1);
    const std::size_t linesWord = second.find("line(s) ");
    const std::optional<double> oldMax =
        linesWord == std::string::npos ? std::nullopt : NumberAfter(second, "line(s) ");
    // A missing or negative old maximum rejects the file.
    if (!oldMax || *oldMax < 0.0) {
      result.Error = "Invalid flowline file.";
      return result;
    }
    const bool backward = second.find("Upstream") != std::string::npos;
    // Line 3: the numbers after their keywords, whatever their widths.
    const std::string& third = line(2);
    const std::optional<double> timeStep = NumberAfter(third, "Timestep");
    const std::optional<double> levels = NumberAfter(third, "Level(s)");
    const std::optional<double> porosity = NumberAfter(third, "Porosity");
    // Needs "Level" in the line and three numbers, with a porosity above 0; a porosity of 0 or NaN
    // fails the test.
    if (third.find("Level") == std::string::npos || !timeStep || !levels || !porosity || !(*porosity > 0.0)) {
      result.Error = "Invalid 3D flowline file.";
      return result;
    }
    if (!model.HasThickness()) {
      result.Error = "Thickness unit missing";
      return result;
    }
    if (log)
      log->WriteLine("\t\tFlowlines " + std::string(backward ? "Upstream" : "Downstream") + " time step (y) " +
                     FormatInt(RoundToInt(*timeStep), 1) + " levels " + FormatFixedWidth(*levels, 4, 2) + " Porosity " +
                     FormatFixedWidth(*porosity, 4, 2));

    TFlowlineSettings settings;
    settings.ThreeD = true;
    settings.Direction = backward ? 1.0 : -1.0;
    settings.TimeStep = *timeStep;
    settings.Levels = *levels;
    settings.Porosity = *porosity;
    settings.StopInMarkedArea = third.find("StopMarks") != std::string::npos;
    // The new maximum is, for example, 25 + 10 = 35 years.
    const double newMax = *oldMax + years;

    TFlowlineFileWriter writer(output);
    writer.Line(line(0));
    writer.Line(*oldMax == 0.0 ? second : second.substr(0, linesWord + 8) + " " + FormatFixedWidth(newMax, 5, 3));
    writer.Line(third);
    if (path) path->ThreeD = true;
    TNodeFlowCache flow(model, true);
    TLine3D tracer(model, settings, flow, TLine3DOutput{&host, &writer, nullptr, path}, 200000);
    TFlowlineBodyReader body(path, true, input.string());

    // At the end of a flowline (an empty line or the end of the file): trace it on when it
    // reached the old maximum.
    const auto endOfFlowline = [&] {
      // An empty flowline is neither counted nor continued.
      if (!body.HasPoint()) return;
      ++result.Lines;
      const auto& last = body.Last();
      const double endYears = last[3];
      // A line that ended more than 0.0001 years before the old maximum stopped for another reason
      // and stays as it is. After a stop, no further line is resumed.
      if (*oldMax == 0.0 || endYears < *oldMax - 0.0001 || result.Stopped) return;
      TFlowElement element;
      if (!ElementAt(model, last[0], last[1], element)) return;
      // Resumes at the last point, in days, from its own end time to that time plus years: an end
      // of 25 years and 10 more years trace from 25 to 35 years.
      if (!tracer.Resume(result.Lines, element, last[0], last[1], last[2], endYears * DaysPerYear,
                         (endYears + years) * DaysPerYear))
        return;
      ++result.Continued;
      while (tracer.Active()) tracer.Step();
      if (tracer.Result().Stop == TFlowStop::KeyboardInterrupt) result.Stopped = true;
    };
    // The body starts at the fourth line. The reader gets the 1-based line number of each line.
    // The end of a line is handled before its empty separator line is copied, so the tracer's
    // points are written before that separator.
    for (std::size_t i = 3; i < lines.size(); ++i) {
      if (lines[i].empty()) endOfFlowline();
      writer.Line(lines[i]);
      body.Take(lines[i], static_cast<int>(i) + 1);
    }
    // The last flowline may have no empty line after it.
    endOfFlowline();
    if (result.Stopped) return result;  // the writer leaves the old file as it was
    writer.Finish();
  } catch (const std::exception& error) {
    result.Error = error.what();
  }
  return result;
}

}  // namespace aquarond
