#pragma once
// The size table of a QZ file from the rows of the size window.
#include "make/MakeInputs.h"

#include <span>

namespace rv {

// Sets entries of `table` (numbered from 1; Count = its length, already set
// to 1.0) from data rows 1 to Count of the size window; rows beyond Count
// are not read, missing rows count as empty. An "Atom Number" cell is a
// comma-separated list of numbers n and ranges a-b (split at the item's
// first "-"); ranges are clipped to 1..Count, numbers outside it ignored,
// an empty cell skips the row. The "Size" cell is converted only when the
// row sets an entry. An empty or malformed number, or a bad size, throws
// ConversionError quoting the text.
void FillSizeTable(std::span<double> table, std::span<const SizeRow> rows);

} // namespace rv
