#pragma once
/// Starting the program of the batch command DOS as a process of its own.

#include <functional>
#include <string>

#include "calc/run/TCalcHost.h"

namespace aquarond {

class TRunControl;

/// Starts the program request.Arguments[0] with the remaining arguments, directly (never
/// through a shell), in request.Directory, and waits until it ends. The program runs in a
/// process group of its own. While it runs the run control is polled: a stop or termination
/// request ends the whole group, the programs it started included (SIGTERM, then SIGKILL for
/// what is left after two seconds) (Stopped). With output empty the
/// program's standard output and error go to this process's own; otherwise both are merged and
/// handed to output line by line (without line ends). A program name without "/" is looked up
/// in the PATH of the environment.
TProgramResult RunProgramProcess(const TProgramRequest& request, const TRunControl& control,
                                 const std::function<void(const std::string&)>& output);

}  // namespace aquarond
