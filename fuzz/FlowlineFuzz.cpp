// The flowline-file reader filling a flow path. No writer takes a flow path back to a file, so
// the target checks what the reader promises of the path: every line it starts has a point, and
// a 2-dimensional path has its points at elevation 0.

#include "FuzzSupport.h"
#include "flow/FlowlineFile.h"
#include "flow/TStroomBaan.h"
#include "support/Errors.h"

using namespace aquarond;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TStroomBaan path;
  TFlowlineKind kind;
  try {
    kind = ReadFlowlineFile(fuzz::ScratchFile("fuzz.flw", fuzz::Bytes(data, size)), path);
  } catch (const TFileError&) {
    return 0;
  }
  for (int i = 1; i <= path.LineCount(); ++i) {
    fuzz::Require(path.PointCount(i) > 0, "every line read has a point");
    if (kind == TFlowlineKind::TwoD) {
      for (const TStroomPunt& point : path.Line(i).Points())
        fuzz::Require(point.Z == 0.0, "a 2-dimensional point lies at elevation 0");
    }
  }
  return 0;
}
