#pragma once
// Reader of CGATS.17 text files (the ASCII exchange format of measurement
// data): keyword lines, one data format and one table of values. Only the
// first table of a file is read. Line ends may be LF or CR LF.
// Plain values; the functions are reentrant.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QString;

namespace PressProfile {

struct CgatsTable {
    /// Keyword lines in file order, values without their quotes.
    std::vector<std::pair<std::string, std::string>> keywords;
    /// Field names of the data format, in column order.
    std::vector<std::string> fields;
    /// One entry per data set, as many values as fields.
    std::vector<std::vector<std::string>> rows;

    /// Column of a field, -1 when the format has none of that name.
    int Field(std::string_view name) const;
    /// Value of a keyword, empty when absent.
    std::string Keyword(std::string_view name) const;
};

/// Most data sets a table may declare; far more than any chart has.
inline constexpr long MaxCgatsSets = 1000000;

/// Parses the first table of a CGATS text. False, with a message naming
/// the line and the rule, when the text is not a complete table.
bool ParseCgats(std::string_view text, CgatsTable& table, std::string& error);
/// Reads and parses a file; false with a message naming the file.
bool ReadCgatsFile(const QString& path, CgatsTable& table, std::string& error);

} // namespace PressProfile
