#pragma once
// The four option records the main window hands to the drawing filter. Each
// default is the value a fresh worker starts with. Plain values: copy freely.

#include <QPointF>

class QImage;

/// Parameters of the tone pre-stage (LumbraFilter::PreFilter).
struct PreFilterOption {
    /// Spatial coefficient of the bilateral smoothing: tap i weighs exp(-i^2 * spatialFalloff).
    float spatialFalloff = 0.12f;
    /// Range coefficient: a luminance difference d weighs exp(-d^2 * rangeFalloff).
    float rangeFalloff = 0.012f;
    /// Sigmas of the narrow and wide Gaussians of the difference of Gaussians.
    float sigmaNarrow = 0.1f;
    float sigmaWide = 0.35f;
    /// Enters the neutral level of the difference of Gaussians as 1/toneRange.
    float toneRange = 230.0f;
    /// Width of the soft threshold above the neutral level.
    float edgeWidth = 0.00018f;
    /// The soft threshold starts edgeWidth * edgeLowFactor below the neutral level.
    float edgeLowFactor = 3.5f;
};

/// Parameters of the stroke placement (LumbraFilter::FilterImage).
struct FilterOption {
    /// A stroke grows while drawn tone >= target * midtonesFactor + midtonesOffset.
    float midtonesFactor = 1.0f;
    float midtonesOffset = 0.0f;
    /// Longest stroke; each half is traced at most maxLength / 2.
    float maxLength = 10.0f;
    /// Strokes not longer than this are not drawn.
    float minLength = 2.6f;
    /// Step along the stroke direction while tracing (must be > 0).
    float traceStep = 0.3f;
    /// Step of the stroke parameter t (0..1) between two stamps (must be > 0).
    float stampStep = 0.2f;
    /// Candidate directions of the structure test; the stage uses 1..99.
    int directionCount = 48;
    /// Length of the offset with which a direction is tested.
    float probeDistance = 2.0f;
    /// The direction test compares a (2 * probeRadius + 1)^2 window.
    int probeRadius = 2;
    /// A stamp darkens a pixel at distance d from the axis by strokeIntensity * exp(-strokeFalloff * d).
    float strokeFalloff = 1.2f;
    float strokeIntensity = 5.0f;
    /// Carried and compared, read by no stage.
    float spare1 = 0.0f;
    float spare2 = 0.15f;
    /// Where the activity map reaches this, strokes follow the local structure.
    float sharpenThreshold = 3000.0f;
    /// Hatching angle in degrees.
    int angle = 45;
    /// Strokes carry the photo's colour.
    bool colorStrokes = false;

    /// All fifteen numeric fields and colorStrokes equal; floats compare with
    /// ==, so a NaN field never compares equal.
    bool operator==(const FilterOption& other) const;
    bool operator!=(const FilterOption& other) const { return !(*this == other); }
};

/// Parameters of the background processing (LumbraFilter::FilterBluring and
/// the mixing of the worker).
struct BluringOption {
    /// 0 none ("Lumbra"), 1 mixed with the photo ("Lumbra & Photo"),
    /// 2 mixed with a blur ("Lumbra & Blur").
    int kind = 0;
    /// For kind 2: 0 "Drawing on Blur", 1 "Blur Photo", 2 "Blur Lumbra".
    int order = 0;
    /// 0 Gaussian, 1 motion, 2 radial.
    int method = 0;
    /// The mixed-in background is turned to gray first.
    bool gray = false;
    /// Gaussian sigma in pixels.
    float radius = 10.0f;
    /// Motion direction in degrees and half-length of the motion box in pixels.
    int motionAngle = 45;
    int motionDistance = 30;
    /// Strength of the radial blur; mode 0 spin, 1 zoom.
    int radialAmount = 30;
    int radialMode = 0;
};

/// Parameters of the paper surface.
struct SurfaceOption {
    bool apply = false;
    /// Which of the texture chooser's names textureName holds; compared only.
    bool textureSource = true;
    /// Zero-terminated texture name; compared only.
    char textureName[1024] = {};
    /// The texture picture the surface stage reads; not owned.
    QImage* texture = nullptr;
    float textureScale = 1.0f;
    /// 0 simple mosaic, 1 mirror mosaic, 2 texture generation.
    int tiling = 1;
    /// Light point of the relief lighting.
    QPointF light{-0.55, -0.55};
    float brightness = 0.4f;
    float contrast = 1.2f;
    float contrastDegree = 2.0f;
    float distortion = 4.0f;

    /// True unless the lighting fields (light, brightness, contrast,
    /// contrastDegree, distortion) are all equal. The light points compare
    /// fuzzily: each coordinate equal within 1e-12 of the smaller magnitude.
    /// The texture fields are not compared here.
    bool operator!=(const SurfaceOption& other) const;
};
