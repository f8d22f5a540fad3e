#pragma once
/// Refining a marked part of a network and finding badly shaped places in it.

#include <functional>

#include "network/NetworkEditing.h"

namespace aquarond {

/// Texts of refinement and marking.
namespace RefineText {
inline constexpr const char* TooManyNodes = "Number of nodes too large";
inline constexpr const char* TooManyNeighbours = "Too many neighboring nodes at node no. ";
inline constexpr const char* OutOfMemory = "Out of memory. ";
inline constexpr const char* NodesWillBeInserted = " Nodes will be inserted";
inline constexpr const char* GridError = "Grid error at node: ";
inline constexpr const char* GridErrorHelp1 = "First activate Relocate node (Ins)";
inline constexpr const char* GridErrorHelp2 = "Then replace node with Ctrl pressed";
}  // namespace RefineText

/// Called before each new node is inserted with the number inserted so far; it may throw
/// std::bad_alloc to stand for memory running out.
using TInsertionWatch = std::function<void(int inserted)>;

/// Refines the marked area: every connection between two marked nodes gets a node at its middle
/// (data averaged, a boundary node on a boundary connection), inserted directly after its lower
/// end, highest ends first. A triangle with three marked corners becomes four, one with two
/// marked corners two; every new connection adds one element. Refused, with nothing changed, by
/// "No marked nodes" (error), "Number of nodes too large" (more than MaxNodes) or "Too many
/// neighboring nodes at node no. <u>" (an unmarked node would get more than 20 connections; u
/// becomes current), both warnings. All or nothing: when memory runs out the network stays as
/// it was and the error "Out of memory. <n> Nodes will be inserted" names the nodes inserted
/// before. The current node stays the same node.
TEditResult RefineMarkedArea(TModel& model, const TInsertionWatch& watch = {});

/// Marks every node at which two neighbours that follow each other round it (for a boundary
/// node not across the outside) lie more than degrees apart; earlier marks stay. A gap of 180
/// degrees or more shows the warning "Grid error at node: <n>" with the advice to repair it,
/// the first such node becoming current. Done when a node was marked.
TEditResult MarkNodesByAngle(TModel& model, double degrees);

/// Marks every node with at least count connections; earlier marks stay. Done when a node was
/// marked.
TEditResult MarkNodesByCount(TModel& model, int count);

}  // namespace aquarond
