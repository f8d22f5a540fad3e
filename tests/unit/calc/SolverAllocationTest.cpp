// The sweeps of the solver must not allocate: a steady solve and a time step count the heap
// allocations made after the working state is loaded. operator new is replaced for this test
// program; it counts only while a test asks it to.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CalcModels.h"
#include "calc/TEquations.h"
#include "calc/TSolver.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacement pair forwards to malloc and free, which the compiler cannot see match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// Every unaligned form of delete must match, or a sanitizer sees memory from its own new freed here.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace aquarond::test {

TEST(SolverAllocation, SweepsAllocateNothing) {
  TModel model;
  BuildRectangle(model, 20, 20, 10.0, 10.0, 2);
  SetAquifer(model, 1, 100.0, 200.0);
  SetAquifer(model, 2, 500.0, 50.0);
  model.CreateStorativity();
  model.TopSystem.AddDrainSystem(model.NodeCount());
  model.TopSystem.CreateEvaporation(model.NodeCount());
  for (Tnode* node : model.Nodes) {
    node->SetValue(ParamKind::Storativity, 1, 0.01);
    model.TopSystem.SetTop(node->Number, 1, -0.2, ParamKind::DrainLevel);
    model.TopSystem.SetTop(node->Number, 1, 20.0, ParamKind::DrainResistance);
  }
  model.Node(50)->Layers[2].Q = 500.0;
  TEquations equations;
  AssembleEquations(model, equations);
  TSolver solver(model, equations);
  TProgressRecord progress;
  progress.Iterations.reserve(100000);
  solver.SetProgress(&progress);

  for (bool transient : {false, true}) {
    SCOPED_TRACE(transient ? "time step" : "steady");
    progress.Iterations.clear();
    solver.LoadState();
    solver.CopyStartHeads();
    if (transient) {
      solver.UseTransientEquations(1.0, 0.7);
    } else {
      solver.UseSteadyEquations();
    }
    allocations = 0;
    counting = true;
    const TSolveResult result = solver.Iterate();
    counting = false;
    EXPECT_GT(result.Iterations, 20);
    EXPECT_EQ(allocations.load(), 0);
  }
}

}  // namespace aquarond::test
