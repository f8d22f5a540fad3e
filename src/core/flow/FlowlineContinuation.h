#pragma once
/// The continuation of 3-dimensional flowline files: after a stress period of a transient run,
/// the lines that ran until the file's maximum time are traced on through the new heads.

#include <filesystem>
#include <string>

namespace aquarond {

class TFlowlineHost;
class TLogSink;
class TModel;
class TStroomBaan;
struct TPathRequest;

/// What a continuation did.
struct TContinuation {
  std::string Error;     ///< empty when all went well, else the message (nothing was written)
  int Lines = 0;         ///< flowlines in the file
  int Continued = 0;     ///< flowlines traced further
  bool Stopped = false;  ///< a stop request ended it (nothing was written)
};

/// Continues the flowlines of the 3-dimensional flowline file input by years (> 0) on model's
/// heads and layers, and writes the result to output (which may be input).
///
/// The header is checked and rewritten: line 1 must be the file title ("Invalid flowline
/// file."); line 2 gets the new maximum time, the old one plus years ("line(s) " and a blank,
/// 5:3), unless the old one is 0 (no limit: no line is continued and the line stays); line 3
/// must hold "Level" with the numbers after "Timestep", "Level(s)" and "Porosity", the porosity
/// above 0 ("Invalid 3D flowline file."). The log gets "\t\tFlowlines " + "Downstream" or
/// "Upstream" + " time step (y) " + the time step rounded + " levels " + levels (4:2) +
/// " Porosity " + porosity (4:2).
///
/// Every line of the body is copied (and added to path, when given). A flowline whose last
/// record's time is not below the old maximum less 0.0001 years, whose end point lies in an
/// element of the network and whose elevation lies above the bottom of the deepest aquifer is
/// traced on from there until its time plus years, its records appended before the empty line
/// that ends it; the others stay as they were. The output is written beside output and renamed
/// over it at the end. A stop request of host ends the continuation without writing.
TContinuation ContinueFlowlines(TModel& model, const std::filesystem::path& input, const std::filesystem::path& output,
                                double years, TFlowlineHost& host, TLogSink* log, TStroomBaan* path);

/// The continuation asked by the batch command PATH: request's files, years, model (required)
/// and log; the stop request of its run control ends it. path, when given, receives the lines
/// for a layer of the map.
TContinuation ContinueFlowlines(const TPathRequest& request, TStroomBaan* path);

}  // namespace aquarond
