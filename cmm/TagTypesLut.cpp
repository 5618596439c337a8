// LUT tags: dispatch by type, and the version-2 types 'mft1' (lut8) and
// 'mft2' (lut16).

#include "cmm/IccStream.h"
#include "cmm/Lut.h"
#include "cmm/Profile.h"
#include "cmm/Rounding.h"
#include "cmm/TagTypes.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Tavil::CMM::TagTypes {

namespace {

// Reads and writes LUT tags, with LoadLut and SaveLut choosing the routine by type word and the
// routines for lut8 and lut16 standing here. Both store a header, input curves, grid and output
// curves in that order, and the loaders check the sizes against the bytes left before the grid is
// allocated. Stages that do nothing are left out of the cLUT on load and written back as ramps or
// an identity matrix on save. A lut8 in a Lab profile is also re-encoded on load, which saving has
// to undo. LoadLut computes the evaluators last, once all stages are set.
constexpr int MaxLutChannels = 16;
constexpr int MaxGridPoints = 100;
constexpr int Lut8Entries = 256;

/// Common part of the lut8 and lut16 headers.
struct LutHeader {
    int inputs = 0, outputs = 0, gridPoints = 0;
    mat33fixed_t matrix;
};

bool readLutHeader(QDataStream& s, LutHeader& h)
{
    quint8 inputs = 0, outputs = 0, grid = 0, pad = 0;
    // The matrix is read whatever the channel count, because its words are in the stream even when
    // setMatrixUnlessIdentity will ignore them.
    s >> inputs >> outputs >> grid >> pad >> h.matrix[0] >> h.matrix[1] >> h.matrix[2];
    if (s.status() != QDataStream::Ok)
        return false;
    // The clamp to 16 channels also keeps later loops inside the curve arrays of Load_8 and
    // Load_16, which have MaxLutChannels elements.
    h.inputs = std::min<int>(inputs, MaxLutChannels);
    h.outputs = std::min<int>(outputs, MaxLutChannels);
    h.gridPoints = std::min<int>(grid, MaxGridPoints);
    // Interpolation needs two nodes per input, and a table needs channels.
    if (h.inputs == 0 || h.outputs == 0 || h.gridPoints < 2) {
        MarkCorrupt(s, "Invalid CLUT structure\n");
        return false;
    }
    return true;
}

/// Grid entries of a header, refused (stream marked) when they cannot fit
/// in the data left after `otherBytes`.
int64_t gridEntries(QDataStream& s, const LutHeader& h, int entryBytes, quint64 otherBytes)
{
    // The limit is the smaller of the engine's maximum and what the remaining bytes could hold.
    // For example, 33 points, 3 inputs and 4 outputs need 33 * 33 * 33 * 4 = 143748 entries, or
    // 287496 bytes in a lut16.
    const int64_t limit = std::min<int64_t>(cLUT::MaxGridEntries, BytesLeft(s) / entryBytes);
    const int64_t entries = cIpol3D::GridEntries(h.gridPoints, h.inputs, h.outputs, limit);
    // A grid that fits alone can still leave too little for the curves, so both are checked
    // together. The status test below keeps an error already set on the stream from being reported
    // twice.
    if (entries < 0 || !EnsureAvailable(s, quint64(entries) * quint64(entryBytes) + otherBytes)) {
        if (s.status() == QDataStream::Ok)
            MarkCorrupt(s, "Invalid CLUT structure\n");
        return -1;
    }
    return entries;
}

/// Reads one curve per channel; 8-bit curves widen to 16 bits.
bool readCurveSet(QDataStream& s, int channels, int entries, bool eightBit, cGammaTable* curves)
{
    for (int c = 0; c < channels; ++c) {
        curves[c].Resize(static_cast<unsigned long>(entries));
        const bool read = eightBit ? ReadU8ArrayAsU16(s, curves[c].Table().data(), size_t(entries))
                                   : ReadU16Array(s, curves[c].Table().data(), size_t(entries));
        if (!read)
            return false;
        // The samples went in through the raw table pointer, so the checksum has to be brought up
        // to date by hand.
        curves[c].UpdateChecksum();
    }
    return true;
}

/// A set of identities is no stage at all.
void setCurvesUnlessLinear(cLUT& lut, int which, int channels, const cGammaTable* curves)
{
    // One curve that is not linear stores the whole set, including any identities beside it.
    for (int c = 0; c < channels; ++c)
        if (!curves[c].IsLinear()) {
            lut.SetLinearTable(which, curves);
            return;
        }
}

void setMatrixUnlessIdentity(cLUT& lut, const LutHeader& h)
{
    // The tolerance is about 6.5 units of 1/65536, so a matrix that is only rounded away from
    // identity is dropped too, and is later saved as an exact identity.
    if (h.inputs == 3 && !h.matrix.IsIdentity(0.0001f))
        lut.SetMatrix(h.matrix);
}

// Tags listed here take PCS values as input; adjustLut8ForLab treats every other tag as having the
// PCS on its output side, unless the colour space is Lab as well.
bool isPcsInputTag(icTagSignature sig)
{
    switch (uint32_t(sig)) {
    case icSig("gamt"):
    case icSig("B2A0"):
    case icSig("B2A1"):
    case icSig("B2A2"):
    case icSig("pre0"):
    case icSig("pre1"):
    case icSig("pre2"):
        return true;
    default:
        return false;
    }
}

/// Scales each matrix column by 257/256 (or back), rounding in double so
/// that the round trip returns the original words.
mat33fixed_t scaleColumns(const mat33fixed_t& m, double factor)
{
    mat33fixed_t r;
    // The elements are raw fixed-point words: 65536 (1.0) becomes 65792, and 256/257 brings it
    // back. The first rounding is off by at most half a unit and the way back shrinks that error,
    // so the second rounding finds the original word.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = toFixed1516(double(m[i][j]) * factor / 65536.0);
    return r;
}

// Runs Lab white (L 100, a and b 0 in 16-bit version-2 encoding) through the LUT and returns the
// Euclidean distance from the device white; smaller is better, 0 an exact hit.
double labWhiteDistance(const cLUT& lut, int deviceChannels, const uint16_t* deviceWhite)
{
    const uint16_t labWhite[cLUT::MaxChannels] = {0xFF00, 0x8000, 0x8000};
    uint16_t out[cLUT::MaxChannels] = {};
    lut.Eval(labWhite, out);
    double sum = 0.0;
    for (int c = 0; c < deviceChannels && c < lut.Outputs(); ++c) {
        const double d = double(out[c]) - double(deviceWhite[c]);
        sum += d * d;
    }
    return std::sqrt(sum);
}

// A lut8 stores Lab in 8 bits where 0xFF means L 100 (and a, b 127), not the
// 0xFF00 of 16-bit version-2 Lab. Reading widened it by 257; the matrix
// takes 257/256 back on the Lab input side, and Lab outputs keep only their
// high byte.
void adjustLut8ForLab(const sTagIO& io, cLUT& lut)
{
    const cProfile& profile = *io.profile;
    if (profile.GetPCS() != icSigLabData)
        return;
    const double scale = 257.0 / 256.0;
    const auto scaleMatrix = [&] {
        // An identity matrix was dropped while loading, so the scaling starts from a fresh one. It
        // turns L 100 from 0xFF00 into 0xFF00 * 257 / 256 = 0xFFFF, the value that 0xFF was
        // widened to.
        const mat33fixed_t base = (lut.Flags() & LUT_HasMatrix) ? lut.Matrix() : mat33fixed_t::identity();
        lut.SetMatrix(scaleColumns(base, scale));
    };
    const auto maskGrid = [&] {
        for (uint16_t& v : lut.Grid())
            v &= 0xFF00;
    };
    // In all three branches the first argument of SetLut8LabEncoding goes with the scaled matrix
    // and the second with the masked grid.
    if (profile.GetColorSpace() == icSigLabData) {
        scaleMatrix();
        maskGrid();
        lut.SetLut8LabEncoding(true, true);
    } else if (isPcsInputTag(io.signature)) {
        scaleMatrix();
        lut.SetLut8LabEncoding(true, false);
    } else {
        maskGrid();
        lut.SetLut8LabEncoding(false, true);
    }
    if (!(lut.Flags() & LUT_HasMatrix))
        return;
    // Keep whichever reading of the matrix input lands nearer the device white.
    const uint16_t* deviceWhite = nullptr;
    const int channels = EndPointsBySpace(profile.GetColorSpace(), &deviceWhite, nullptr);
    // Both readings are tried on the LUT itself, so the setting must be made before each
    // evaluation and once more for the final choice.
    lut.SetMatrixSubtracts128(false);
    const double plain = channels ? labWhiteDistance(lut, channels, deviceWhite) : 0.0;
    lut.SetMatrixSubtracts128(true);
    const double shifted = channels ? labWhiteDistance(lut, channels, deviceWhite) : 0.0;
    // A tie keeps the plain reading. That includes a colour space without known end points, where
    // both distances are 0.
    lut.SetMatrixSubtracts128(shifted < plain);
}

/// The 0x1 matrix as the file holds it.
mat33fixed_t fileMatrix(const cLUT& lut)
{
    if (!(lut.Flags() & LUT_HasMatrix))
        return mat33fixed_t::identity();
    return lut.Lut8MatrixScaled() ? scaleColumns(lut.Matrix(), 256.0 / 257.0) : lut.Matrix();
}

void writeLutHeader(QDataStream& s, const cLUT& lut)
{
    const mat33fixed_t m = fileMatrix(lut);
    s << quint8(lut.Inputs()) << quint8(lut.Outputs()) << quint8(lut.GridPoints()) << quint8(0) << m[0] << m[1]
      << m[2];
}

/// Every curve of a set has `entries` samples.
bool curvesHaveEntries(const cLUT::CurveSet& curves, int channels, int entries)
{
    for (int c = 0; c < channels; ++c)
        if (curves[c].Size() != entries)
            return false;
    return true;
}

bool writeRamps8(QDataStream& s, int channels)
{
    // A lut8 has no way to leave curves out, so a missing set becomes ramps. Byte i widens to i *
    // 257 on reading, which is a straight line, and the set is dropped again.
    quint8 ramp[Lut8Entries];
    for (int i = 0; i < Lut8Entries; ++i)
        ramp[i] = quint8(i);
    for (int c = 0; c < channels; ++c)
        if (s.writeRawData(reinterpret_cast<const char*>(ramp), Lut8Entries) != Lut8Entries)
            return false;
    return true;
}

bool writeCurves8(QDataStream& s, const cLUT& lut, int which, eLUT_Flag flag, int channels, const char* message)
{
    if (!(lut.Flags() & flag))
        return writeRamps8(s, channels);
    const cLUT::CurveSet& curves = lut.Curves(which);
    // The lut8 header has no entry count, so a curve of any other length could not be read back.
    if (!curvesHaveEntries(curves, channels, Lut8Entries)) {
        qCritical("%s", message);
        return false;
    }
    for (int c = 0; c < channels; ++c)
        if (!WriteU16ArrayAsU8(s, curves[c].Table().data(), Lut8Entries, false))
            return false;
    return true;
}

bool writeCurves16(QDataStream& s, const cLUT& lut, int which, eLUT_Flag flag, int channels, int entries)
{
    // Two entries match the count that Save_16 puts in the header for a side without curves; the
    // two must change together.
    static const uint16_t identity[2] = {0, 0xFFFF};
    for (int c = 0; c < channels; ++c) {
        const bool written = (lut.Flags() & flag)
            ? WriteU16Array(s, lut.Curves(which)[c].Table().data(), size_t(entries))
            : WriteU16Array(s, identity, 2);
        if (!written)
            return false;
    }
    return true;
}

} // namespace

