#pragma once
/// "&Import" > "&Special ASCII files ..." and "&Export" > "&Special ASCII files ...": the current
/// quantity read from, or written to, a text file in one of the single-quantity layouts.

namespace aquarond {

class TCommandContext;

/// Asks for a file and imports it into the current quantity, the layout chosen by its
/// extension; a one-quantity import can be taken back with "Undo".
void ImportAsciiQuantity(TCommandContext& context);

/// Asks the layout ("Export special ASCII file", which offers the marked nodes only) and the
/// file, then writes the current quantity.
void ExportAsciiQuantity(TCommandContext& context);

}  // namespace aquarond
