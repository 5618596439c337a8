#pragma once
// The signature's settings as one value: whether it is applied, its text,
// font, colours, glow and place. Colours travel through presets as
// "Lab(L/a/b)" texts.

#include "cmm/ColorTypes.h"

#include <QString>

struct ArtsignOption {
    struct FontOption {
        QString family = QStringLiteral("Arial");
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int size = 32;     // the text is rendered at twice this pixel size
        int stretch = 100; // percent, 100 = normal width
    };
    struct TextOption {
        Tavil::CMM::sCIELab textColor{0.0f, 0.0f, 0.0f};
        Tavil::CMM::sCIELab glowColor{100.0f, 0.0f, 0.0f};
        QString text;
        bool glow = true;
        int glowSize = 5; // tenths
    };

    bool apply = false;
    FontOption font;
    int side = 20;     // 10 top, 20 bottom, 30 left, 40 right
    int alignment = 2; // 1 reading start, 2 other end, 3 centre
    TextOption textOption;

    /// "Lab(L/a/b)", each component with exactly two decimals, ties to even.
    static QString ColorToStr(const Tavil::CMM::sCIELab& color);
    /// The inverse; anything not in that form gives black, a part that is
    /// not a number gives 0.
    static Tavil::CMM::sCIELab StrToColor(const QString& text);
};
