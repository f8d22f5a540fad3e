#pragma once
/// The connectivity list of a network (".fel"): its triangles as lines of three node numbers,
/// for programs that want the elements rather than the neighbour lists.

#include <filesystem>
#include <string>

namespace aquarond {

class TNodeList;

/// The bytes of the connectivity list: one line "i j k" (CR LF) per triangle, from its
/// lowest-numbered corner i, with j and k the two consecutive neighbours of i that close it
/// counter-clockwise; triangles by ascending i and, within i, in neighbour-list order (a boundary
/// node without its last-first pair). Every triangle appears once.
std::string ConnectivityListText(const TNodeList& nodes);

/// Writes ConnectivityListText of the nodes to path atomically; throws the TFileError of a
/// failed write (the old file stays as it was).
void WriteConnectivityList(const std::filesystem::path& path, const TNodeList& nodes);

}  // namespace aquarond
