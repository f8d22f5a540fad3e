#pragma once
#include <string>

namespace aquarond {
/// The program's version text, "major.minor.patch".
std::string VersionText();
}  // namespace aquarond