bool Load_8(sTagIO& io, cLUT& lut)
{
    QDataStream& s = *io.stream;
    LutHeader h;
    if (!readLutHeader(s, h))
        return false;
    const quint64 curveBytes = quint64(h.inputs + h.outputs) * Lut8Entries;
    const int64_t entries = gridEntries(s, h, 1, curveBytes);
    if (entries < 0 || !lut.Set3DGrid(h.gridPoints, h.inputs, h.outputs, false))
        return false;

    // Curves wait in local arrays until everything has been read, and only then is it decided
    // whether each set becomes a stage.
    cGammaTable inputCurves[MaxLutChannels], outputCurves[MaxLutChannels];
    if (!readCurveSet(s, h.inputs, Lut8Entries, true, inputCurves)
        || !ReadU8ArrayAsU16(s, lut.Grid().data(), size_t(entries))
        || !readCurveSet(s, h.outputs, Lut8Entries, true, outputCurves))
        return false;
    setCurvesUnlessLinear(lut, CurveSet_Input, h.inputs, inputCurves);
    setCurvesUnlessLinear(lut, CurveSet_Output, h.outputs, outputCurves);
    setMatrixUnlessIdentity(lut, h);
    lut.SetTagType(icSigLut8Type);
    // This has to come last: it builds on the file's matrix and evaluates the LUT with its curves
    // and grid in place.
    if (io.profile)
        adjustLut8ForLab(io, lut);
    return true;
}

