// The signature page: its controls, the placement buttons and the overlay.
#include "app/PluginUI.h"

#include "colorconv/LabConversion.h"

#include <QApplication>
#include <QFontInfo>
#include <QStringList>

namespace {

// The glow colour button is empty when its colour is fully transparent.
bool holdsColour(const colorButton* button)
{
    // Validity alone is not enough: QColor(0, 0, 0, 0), which signSetOption stores for "no glow",
    // is a valid colour, so alpha has to be tested too.
    const QColor c = button->GetButtonColor();
    return c.isValid() && c.alpha() != 0;
}

// The widget's own enabled flag: the page itself is disabled until an
// image is loaded.
bool ownEnabled(const QWidget* widget)
{
    // isEnabledTo() ignores a disabled page above the parent, where isEnabled() would report false
    // for every control on it.
    return !widget->parentWidget() || widget->isEnabledTo(widget->parentWidget());
}

} // namespace

void PluginUI::setUpSignature()
{
    sign.viewport = mainView->MasterViewport();
    sign.signCreateDecor(true);
    // Holds back the combo box's signals until the function returns, so clearing and refilling it
    // does not look like a change of family.
    const QSignalBlocker blocker(signFontFamily);
    signFontFamily->clear();
    const QStringList families = sign.fontDatabase.families();
    // A family without styles is left out: signSetStyle reads the style list, and an empty one
    // would leave bold and italic both disabled and unchecked.
    for (const QString& family : families)
        if (!sign.fontDatabase.styles(family).isEmpty())
            signFontFamily->addItem(family, QVariant());
}

void PluginUI::signGetOption(ArtsignOption& option) const
{
    option.apply = signIsApply->isChecked();
    option.textOption.text = signTextEdit->text();
    option.font.family = signFontFamily->currentText();
    option.font.bold = signFontBold->isChecked();
    option.font.italic = signFontItalic->isChecked();
    option.font.underline = signFontUnderline->isChecked();
    option.font.size = signFontSize->intValue();
    option.font.stretch = signFontStretch->intValue();
    // Writes nothing when no side button is checked, so the caller's option keeps the side and
    // alignment it came with.
    signGetLocation(option.side, option.alignment);
    Tavil::DataStorage::QColorToCIELab(signForeground->GetButtonColor(), option.textOption.textColor);
    Tavil::DataStorage::QColorToCIELab(signBackground->GetButtonColor(), option.textOption.glowColor);
    // The colour above is converted even when the button is empty; this flag records whether there
    // is a glow.
    option.textOption.glow = holdsColour(signBackground);
    option.textOption.glowSize = signGlowSize->intValue();
}

int PluginUI::shownFamilyIndex(const QString& family) const
{
    const auto find = [this](const QString& name) {
        return name.isEmpty() ? -1 : signFontFamily->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    };
    int index = find(family);
    // A family this system lacks (a preset made elsewhere, the built-in
    // "Arial"): the box shows the font the system draws for it instead of
    // nothing, then the application's own.
    if (index < 0)
        index = find(QFontInfo(QFont(family)).family());
    if (index < 0)
        index = find(QFontInfo(QApplication::font()).family());
    if (index < 0 && signFontFamily->count() > 0)
        index = 0;
    // Still -1 when the box has no entries, which setCurrentIndex takes as no selection.
    return index;
}

void PluginUI::signSetOption(const ArtsignOption& option)
{
    signIsApply->setChecked(option.apply);
    signTextEdit->setText(option.textOption.text);
    signFontFamily->setCurrentIndex(shownFamilyIndex(option.font.family));
    // Uses the text now shown, not option.font.family, because shownFamilyIndex may have picked a
    // substitute. The call must come before the bold and italic lines, since it resets both
    // buttons.
    signSetStyle(signFontFamily->currentText());
    // A disabled button was already forced to the one face the family has. With a bold-only family
    // it stays checked even if the option says not bold.
    if (ownEnabled(signFontBold))
        signFontBold->setChecked(option.font.bold);
    if (ownEnabled(signFontItalic))
        signFontItalic->setChecked(option.font.italic);
    signFontUnderline->setChecked(option.font.underline);
    signFontSize->setIntValue(option.font.size);
    signFontStretch->setIntValue(option.font.stretch);
    signSetLocation(option.side, option.alignment);
    QColor text;
    Tavil::DataStorage::CIELabToQColor(option.textOption.textColor, text);
    signForeground->SetButtonColor(text);
    // Full transparency stands for no glow, which holdsColour turns back into false when
    // signGetOption reads the page.
    QColor glow(0, 0, 0, 0);
    if (option.textOption.glow)
        Tavil::DataStorage::CIELabToQColor(option.textOption.glowColor, glow);
    signBackground->SetButtonColor(glow);
    signGlowSize->setEnabled(option.textOption.glow);
    signGlowSize->setIntValue(option.textOption.glowSize);
}

