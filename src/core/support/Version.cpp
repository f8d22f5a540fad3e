/*
 * Answers the program's version text, the AQUAROND_VERSION macro as a string.
 */
#include "support/Version.h"

namespace aquarond {
std::string VersionText() { return AQUAROND_VERSION; }
}  // namespace aquarond
