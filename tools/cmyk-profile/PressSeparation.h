#pragma once
// Separation for the press model: the CMYK tone values that print a
// media-relative Lab colour, with gray component replacement and a total
// ink limit. Colours the press cannot print get the closest printable one
// (smallest CIE76 difference).
// Plain values; Separate is const and reentrant.

#include "PressModel.h"

namespace PressProfile {

struct SeparationRules {
    /// Largest C + M + Y + K (3.0 is 300 %).
    double totalInk = 3.0;
    /// Darkness (0 paper, 1 the darkest print) below which no black is used.
    double blackStart = 0.2;
    /// Shape of the black curve of neutrals from blackStart to full black.
    double blackExponent = 1.6;
};

struct Separation {
    Cmyk tones{};
    /// CIE76 difference between the target and what the tones print.
    double error = 0.0;
};

class PressSeparation {
public:
    explicit PressSeparation(const PressModel& model, SeparationRules rules = {});

    /// Tone values for a media-relative Lab colour.

    Separation Separate(const Lab& target) const;

    const PressModel& Model() const { return m_model; }
    const SeparationRules& Rules() const { return m_rules; }

private:
    /// C, M and Y for a fixed black, by damped Gauss-Newton steps kept
    /// inside the tone range and the ink limit.
    Separation solveColour(const Lab& target, double black) const;
    /// Black for a colour of lightness L whose mix without black has
    /// `neutrality` (smallest over largest of C, M, Y; 1 for grays).
    double blackFor(double lightness, double neutrality) const;

    const PressModel& m_model;
    SeparationRules m_rules;
    /// Lightness of the darkest print (all inks at the limit).
    double m_darkest = 0.0;
};

} // namespace PressProfile
