#pragma once
// Measured patches of a printing condition, taken from a CGATS table with
// CMYK tone values in percent and CIELAB (D50) or CIE XYZ (Y = 100 for a
// perfect white) values: the characterization data a CMYK profile is built
// from. Colours are kept absolute and also relative to the paper.
// Plain values; the functions are reentrant.

#include "Cgats.h"
#include "Colour.h"

#include <string>
#include <vector>

class QString;

namespace PressProfile {

struct Patch {
    Cmyk tones{};
    Lab absolute;
    Lab relative;
};

struct PressMeasurements {
    std::vector<Patch> patches;
    /// The unprinted sheet: the mean of the patches without ink.
    Xyz paper;
    /// The data set's own name and print condition, when it states them.
    std::string descriptor;
    std::string printConditions;
};

/// The patches of a table. False, with a message, when fields are missing,
/// a value is no number or out of range, or no patch is unprinted paper.
bool MeasurementsFromTable(const CgatsTable& table, PressMeasurements& out, std::string& error);
/// ReadCgatsFile and MeasurementsFromTable.
bool LoadMeasurements(const QString& path, PressMeasurements& out, std::string& error);

} // namespace PressProfile
