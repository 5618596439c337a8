/*
 * Takes filter texts and file names apart by text search alone, without looking at the file
 * system.
 */
#include "fileformat/FileDialogFilters.h"

#include <QRegularExpression>

namespace Tavil::Document::FileFormat {

const char* const qt_file_dialog_filter_reg_exp =
    "^([^()]*)\\(([a-zA-Z0-9_.*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$";

QStringList qt_clean_filter_list(const QString& filter)
{
    // Anchored as a whole: "$" alone would also match before a final newline.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QString::fromLatin1(qt_file_dialog_filter_reg_exp)));
    QString patterns = filter;
    const QRegularExpressionMatch match = pattern.match(filter);
    // "Pictures (*.png *.jpg)" gives "*.png" and "*.jpg"; the bare text "*.png *.jpg" has no match
    // and splits into the same two.
    if (match.hasMatch())
        patterns = match.captured(2);
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString filterDescription(const QString& filter)
{
    const qsizetype cut = filter.indexOf(QLatin1String(" ("));
    return cut < 0 ? filter : filter.left(cut);
}

QString suffixOf(const QString& name)
{
    // "a.tar.gz" gives "gz"; a name ending in a dot gives an empty suffix.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace Tavil::Document::FileFormat
