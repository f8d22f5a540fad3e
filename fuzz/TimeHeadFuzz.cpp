// The result-file reader of the time curves. Every value the file announces can be read: the
// layers, columns and times it answers address values that exist.

#include <cmath>

#include "FuzzSupport.h"
#include "charts/TTimeHeadFile.h"
#include "support/Errors.h"

using namespace aquarond;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TTimeHeadFile file;
  int lastProgress = -1;
  try {
    file = ParseTimeHeadFile(fuzz::Bytes(data, size), "fuzz.hds", [&](int times) { lastProgress = times; });
  } catch (const TFileError&) {
    return 0;
  }
  fuzz::Require(lastProgress == -1 || lastProgress == file.TimeCount(), "the last progress counts every time read");
  double sum = 0.0;
  for (int l = 1; l <= file.LayerCount(); ++l) {
    sum += file.LayerNumber(l);
    for (int c = 1; c <= file.ColumnCount(); ++c) {
      sum += file.Column(c).X + file.Column(c).Y;
      for (int t = 1; t <= file.TimeCount(); ++t) sum += file.Value(l, c, t) + file.Time(t);
    }
  }
  // Keeps the reads from being optimised away.
  if (std::isnan(sum) && size == 0) std::abort();
  return 0;
}
