// Version-4 LUT tags 'mAB ' (lutAtoB) and 'mBA ' (lutBtoA): up to five
// elements (B curves, matrix with offset, M curves, CLUT, A curves), each at
// its own offset from the element start.

#include "cmm/IccStream.h"
#include "cmm/Lut.h"
#include "cmm/Profile.h"
#include "cmm/TagTypes.h"

#include <QIODevice>
#include <QtGlobal>

#include <algorithm>

namespace Tavil::CMM::TagTypes {

namespace {

// Reads and writes both version-4 LUT types with one loader and one writer, steered by a V4Layout
// that says which cLUT slot, flag and channel count each element uses. Loading reads the table of
// five offsets and seeks to each element present, an offset of 0 meaning the stage is absent.
// Saving writes zero offsets first, then the elements, and goes back to fill in the real
// positions, so the device must be seekable. The channel counts have to be set in the cLUT before
// its CLUT is read, because ReadCLUT_V4 takes them from there.
constexpr int MaxLutChannels = 16;
constexpr int MaxGridPoints = 100;

/// Where each element goes in a cLUT, by direction.
struct V4Layout {
    int bCurves, mCurves, aCurves;
    eLUT_Flag bFlag, matrix, mFlag, aFlag;
    // True when the set has one curve per output channel, false for one per input. In lutAtoB with
    // 4 inputs and 3 outputs there are 3 B, 3 M and 4 A curves.
    bool bOnOutputs, mOnOutputs, aOnOutputs;
};

// lutAtoB: A curves, CLUT, M curves, matrix, B curves (device to PCS).
constexpr V4Layout AtoB{CurveSet_Output, CurveSet_Output2, CurveSet_Input,
                        LUT_HasOutputCurves, LUT_HasOutputMatrix, LUT_HasOutputCurves2, LUT_HasInputCurves,
                        true, true, false};
// lutBtoA: B curves, matrix, M curves, CLUT, A curves (PCS to device).
constexpr V4Layout BtoA{CurveSet_Input, CurveSet_Input2, CurveSet_Output,
                        LUT_HasInputCurves, LUT_HasInputMatrix, LUT_HasInputCurves2, LUT_HasOutputCurves,
                        false, false, true};

bool seekElement(sTagIO& io, quint32 offset)
{
    // Offsets in the file count from the start of the element, type base included, and saveV4
    // computes them from the same origin.
    return SeekWithin(*io.stream, io.offset + qint64(offset));
}

bool readCurveElements(QDataStream& s, int channels, cGammaTable* curves)
{
    // Each curve is a complete element with its own type word and length, so the next one is found
    // only by reading this one and skipping its padding.
    for (int c = 0; c < channels; ++c)
        if (!LoadCurve(s, curves[c]) || !SkipAlignment(s))
            return false;
    return true;
}

bool readMatrixElement(QDataStream& s, mat33fixed_t& matrix, vec3fixed_t& offset)
{
    // Nine matrix values come row by row, then the three offsets. One status check at the end is
    // enough, because QDataStream keeps its first error.
    qint32 values[12] = {};
    for (qint32& v : values)
        s >> v;
    for (int i = 0; i < 3; ++i)
        matrix[i] = vec3fixed_t(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
    offset = vec3fixed_t(values[9], values[10], values[11]);
    return s.status() == QDataStream::Ok;
}

/// Tags whose input side is the PCS, and those whose output side is.
bool pcsInput(icTagSignature sig)
{
    const uint32_t s = sig;
    return s == icSig("B2A0") || s == icSig("B2A1") || s == icSig("B2A2") || s == icSig("gamt")
        || s == icSig("pre0") || s == icSig("pre1") || s == icSig("pre2");
}

bool pcsOutput(icTagSignature sig)
{
    // The preview tags are in this list and in pcsInput, since they lead from PCS to PCS.
    const uint32_t s = sig;
    return s == icSig("A2B0") || s == icSig("A2B1") || s == icSig("A2B2") || s == icSig("pre0")
        || s == icSig("pre1") || s == icSig("pre2");
}

bool loadV4(sTagIO& io, cLUT& lut, const V4Layout& layout, icTagTypeSignature type)
{
    QDataStream& s = *io.stream;
    quint8 inputs = 0, outputs = 0;
    quint16 reserved = 0;
    quint32 offsetB = 0, offsetMatrix = 0, offsetM = 0, offsetClut = 0, offsetA = 0;
    // The offsets stand in the order B, matrix, M, CLUT, A. This header takes 24 bytes after the 8
    // of the type base, so the elements begin at offset 32 at the earliest.
    s >> inputs >> outputs >> reserved >> offsetB >> offsetMatrix >> offsetM >> offsetClut >> offsetA;
    if (s.status() != QDataStream::Ok)
        return false;
    const int in = std::min<int>(inputs, MaxLutChannels);
    const int out = std::min<int>(outputs, MaxLutChannels);
    if (in == 0 || out == 0) {
        MarkCorrupt(s, "Invalid CLUT structure\n");
        return false;
    }
    // With 0 grid points this only records the channel counts, which ReadCLUT_V4 needs and which
    // also serve a LUT that has no CLUT.
    lut.Set3DGrid(0, in, out, false);
    lut.SetTagType(type);

    const auto curveSet = [&](quint32 offset, int which, bool onOutputs) {
        // An absent element is a success and leaves its stage unset.
        if (offset == 0)
            return true;
        cGammaTable curves[MaxLutChannels];
        if (!seekElement(io, offset) || !readCurveElements(s, onOutputs ? out : in, curves))
            return false;
        lut.SetLinearTable(which, curves);
        return true;
    };
    // The reading order is free because each element is sought by its own offset. Afterwards the
    // stream stands behind the element read last, which need not be the end of the tag.
    if (!curveSet(offsetB, layout.bCurves, layout.bOnOutputs) || !curveSet(offsetM, layout.mCurves, layout.mOnOutputs)
        || !curveSet(offsetA, layout.aCurves, layout.aOnOutputs))
        return false;
    if (offsetMatrix != 0) {
        mat33fixed_t matrix;
        vec3fixed_t offset;
        if (!seekElement(io, offsetMatrix) || !readMatrixElement(s, matrix, offset))
            return false;
        lut.SetMatrix(layout.matrix, matrix, offset);
    }
    if (offsetClut != 0 && !ReadCLUT_V4(io, lut, io.offset + qint64(offsetClut)))
        return false;

    // Version-4 Lab reaches the engine's version-2 Lab at the PCS side(s).
    if (io.profile && io.profile->IsVersion4() && io.profile->GetPCS() == icSigLabData) {
        eLUT_Flags flags;
        // These are two separate tests on purpose: B2A0 gets only the input conversion, A2B0 only
        // the output one, and pre0 both.
        if (pcsInput(io.signature))
            flags |= LUT_LabV2InputToV4;
        if (pcsOutput(io.signature))
            flags |= LUT_LabV4OutputToV2;
        lut.SetFlags(flags);
    }
    return true;
}

bool writeCurveElements(QDataStream& s, const cLUT::CurveSet& curves, int channels, bool version4)
{
    // The padding after each curve is what readCurveElements skips, so the two must stay in step.
    for (int c = 0; c < channels; ++c)
        if (!SaveCurve(s, curves[c], version4) || !WriteAlignment(s))
            return false;
    return true;
}

bool writeClutElement(QDataStream& s, const cLUT& lut)
{
    // Sixteen bytes of grid points, one per possible input, are followed by the precision in bytes
    // per entry and three zero bytes. The reader compares only as many counts as there are inputs.
    quint8 header[20] = {};
    std::fill(header, header + 16, quint8(lut.GridPoints()));
    header[16] = quint8(lut.Precision());
    s.writeRawData(reinterpret_cast<const char*>(header), 20);
    if (lut.Precision() == 1)
        return WriteU16ArrayAsU8(s, lut.Grid().data(), lut.Grid().size(), false) && WriteAlignment(s);
    if (lut.Precision() == 2)
        return WriteU16Array(s, lut.Grid().data(), lut.Grid().size()) && WriteAlignment(s);
    return s.status() == QDataStream::Ok;
}

bool saveV4(sTagIO& io, const cLUT& lut, const V4Layout& layout)
{
    QDataStream& s = *io.stream;
    QIODevice* device = s.device();
    const bool version4 = io.profile && io.profile->IsVersion4();
    s << quint8(lut.Inputs()) << quint8(lut.Outputs()) << quint16(0);
    // Positions are not known until the elements are written, so zeros hold the place of the five
    // offsets.
    const qint64 offsetsAt = device->pos();
    for (int i = 0; i < 5; ++i)
        s << quint32(0);

    quint32 offsets[5] = {}; // B, matrix, M, CLUT, A
    const eLUT_Flags flags = lut.Flags();
    const auto here = [&] { return quint32(device->pos() - io.offset); };
    const auto curves = [&](int which, bool onOutputs) {
        return writeCurveElements(s, lut.Curves(which), onOutputs ? lut.Outputs() : lut.Inputs(), version4);
    };
    // A stage whose flag is not set writes nothing and keeps offset 0, which loadV4 takes as
    // absent.
    if (flags & layout.bFlag) {
        offsets[0] = here();
        if (!curves(layout.bCurves, layout.bOnOutputs))
            return false;
    }
    if (flags & layout.matrix) {
        offsets[1] = here();
        // The layout names the matrix by its flag only, so the side to take matrix and offset from
        // is derived here.
        const bool input = layout.matrix == LUT_HasInputMatrix;
        const mat33fixed_t& m = input ? lut.InputMatrix() : lut.OutputMatrix();
        s << m[0] << m[1] << m[2] << (input ? lut.InputOffset() : lut.OutputOffset());
    }
    if (flags & layout.mFlag) {
        offsets[2] = here();
        if (!curves(layout.mCurves, layout.mOnOutputs))
            return false;
    }
    // The CLUT flag is the same in both directions and therefore not part of the layout.
    if (flags & LUT_HasCLUT) {
        offsets[3] = here();
        if (!writeClutElement(s, lut))
            return false;
    }
    if (flags & layout.aFlag) {
        offsets[4] = here();
        if (!curves(layout.aCurves, layout.aOnOutputs))
            return false;
    }
    // The end is remembered because filling in the offsets moves the device back; without the
    // return to it, whatever is written next would overwrite the elements.
    const qint64 end = device->pos();
    if (!device->seek(offsetsAt))
        return false;
    for (quint32 offset : offsets)
        s << offset;
    return device->seek(end) && s.status() == QDataStream::Ok;
}

} // namespace

bool ReadCLUT_V4(sTagIO& io, cLUT& lut, qint64 position)
{
    QDataStream& s = *io.stream;
    if (!SeekWithin(s, position))
        return false;
    if (BytesLeft(s) < 20) {
        MarkCorrupt(s, "Invalid CLUT structure\n");
        return false;
    }
    quint8 header[20] = {};
    s.readRawData(reinterpret_cast<char*>(header), 20);
    const int precision = header[16];
    // The caller must have set the channel counts already; at most 16 inputs keep the comparison
    // below within the grid-point bytes.
    const int inputs = lut.Inputs();
    const int points = std::min<int>(header[0], MaxGridPoints);
    // The grid has one point count for every input: a table whose inputs
    // differ would be read at the wrong size.
    const bool uniform = std::all_of(header, header + inputs, [&](quint8 g) { return g == header[0]; });
    if (points < 2 || !uniform) {
        MarkCorrupt(s, "Invalid CLUT structure\n");
        return false;
    }
    if (precision != 1 && precision != 2) {
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Unknow CLUT precission of '%d'\n", precision);
        return false;
    }
    // With 1000 bytes left and 2-byte entries, at most 500 entries are accepted.
    const int64_t limit = std::min<int64_t>(cLUT::MaxGridEntries, BytesLeft(s) / precision);
    const int64_t entries = cIpol3D::GridEntries(points, inputs, lut.Outputs(), limit);
    if (entries < 0) {
        // One byte more than is left can never be available, so this call serves only to report
        // the failure on the stream.
        EnsureAvailable(s, quint64(BytesLeft(s)) + 1);
        return false;
    }
    if (!lut.Set3DGrid(points, inputs, lut.Outputs(), false))
        return false;
    // The precision is kept so that saving writes entries of the same width; in memory the grid
    // has 16-bit entries either way.
    lut.SetPrecision(precision);
    return precision == 1 ? ReadU8ArrayAsU16(s, lut.Grid().data(), size_t(entries))
                          : ReadU16Array(s, lut.Grid().data(), size_t(entries));
}

bool Load_AtoB_V4(sTagIO& io, cLUT& lut)
{
    return loadV4(io, lut, AtoB, icSigLutAtoBType);
}

bool Load_BtoA_V4(sTagIO& io, cLUT& lut)
{
    return loadV4(io, lut, BtoA, icSigLutBtoAType);
}

bool Save_AtoB_V4(sTagIO& io, const cLUT& lut)
{
    return saveV4(io, lut, AtoB);
}

bool Save_BtoA_V4(sTagIO& io, const cLUT& lut)
{
    return saveV4(io, lut, BtoA);
}

} // namespace Tavil::CMM::TagTypes