// Rewrites all eight buttons from one side and alignment pair. Each corner belongs to two sides:
// btnMove_7 is checked for side 20 with alignment 1 and for side 30 with alignment 2. Alignment 3
// checks no corner, and side 0 clears everything.
void PluginUI::signSetLocation(int side, int alignment)
{
    btnMove_2->setChecked(side == 10);
    btnMove_8->setChecked(side == 20);
    btnMove_4->setChecked(side == 30);
    btnMove_6->setChecked(side == 40);
    btnMove_1->setChecked((side == 10 || side == 30) && alignment == 1);
    btnMove_3->setChecked((side == 10 || side == 40) && alignment == 2);
    btnMove_7->setChecked((side == 20 && alignment == 1) || (side == 30 && alignment == 2));
    btnMove_9->setChecked((side == 20 && alignment == 2) || (side == 40 && alignment == 1));
}

// The inverse of signSetLocation: side 40 with btnMove_9 checked gives alignment 1, with btnMove_3
// alignment 2. With no side button checked, both arguments stay untouched.
void PluginUI::signGetLocation(int& side, int& alignment) const
{
    if (btnMove_2->isChecked())
        side = 10;
    else if (btnMove_8->isChecked())
        side = 20;
    else if (btnMove_4->isChecked())
        side = 30;
    else if (btnMove_6->isChecked())
        side = 40;
    else
        return;
    // The corner buttons that stand for alignment 1 and 2 on each side.
    const bool one = (side == 10 || side == 30) ? btnMove_1->isChecked()
                                                : (side == 20 ? btnMove_7->isChecked() : btnMove_9->isChecked());
    const bool two = side == 10   ? btnMove_3->isChecked()
                     : side == 20 ? btnMove_9->isChecked()
                     : side == 30 ? btnMove_7->isChecked()
                                  : btnMove_3->isChecked();
    // Neither corner checked means 3; if both were, alignment 1 would win.
    alignment = one ? 1 : (two ? 2 : 3);
}

void PluginUI::signSetStyle(const QString& family)
{
    // Collected over all styles of the family. One with just regular and italic faces ends with
    // bold false and the other three true, so bold is disabled and unchecked while italic can be
    // chosen.
    bool bold = false, plain = false, italic = false, upright = false;
    const QStringList styles = sign.fontDatabase.styles(family);
    for (const QString& style : styles) {
        (sign.fontDatabase.bold(family, style) ? bold : plain) = true;
        (sign.fontDatabase.italic(family, style) ? italic : upright) = true;
    }
    // Free choice when both faces exist; forced on when only the styled one does.
    signFontBold->setEnabled(bold && plain);
    // Also unchecks bold when both faces exist, so picking another family drops an earlier bold
    // choice.
    signFontBold->setChecked(bold && !plain);
    signFontItalic->setEnabled(italic && upright);
    signFontItalic->setChecked(italic && !upright);
}

void PluginUI::signShowDecoration()
{
    // The overlay needs both the after view and an applied signature.
    const bool shown = btnAfter->isChecked() && signIsApply->isChecked();
    if (sign.decoration.IsVisible() != shown)
        sign.decoration.SetVisible(shown);
}

void PluginUI::signRemakeImage()
{
    signGetOption(artsignOption);
    // The text is tidied in a copy, so artsignOption keeps it exactly as typed.
    ArtsignOption option = artsignOption;
    // simplified() trims the ends and collapses inner whitespace, turning "  a   b " into "a b".
    // Blank text becomes a single space, so the calls below never get an empty string.
    option.textOption.text = option.textOption.text.simplified();
    if (option.textOption.text.isEmpty())
        option.textOption.text = QStringLiteral(" ");
    sign.signRemakeImage(option, dataUtils.source.profile());
    sign.signUpdateDecor(option, true, true);
    signShowDecoration();
}

void PluginUI::recalcSign()
{
    if (!hasImage())
        return;
    signGetOption(artsignOption);
    // Updates the overlay without remaking the signature image, hence false where signRemakeImage
    // passes true.
    sign.signUpdateDecor(artsignOption, true, false);
}

void PluginUI::my_signFontFamily_activated(int index)
{
    // Must run first: my_signFontChanged reads the bold and italic buttons that this call resets.
    signSetStyle(signFontFamily->itemText(index));
    my_signFontChanged();
}

void PluginUI::my_signFontChanged()
{
    // While settingOptions is set, the controls are being filled by the program, which must not
    // count as a user edit.
    if (settingOptions)
        return;
    my_optionValueChanged();
    const bool glow = holdsColour(signBackground);
    // Compares the control's own flag; on a disabled page isEnabled() would be false already and
    // the flag would never be cleared.
    if (ownEnabled(signGlowSize) != glow)
        signGlowSize->setEnabled(glow);
    if (!hasImage())
        return;
    signRemakeImage();
    // Editing the signature also applies it and leaves the before view, since the overlay is
    // hidden otherwise.
    if (!signIsApply->isChecked())
        signIsApply->setChecked(true);
    if (!btnAfter->isChecked())
        setBefore(false);
}