bool Load_16(sTagIO& io, cLUT& lut)
{
    QDataStream& s = *io.stream;
    LutHeader h;
    if (!readLutHeader(s, h))
        return false;
    quint16 inputEntries = 0, outputEntries = 0;
    s >> inputEntries >> outputEntries;
    if (s.status() != QDataStream::Ok)
        return false;
    // Curves are interpolated between neighbouring samples.
    if (inputEntries < 2 || outputEntries < 2) {
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Invalid LUT16 curves of %d and %d entries\n", int(inputEntries), int(outputEntries));
        return false;
    }
    // With 3 input curves of 256 entries and 3 output curves of 4096 this is (768 + 12288) * 2 =
    // 26112 bytes.
    const quint64 curveBytes = (quint64(h.inputs) * inputEntries + quint64(h.outputs) * outputEntries) * 2;
    const int64_t entries = gridEntries(s, h, 2, curveBytes);
    if (entries < 0 || !lut.Set3DGrid(h.gridPoints, h.inputs, h.outputs, false))
        return false;

    cGammaTable inputCurves[MaxLutChannels], outputCurves[MaxLutChannels];
    if (!readCurveSet(s, h.inputs, inputEntries, false, inputCurves)
        || !ReadU16Array(s, lut.Grid().data(), size_t(entries))
        || !readCurveSet(s, h.outputs, outputEntries, false, outputCurves))
        return false;
    setCurvesUnlessLinear(lut, CurveSet_Input, h.inputs, inputCurves);
    setCurvesUnlessLinear(lut, CurveSet_Output, h.outputs, outputCurves);
    setMatrixUnlessIdentity(lut, h);
    lut.SetTagType(icSigLut16Type);
    return true;
}

