#pragma once
/// The model file (".fem"): the network with every aquifer's parameters, the fixed heads, the
/// wells and label set 1, tied to its parameter files by the model identity.
///
/// Layout (CR LF lines, "." decimals, N nodes, E elements, L aquifers, W wells):
///   lines 1 .. 15   the header lines 0 .. 14 of the model
///   line 16         N E L W [" Labelname=" name of label set 1, when the set has names]
///   line 17, 18     XMax XMin / YMax YMin, 3 decimals
///   line 19         identity text, a blank, the identity text again ("0" without identity)
///   per node        a: boundary (1/0) x y FormatCompact(H0), per aquifer " 2"/" 0" (fixed) and
///                      FormatHead(H<n>)
///                   b: per aquifer FormatCompact(C<n>) FormatCompact(T<n>), each with a blank
///                   c: neighbours + 1, node number, the neighbour numbers, label 1 + 1 (when
///                      the node has a label)
///   W lines         aquifer node FormatCompact(Q), aquifers 1 .. L, nodes in order
///   then            the names of label set 1, one per line

#include <filesystem>
#include <string>

#include "files/TBestanden.h"
#include "model/TModel.h"
#include "support/TextFile.h"

namespace aquarond {

/// The bytes of the model file of model (Windows-1252, CR LF) with the given identity text
/// ("0" or ten characters). headError is the calculation's head criterion, m; it chooses the
/// digits of the heads (FormatHead). The extent line holds the extent of the nodes, whatever
/// the model's extent fields say.
std::string ModelFileText(const TModel& model, const std::string& identityText, double headError);

/// Reads a model file into model: the model is cleared first, then filled from the file, its
/// header line 0 made the model's own (older and network headers have their neighbours
/// ordered), the extent widened to the nodes and the centre computed. On success the identity of
/// the file becomes the registry's identity and the model file is registered under the file's
/// name as not modified.
///
/// Accepts the older variants: any non-zero fixed flag, blank lines and a "Labelname=" line
/// after the wells, and a first header line without "Aqua-Rond" (an element table follows the
/// wells and is skipped).
///
/// Refuses a model of more than MaxNodes nodes or MaxAquifers aquifers with "Model with <N>
/// nodes and <L> layers is not supported by this version". Every other damage gives a TFileError
/// naming the file and the line: no aquifer, negative counts, a neighbour count outside 1 ..
/// MaxNeighbours + 1, a neighbour number outside 1 .. N or equal to the node or listed twice, a
/// connection listed by one of its nodes only, a well's aquifer outside 1 .. L or node outside
/// 1 .. N, a label index outside the label names, a non-number, an unexpected end of the file.
/// After any failure the model is empty, the model file closed in the registry and the
/// registry's identity unchanged; the exception propagates.
void ReadModelFile(TModel& model, TBestanden& registry, const std::filesystem::path& file);

/// As above from a reader already opened; the model file is registered under reader.FileName().
void ReadModelFile(TModel& model, TBestanden& registry, TTextReader& reader);

/// Writes the model to the registered model file name and clears its modified flag. The
/// model's extent is recomputed first. The save is atomic: on failure the old file is left as
/// it was, the flag stays and TFileError names the file ("Invalid file name" while the model
/// file is untitled).
void WriteModelFile(TModel& model, TBestanden& registry, double headError);

/// Writes the model to file (atomically, as above); on success the model file is registered
/// under that name, not modified.
void WriteModelFile(TModel& model, TBestanden& registry, const std::filesystem::path& file, double headError);

}  // namespace aquarond