void PluginUI::my_signLocationChanged()
{
    if (settingOptions)
        return;
    my_optionValueChanged();
    if (!hasImage())
        return;
    // Placement alone changed, so the signature image is not remade.
    signGetOption(artsignOption);
    sign.signUpdateDecor(artsignOption, true, false);
    if (!signIsApply->isChecked())
        signIsApply->setChecked(true);
    if (!btnAfter->isChecked())
        setBefore(false);
}

// Placement buttons: a side button keeps the corner the checked corner
// buttons show; a corner button picks the end of the checked side.

void PluginUI::my_btnMove_2_clicked(bool)
{
    // Read before signSetLocation rewrites the corners. From side 20 with btnMove_7 checked this
    // gives alignment 1, so btnMove_2 and btnMove_1 end up checked.
    const int alignment = (btnMove_1->isChecked() || btnMove_7->isChecked())   ? 1
                          : (btnMove_3->isChecked() || btnMove_9->isChecked()) ? 2
                                                                               : 3;
    signSetLocation(10, alignment);
    my_signLocationChanged();
}

void PluginUI::my_btnMove_8_clicked(bool)
{
    const int alignment = (btnMove_1->isChecked() || btnMove_7->isChecked())   ? 1
                          : (btnMove_3->isChecked() || btnMove_9->isChecked()) ? 2
                                                                               : 3;
    signSetLocation(20, alignment);
    my_signLocationChanged();
}

void PluginUI::my_btnMove_4_clicked(bool)
{
    // On side 30 the alignment tells btnMove_1 from btnMove_7: coming from btnMove_2 with
    // btnMove_3, the result is alignment 1 and btnMove_1.
    const int alignment = (btnMove_1->isChecked() || btnMove_3->isChecked())   ? 1
                          : (btnMove_7->isChecked() || btnMove_9->isChecked()) ? 2
                                                                               : 3;
    signSetLocation(30, alignment);
    my_signLocationChanged();
}

void PluginUI::my_btnMove_6_clicked(bool)
{
    // Side 40 counts the other way round from side 30: btnMove_9 is 1 and btnMove_3 is 2. From
    // btnMove_4 with btnMove_1 the result is alignment 2, which checks btnMove_3.
    const int alignment = (btnMove_1->isChecked() || btnMove_3->isChecked())   ? 2
                          : (btnMove_7->isChecked() || btnMove_9->isChecked()) ? 1
                                                                               : 3;
    signSetLocation(40, alignment);
    my_signLocationChanged();
}

void PluginUI::my_btnMove_1_clicked(bool checked)
{
    const bool horizontal = btnMove_2->isChecked() || btnMove_8->isChecked();
    const bool vertical = btnMove_4->isChecked() || btnMove_6->isChecked();
    // The corner can change the side: with btnMove_8 checked, clicking btnMove_1 moves to side 10.
    // With no side checked, 0 clears the clicked corner again.
    const int side = horizontal ? 10 : (vertical ? 30 : 0);
    signSetLocation(side, side == 0 ? 0 : (checked ? 1 : 3));
    my_signLocationChanged();
}

void PluginUI::my_btnMove_3_clicked(bool checked)
{
    const bool horizontal = btnMove_2->isChecked() || btnMove_8->isChecked();
    const bool vertical = btnMove_4->isChecked() || btnMove_6->isChecked();
    const int side = horizontal ? 10 : (vertical ? 40 : 0);
    // Alignment 2 fits both sides that share this corner, 10 and 40; unchecking it returns to 3.
    signSetLocation(side, side == 0 ? 0 : (checked ? 2 : 3));
    my_signLocationChanged();
}

void PluginUI::my_btnMove_7_clicked(bool checked)
{
    // This corner is alignment 1 on side 20 but 2 on side 30, so each case passes its own value.
    if (btnMove_2->isChecked() || btnMove_8->isChecked())
        signSetLocation(20, checked ? 1 : 3);
    else if (btnMove_4->isChecked() || btnMove_6->isChecked())
        signSetLocation(30, checked ? 2 : 3);
    else
        signSetLocation(0, 0);
    my_signLocationChanged();
}

void PluginUI::my_btnMove_9_clicked(bool checked)
{
    // The reverse of btnMove_7: alignment 2 on side 20, but 1 on side 40.
    if (btnMove_2->isChecked() || btnMove_8->isChecked())
        signSetLocation(20, checked ? 2 : 3);
    else if (btnMove_4->isChecked() || btnMove_6->isChecked())
        signSetLocation(40, checked ? 1 : 3);
    else
        signSetLocation(0, 0);
    my_signLocationChanged();
}
