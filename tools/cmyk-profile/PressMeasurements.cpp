/*
 * Turns the rows of a CGATS table into patches with tones of 0..1 and two Lab colours, one
 * absolute and one relative to the paper. A load goes from the file reader to the table
 * conversion, which finds the columns, checks and converts row by row, and last derives the
 * relative colours. That step has to wait because the paper is the mean of the ink-free rows,
 * which may stand anywhere in the table. The first bad value ends the conversion with a message.
 */
#include "PressMeasurements.h"

#include <QString>

#include <charconv>
#include <cmath>

namespace PressProfile {

namespace {

// The whole text has to be one finite number: from_chars stops at the first character it can't
// use, hence the check against the end, and it accepts "inf" and "nan", hence isfinite. Empty
// text, a leading blank or a plus sign fail too.
bool parseNumber(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

} // namespace

bool MeasurementsFromTable(const CgatsTable& table, PressMeasurements& out, std::string& error)
{
    // Clears what an earlier call left. After a failure further down, out can still hold the
    // patches read so far, so use it only when the result is true.
    out = PressMeasurements();
    const char* const inkFields[4] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    int ink[4];
    for (int i = 0; i < 4; ++i) {
        ink[i] = table.Field(inkFields[i]);
        if (ink[i] < 0) {
            error = std::string("no field ") + inkFields[i];
            return false;
        }
    }
    // Lab is preferred; XYZ serves when a file has no Lab.
    const int labFields[3] = {table.Field("LAB_L"), table.Field("LAB_A"), table.Field("LAB_B")};
    const int xyzFields[3] = {table.Field("XYZ_X"), table.Field("XYZ_Y"), table.Field("XYZ_Z")};
    const bool haveLab = labFields[0] >= 0 && labFields[1] >= 0 && labFields[2] >= 0;
    const bool haveXyz = xyzFields[0] >= 0 && xyzFields[1] >= 0 && xyzFields[2] >= 0;
    if (!haveLab && !haveXyz) {
        error = "neither LAB_L, LAB_A, LAB_B nor XYZ_X, XYZ_Y, XYZ_Z";
        return false;
    }
    const int* colourFields = haveLab ? labFields : xyzFields;

    Xyz paperSum;
    int paperCount = 0;
    out.patches.reserve(table.rows.size());
    for (size_t row = 0; row < table.rows.size(); ++row) {
        const std::vector<std::string>& values = table.rows[row];
        // Returns false itself, so a check can report and leave in one statement; the message
        // counts rows from 1.
        const auto fail = [&](int field, const char* rule) {
            error = "data set " + std::to_string(row + 1) + ", " + table.fields[size_t(field)] + " \""
                + values[size_t(field)] + "\": " + rule;
            return false;
        };
        Patch patch;
        for (int i = 0; i < 4; ++i) {
            double tone = 0.0;
            if (!parseNumber(values[size_t(ink[i])], tone))
                return fail(ink[i], "not a number");
            if (tone < 0.0 || tone > 100.0)
                return fail(ink[i], "tone value outside 0..100");
            patch.tones[size_t(i)] = tone / 100.0;
        }
        double colour[3];
        for (int i = 0; i < 3; ++i)
            if (!parseNumber(values[size_t(colourFields[i])], colour[i]))
                return fail(colourFields[i], "not a number");
        if (haveLab) {
            if (colour[0] < 0.0 || colour[0] > 100.0)
                return fail(colourFields[0], "lightness outside 0..100");
            patch.absolute = {colour[0], colour[1], colour[2]};
        } else {
            if (colour[1] <= 0.0)
                return fail(colourFields[1], "luminance not above 0");
            patch.absolute = LabFromXyz({colour[0] / 100.0, colour[1] / 100.0, colour[2] / 100.0});
        }
        if (patch.tones == Cmyk{}) {
            // The mean is taken in XYZ, which is linear in light, as Lab is not: two sheets with Y
            // of 0.86 and 0.90 give 0.88.
            const Xyz xyz = XyzFromLab(patch.absolute);
            paperSum = {paperSum.X + xyz.X, paperSum.Y + xyz.Y, paperSum.Z + xyz.Z};
            ++paperCount;
        }
        out.patches.push_back(patch);
    }
    if (paperCount == 0) {
        error = "no patch of unprinted paper (all tone values 0)";
        return false;
    }
    out.paper = {paperSum.X / paperCount, paperSum.Y / paperCount, paperSum.Z / paperCount};
    for (Patch& patch : out.patches)
        patch.relative = RelativeFromAbsolute(patch.absolute, out.paper);
    out.descriptor = table.Keyword("DESCRIPTOR");
    out.printConditions = table.Keyword("PRINT_CONDITIONS");
    return true;
}

bool LoadMeasurements(const QString& path, PressMeasurements& out, std::string& error)
{
    CgatsTable table;
    if (!ReadCgatsFile(path, table, error))
        return false;
    if (!MeasurementsFromTable(table, out, error)) {
        error = path.toStdString() + ": " + error;
        return false;
    }
    return true;
}

} // namespace PressProfile
