#pragma once
// RGBA8: the interleaved layout in which the drawing filter reads the photo
// and writes every stage's picture (R, G, B, alpha, one byte each).

#include "core/PixelFormat.h"

/// The storage format of RGBA8. Safe from any thread.
const Tavil::DataStorage::PixelFormat& rgba8Format();
