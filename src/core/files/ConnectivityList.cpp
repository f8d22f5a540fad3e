/*
 * Turns the triangles that ForEachTriangle visits into text lines of three node numbers ending in
 * CR LF, and hands the whole text to SaveBytesAtomic as one write.
 */
#include "files/ConnectivityList.h"

#include "model/TNodeList.h"
#include "model/Triangles.h"
#include "support/TextFile.h"

namespace aquarond {

std::string ConnectivityListText(const TNodeList& nodes) {
  std::string text;
  ForEachTriangle(nodes, [&text](const Tnode& a, const Tnode& b, const Tnode& c) {
    text += std::to_string(a.Number);
    text += ' ';
    text += std::to_string(b.Number);
    text += ' ';
    text += std::to_string(c.Number);
    text += "\r\n";
  });
  return text;
}

void WriteConnectivityList(const std::filesystem::path& path, const TNodeList& nodes) {
  SaveBytesAtomic(path, ConnectivityListText(nodes));
}

}  // namespace aquarond