bool Save_8(sTagIO& io, const cLUT& lut)
{
    QDataStream& s = *io.stream;
    writeLutHeader(s, lut);
    // A grid masked on load has to go out by its high byte: 0xFF00 must return to 0xFF, while
    // dividing by 257 would give 254.
    return writeCurves8(s, lut, CurveSet_Input, LUT_HasInputCurves, lut.Inputs(),
                        "LUT8 needs 256 entries on prelinearization\n")
        && WriteU16ArrayAsU8(s, lut.Grid().data(), lut.Grid().size(), lut.Lut8GridHighBytes())
        && writeCurves8(s, lut, CurveSet_Output, LUT_HasOutputCurves, lut.Outputs(),
                        "LUT8 needs 256 entries on postlinearization\n");
}

bool Save_16(sTagIO& io, const cLUT& lut)
{
    QDataStream& s = *io.stream;
    const int inputEntries = (lut.Flags() & LUT_HasInputCurves) ? lut.CurveEntries(CurveSet_Input) : 2;
    const int outputEntries = (lut.Flags() & LUT_HasOutputCurves) ? lut.CurveEntries(CurveSet_Output) : 2;
    // lut16 has one entry count per side: curves of other lengths cannot be
    // written without resampling them.
    if (((lut.Flags() & LUT_HasInputCurves)
         && !curvesHaveEntries(lut.Curves(CurveSet_Input), lut.Inputs(), inputEntries))
        || ((lut.Flags() & LUT_HasOutputCurves)
            && !curvesHaveEntries(lut.Curves(CurveSet_Output), lut.Outputs(), outputEntries))
        || inputEntries > 0xFFFF || outputEntries > 0xFFFF) {
        qCritical("LUT16 needs curves of one length per side\n");
        return false;
    }
    writeLutHeader(s, lut);
    s << quint16(inputEntries) << quint16(outputEntries);
    return writeCurves16(s, lut, CurveSet_Input, LUT_HasInputCurves, lut.Inputs(), inputEntries)
        && WriteU16Array(s, lut.Grid().data(), lut.Grid().size())
        && writeCurves16(s, lut, CurveSet_Output, LUT_HasOutputCurves, lut.Outputs(), outputEntries);
}

bool LoadLut(sTagIO& io, cLUT& lut)
{
    quint32 type = 0;
    if (!ReadTypeBase(*io.stream, {icSigLut8Type, icSigLut16Type, icSigLutAtoBType, icSigLutBtoAType}, type))
        return false;
    bool loaded = false;
    switch (type) {
    case icSigLut8Type:
        loaded = Load_8(io, lut);
        break;
    case icSigLut16Type:
        loaded = Load_16(io, lut);
        break;
    case icSigLutAtoBType:
        loaded = Load_AtoB_V4(io, lut);
        break;
    // ReadTypeBase lets only the four listed types through, so this is lutBtoA.
    default:
        loaded = Load_BtoA_V4(io, lut);
        break;
    }
    if (!loaded)
        return false;
    lut.CalcEvaluators();
    return io.stream->status() == QDataStream::Ok;
}

bool SaveLut(sTagIO& io, const cLUT& lut)
{
    // The type is checked before anything is written, so a LUT with another type leaves the stream
    // untouched.
    const quint32 type = lut.TagType();
    if (type != icSigLut8Type && type != icSigLut16Type && type != icSigLutAtoBType && type != icSigLutBtoAType) {
        qCritical("Bad tag signature %x found\n", type);
        return false;
    }
    *io.stream << icTagBase{type, 0};
    switch (type) {
    case icSigLut8Type:
        return Save_8(io, lut);
    case icSigLut16Type:
        return Save_16(io, lut);
    case icSigLutAtoBType:
        return Save_AtoB_V4(io, lut);
    default:
        return Save_BtoA_V4(io, lut);
    }
}

} // namespace Tavil::CMM::TagTypes
