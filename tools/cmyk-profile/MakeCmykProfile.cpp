// Writes the colour engine's built-in CMYK profile:
//   make_cmyk_profile resources/profile/cmyk.icc

#include "PressProfile.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.icc>\n", argv[0]);
        return 2;
    }
    const Tavil::CMM::cProfile::ptr_t profile = PressProfile::BuildPressCmykProfile();
    if (!profile || !profile->Save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
