/*
 * Sets up the marks' state and renews it for each photo: initStroke sizes the blank strokes and
 * mask from source, so source must be filled first, and it empties the undo stack because the
 * stored states hold channels of the previous photo.
 */
#include "drawing/DataUtils.h"

#include "core/Channel.h"

using Tavil::DataStorage::DataChannel;
using Tavil::DataStorage::DataPalette;
using Tavil::DataStorage::DataPalettePtr;
using Tavil::DataStorage::DataPyramid;

DataUtils::DataUtils() : undoRedo(std::make_unique<StrokesUndoRedo>()) {}

DataUtils::~DataUtils()
{
    // The stack goes first, before the images its states were taken from.
    undoRedo.reset();
}

DataPalettePtr DataUtils::makeStrokesPalette(bool greenPencil)
{
    DataPalettePtr palette(new DataPalette);
    DataPalette& entries = *palette.rw();
    entries.setRgbCount(3);
    // The entry index is the mark value stored in the strokes, so this order must stay.
    entries.setRgb(0, kNoMarkColor);
    entries.setRgb(1, greenPencil ? kGreenPencilColor : kRedPencilColor);
    entries.setRgb(2, kBluePencilColor);
    return palette;
}

void DataUtils::setMode(DataMode newMode)
{
    if (newMode != mode)
        mode = newMode;
}

void DataUtils::initStroke(bool greenPencil)
{
    undoRedo->clear();
    luminance = DataChannel();
    maskStateId = 0;
    maskReady = false;
    strokes = DataPyramid(makeStrokesPalette(greenPencil), source.size(), DataPyramid::ProfilePtr());
    mask = DataChannel(source.size(), Tavil::DataStorage::Type_8bit);
}
