#pragma once
// Name filters of the file dialog: a filter text is a description followed
// by its patterns in parentheses ("Pictures (*.png *.jpg)"), or bare patterns.

#include <QString>
#include <QStringList>

namespace Tavil::Document::FileFormat {

/// The pattern text of a name filter: group 1 the description, group 2 the patterns.
extern const char* const qt_file_dialog_filter_reg_exp;

/// The patterns of a filter: its parenthesised part when the whole text has
/// the filter form, else the text itself, split at blanks.
QStringList qt_clean_filter_list(const QString& filter);

/// The text shown for a filter when its details are hidden: everything
/// before its first " (".
QString filterDescription(const QString& filter);

/// The suffix of a name: the text after its last dot, empty without one.
QString suffixOf(const QString& name);

} // namespace Tavil::Document::FileFormat
