#pragma once
// The images the drawing works on and the user's pencil marks, with their
// undo stack of stroke states.

#include "core/DataChannel.h"
#include "core/DataPalette.h"
#include "core/DataPyramid.h"
#include "core/Matrix.h"
#include "core/PixelPlane.h"
#include "core/Point.h"
#include "drawing/DataHolder.h"
#include "drawing/StrokesUndoRedo.h"

#include <cstdint>
#include <memory>

namespace Tavil::DataStorage {
class ProgressDataExt;
}

/// The one holder of the loaded photo, the shown drawing, the working plane
/// of a full run, the pencil marks and the mask computed from them. Plain
/// public members; the main window owns one for its whole life.
///
/// The marks are palette indices in `strokes`: 0 no mark, 1 and 2 the two
/// pencils. The mark operations write the low byte of `markValue`.
///
/// Before the first initStroke every pyramid and channel is empty and the
/// mark operations do nothing.
///
/// Thread safety: none of its own. The GUI thread uses it; during a full
/// run the GUI leaves it alone and the filter thread reads source, strokes
/// and luminance and writes workPlane, mask, maskStateId and maskReady.
class DataUtils {
public:
    enum DataMode : int {
        DataMode_None = 0,
        DataMode_Before = 1, ///< the photo is shown
        DataMode_After = 2,  ///< the drawing is shown
    };

    /// Palette entries of the strokes image (0xAARRGGBB).
    static constexpr std::uint32_t kNoMarkColor = 0x00000000u;
    static constexpr std::uint32_t kRedPencilColor = 0xFFFF0000u;
    static constexpr std::uint32_t kGreenPencilColor = 0xFF00FF00u;
    static constexpr std::uint32_t kBluePencilColor = 0xFF0000FFu;

    DataUtils();
    ~DataUtils();
    DataUtils(const DataUtils&) = delete;
    DataUtils& operator=(const DataUtils&) = delete;

    /// The three-entry palette of the marks: no mark, the pencil of value 1
    /// (green when `greenPencil`, else red), the blue pencil of value 2.
    static Tavil::DataStorage::DataPalettePtr makeStrokesPalette(bool greenPencil);

    void setMode(DataMode newMode);

    /// Resets the marks for a newly loaded photo (source filled): clears
    /// the undo stack, forgets the luminance cache and the mask's state,
    /// and makes strokes (indexed, palette of makeStrokesPalette) and mask
    /// (8-bit) zero images of the photo's size. changeFlags and markValue
    /// stay as they are.
    void initStroke(bool greenPencil);

    /// Marks the pixels of a disc. The box is D = round(2 radius) pixels
    /// wide and high from round(centre - radius); with radius > 1 a pixel
    /// is marked when its centre lies within radius of the box's centre,
    /// otherwise the whole box is marked. Clipped to the image; notifies
    /// the strokes pyramid.
    void MarkCircle(const Tavil::Detail::PointT<float>& centre, float radius);
    /// Marks the pixels whose centres lie closer than radius to the segment
    /// from..to (a straight mark with round ends). Equal end points mark
    /// nothing. Long slanted strokes are drawn in pieces whose boxes stay
    /// close to the stroke. Clipped to the image; notifies the pyramid.
    void MarkStroke(const Tavil::Detail::PointT<float>& from, const Tavil::Detail::PointT<float>& to,
                    float radius);

    /// Stores a snapshot of the live marks and mask on the undo stack, then
    /// takes `flags` (StrokeChangeFlag bits) as what the coming change
    /// touches. The brush tool calls it with Change_Strokes before a stroke.
    void pushState(int flags);
    /// One stroke state back; nothing when there is none below.
    void undo();
    /// One stroke state forward; nothing at the last stored state.
    void redo();
    /// Records a change of the live state (`flags`) in its stored copy, so
    /// that stepping away and back does not lose it; with Change_Mask the
    /// mask and maskStateId are stored. The filter thread calls it after it
    /// computed the mask.
    void updateState(int flags);
    /// Jumps to the stored state at `position`; nothing for a position
    /// outside the stack or equal to the present one.
    void undoState(int position);

    /// Computes `mask` from the marks when the live stroke state asks for
    /// it; true when a new mask was stored. Defined with the stroke masks.
    bool calcStrokes(Tavil::DataStorage::ProgressDataExt* progress);

    /// Working plane of a full run: the photo copied in, the drawing out.
    Tavil::DataStorage::PixelPlane workPlane;
    /// The loaded photo.
    Tavil::DataStorage::DataPyramid source;
    /// The drawing shown in the After view.
    Tavil::DataStorage::DataPyramid result;
    DataMode mode = DataMode_None;
    /// The palette index (0, 1 or 2) that the mark operations write.
    int markValue = 0;
    /// The stack of stored stroke states.
    std::unique_ptr<StrokesUndoRedo> undoRedo;
    /// StrokeChangeFlag bits: what changed since the last stored state.
    int changeFlags = 0;
    /// The pencil marks: one 8-bit Channel_Indexed channel, 3-entry palette.
    Tavil::DataStorage::DataPyramid strokes;
    /// 8-bit blur/mix mask of the photo's size, computed from the marks.
    Tavil::DataStorage::DataChannel mask;
    /// Scratch rectangle of the mark operations (row stride = width).
    Tavil::MatrixDynamic<unsigned char> markBuffer;
    /// Cache of the photo's luminance; empty until the mask first needs it.
    Tavil::DataStorage::DataChannel luminance;
    /// Id of the stroke state for which `mask` was computed; 0 = none.
    int maskStateId = 0;
    /// Whether `mask` holds a computed mask for maskStateId.
    bool maskReady = false;

private:
    /// A new state holding the live marks, mask, mask id and changeFlags.
    DataHolderPtr snapshot() const;
    /// Brings back what `flags` names of `state`: the marks, the mask.
    void restore(const DataHolder& state, int flags);
};
