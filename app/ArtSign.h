#pragma once
// The signature: a line of text rendered with a glow into a small picture,
// placed at one of twelve spots along the image's edges, shown over the
// result as a decoration and blended into what is saved or printed.
// GUI thread only.

#include "app/ArtsignOption.h"
#include "cmm/Profile.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/Rect.h"
#include "core/SmartPtr.h"
#include "view/Decoration.h"

#include <QFontDatabase>

namespace Tavil::GPU {
class FastViewport;
}

/// Where a location code puts the signature: for angle 0 the picture's
/// top-left corner, for +-90 its centre, about which it is turned.
struct SignPlacement {
    int tx = 0;
    int ty = 0;
    int angle = 0;
};

class ArtSign
{
public:
    ArtSign() = default;
    ArtSign(const ArtSign&) = delete;
    ArtSign& operator=(const ArtSign&) = delete;

    /// Builds the overlay: the picture (id 2) and a hidden outline (id 1).
    void signCreateDecor(bool ants);
    /// Renders `image` from the options; colours are made for `profile`.
    void signRemakeImage(const ArtsignOption& option, Tavil::SmartPtr<Tavil::CMM::cProfile> profile);
    /// Places the signature (recompute) and refreshes the overlay when the
    /// visible part changed or `force` is set.
    void signUpdateDecor(const ArtsignOption& option, bool recompute, bool force);
    /// Blends the placed signature into the colour channels of `pyramid`
    /// (and unites the alphas when it has one). Nothing for an empty imageRect.
    void signApplyTo(Tavil::DataStorage::DataPyramid& pyramid) const;

    /// The placement of a sw x sh signature for `code` = side + alignment
    /// on an iw x ih image; unknown codes give the top-left corner.
    static SignPlacement placement(int code, int sw, int sh, int iw, int ih);
    /// Sigma of the glow for the options, in pixels.
    static float glowRadius(const ArtsignOption& option);
    /// The blank border around the text: half the pixel size, made even.
    static int margin(int pixelSize);

    Tavil::GPU::FastViewport* viewport = nullptr;
    QFontDatabase fontDatabase;
    Tavil::GPU::Decoration decoration;
    Tavil::DataStorage::PixelPlane image;
    int angle = 0;
    Tavil::Detail::RectT<int> imageRect;
    Tavil::Detail::RectT<int> visiblePart;
    Tavil::Detail::RectT<int> targetRect;
};
