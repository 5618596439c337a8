#pragma once
// Internals of the tile-wise drivers, shared by the overloads of every
// arity and reachable for tests.

#include "pixelops/DataProcessing.h"

#include "core/Point.h"
#include "core/Rect.h"

namespace Tavil::DataStorage::TileDriver {

inline constexpr int kMaxArguments = 5;
/// n arguments cut a result tile into at most n + 1 columns and rows.
inline constexpr int kMaxPieces = (kMaxArguments + 1) * (kMaxArguments + 1);

/// True when op.ArgumentType(slot) equals channelType; otherwise writes the
/// critical line "Different type of argument%d ( DataChannel: %d, Function:
/// %d )\n" and returns false.
bool checkArgumentType(const BaseDataProcessing& op, int slot, int channelType);

/// Cuts `area` (inside one result tile) into pieces that each lie inside one
/// tile of every argument, given the arguments' positions (x, y). Writes
/// them to `pieces` (room for kMaxPieces) in row-major order and returns
/// their count; together they cover `area` exactly.
int partitionByTiles(const Detail::RectT<int>& area, const Detail::PointT<int>* positions, int count,
                     Detail::RectT<int>* pieces);

/// The run behind every DataProcessing overload: `count` arguments.
void run(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument* const* args,
         int count, BaseProgressData* progress);

} // namespace Tavil::DataStorage::TileDriver
