/*
 * Implements the pause wait: sleeps in 5 ms steps until Pause clears or Terminate is raised.
 */
#include "calc/TRunControl.h"

#include <chrono>
#include <thread>

namespace aquarond {

void TRunControl::WaitWhilePaused() const {
  using namespace std::chrono_literals;
  while (Pause.load() && !Terminate.load()) std::this_thread::sleep_for(5ms);
}

}  // namespace aquarond
