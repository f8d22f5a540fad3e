#pragma once
/// Reading HPGL plot files back in the tests: the strokes and labels a plotter would draw.

#include <string>
#include <utility>
#include <vector>

#include "support/Errors.h"
#include "support/NumberText.h"

namespace aquarond::test {

/// A pen stroke of an HPGL file: the pen and the points one line runs through, in plotter units.
struct THpglStroke {
  int Pen = 0;
  std::vector<std::pair<long long, long long>> Points;
};

/// A text of an HPGL file: where "LB" wrote it and what.
struct THpglLabel {
  long long X = 0;
  long long Y = 0;
  std::string Text;  ///< Windows-1252 bytes
};

/// The strokes and labels of HPGL text (IN, IP, SI, SP, PU, PD, PA, LB; other commands are
/// passed over): what a plotter would draw.
struct THpglDrawing {
  std::vector<THpglStroke> Strokes;
  std::vector<THpglLabel> Labels;
};

/// Reads back HPGL bytes as a plotter would; throws TFileError for a command it cannot read.

/// Reads back HPGL bytes as a plotter would (IN, IP, SI, SP, PU, PD, PA, LB); throws TFileError
/// for a command it cannot read.
inline THpglDrawing ReadHpgl(const std::string& bytes) {
  THpglDrawing drawing;
  std::size_t pos = 0;
  int pen = 0;
  bool down = false;
  std::pair<long long, long long> at{0, 0};
  THpglStroke* stroke = nullptr;
  const auto fail = [&](const std::string& what) {
    throw TFileError("HPGL: " + what + " at byte " + std::to_string(pos));
  };
  while (pos < bytes.size()) {
    if (bytes[pos] == '\r' || bytes[pos] == '\n' || bytes[pos] == ' ') {
      ++pos;
      continue;
    }
    if (pos + 2 > bytes.size()) fail("a cut command");
    const std::string command = bytes.substr(pos, 2);
    pos += 2;
    if (command == "LB") {
      const std::size_t end = bytes.find('\x03', pos);
      if (end == std::string::npos) fail("a label without its end");
      drawing.Labels.push_back({at.first, at.second, bytes.substr(pos, end - pos)});
      pos = end + 1;
      continue;
    }
    const std::size_t end = bytes.find(';', pos);
    if (end == std::string::npos) fail("a command without ';'");
    const std::string parameters = bytes.substr(pos, end - pos);
    pos = end + 1;
    std::vector<long long> numbers;
    std::size_t from = 0;
    while (from < parameters.size()) {
      const std::size_t comma = std::min(parameters.find(',', from), parameters.size());
      long long number = 0;
      if (command != "SI" && !ParseInt(parameters.substr(from, comma - from), number)) fail("a number expected");
      numbers.push_back(number);
      from = comma + 1;
    }
    if (command == "SP") {
      pen = numbers.empty() ? 0 : static_cast<int>(numbers[0]);
      stroke = nullptr;
    } else if (command == "PU" || command == "PD" || command == "PA") {
      if (command != "PA") down = command == "PD";
      if (numbers.size() % 2 != 0) fail("an odd count of coordinates");
      if (!down) stroke = nullptr;
      if (down && numbers.empty() && stroke == nullptr) {  // a dot
        drawing.Strokes.push_back({pen, {at, at}});
      }
      for (std::size_t i = 0; i < numbers.size(); i += 2) {
        const std::pair<long long, long long> next{numbers[i], numbers[i + 1]};
        if (down) {
          if (stroke == nullptr) {
            drawing.Strokes.push_back({pen, {at}});
            stroke = &drawing.Strokes.back();
          }
          stroke->Points.push_back(next);
        }
        at = next;
      }
    } else if (command != "IN" && command != "IP" && command != "SI") {
      fail("an unknown command " + command);
    }
  }
  return drawing;
}

}  // namespace aquarond::test
