// Writes the colour engine's built-in CMYK profile from press measurements:
//   make_cmyk_profile resources/profile/cmyk.icc [data.ti3]
// The data default to the FOGRA39 characterization data.

#include "PressProfile.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output.icc> [measurements.ti3]\n", argv[0]);
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argc == 3 ? argv[2] : PressProfile::DefaultMeasurements);
    std::string error;
    const Tavil::CMM::cProfile::ptr_t profile = PressProfile::BuildPressCmykProfile(data, error);
    if (!profile) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    if (!profile->Save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
