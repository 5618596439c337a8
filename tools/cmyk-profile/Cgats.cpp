/*
 * Turns measurement text into a table of strings, line by line. Lines are split into tokens, and a
 * section state (header, format, data, done) decides what the tokens mean; reading stops at
 * END_DATA. The number of sets must be declared before the data, and the rows found must match it.
 * ReadCgatsFile loads a file within the size limit and hands its bytes to ParseCgats. On failure
 * the table may be partly filled, so callers must go by the returned value.
 */
#include "Cgats.h"

#include <QFile>

#include <charconv>

namespace PressProfile {

namespace {

/// Larger files are not measurement data.
constexpr qint64 MaxFileBytes = 64 << 20;

std::string lineMessage(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

/// Blank-separated tokens; double quotes enclose a token with blanks; a
/// '#' outside quotes starts a comment.
bool tokenize(std::string_view line, std::vector<std::string>& tokens)
{
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // Only a '#' where a token would start gets here: "5 # x" gives 5, while "5#x" stays
            // one token.
            break;
        } else if (c == '"') {
            // Quoted text must close on its own line. Empty quotes give an empty token, which
            // still counts as a value in a data row.
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            tokens.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            tokens.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool parseCount(const std::string& text, long& value)
{
    const char* end = text.data() + text.size();
    // The whole text must be the number: "12x" stops early and fails, as do an empty text and a
    // number too large for long. "-3" passes here, so the caller checks the range.
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

int CgatsTable::Field(std::string_view name) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == name)
            return int(i);
    return -1;
}

// The first entry wins when a keyword is repeated. A keyword without a value gives the same empty
// string as an absent one.
std::string CgatsTable::Keyword(std::string_view name) const
{
    for (const auto& [key, value] : keywords)
        if (key == name)
            return value;
    return {};
}

bool ParseCgats(std::string_view text, CgatsTable& table, std::string& error)
{
    table = CgatsTable();
    enum class Section { Header, Format, Data, Done } section = Section::Header;
    long declaredSets = -1;
    bool sawFormat = false;
    std::vector<std::string> tokens;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size() && section != Section::Done) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!tokenize(line, tokens)) {
            error = lineMessage(lineNumber, "unterminated quoted text");
            return false;
        }
        if (tokens.empty())
            continue;
        // The first line names the file type and carries no keyword.
        if (lineNumber == 1 && section == Section::Header && tokens.size() == 1)
            continue;

        switch (section) {
        case Section::Header:
            if (tokens[0] == "BEGIN_DATA_FORMAT") {
                section = Section::Format;
                sawFormat = true;
            } else if (tokens[0] == "BEGIN_DATA") {
                if (!sawFormat || table.fields.empty()) {
                    error = lineMessage(lineNumber, "data before a data format");
                    return false;
                }
                if (declaredSets < 0) {
                    error = lineMessage(lineNumber, "data without NUMBER_OF_SETS");
                    return false;
                }
                // The header case has already held the count to 0..MaxCgatsSets, so the cast
                // cannot wrap and the reservation stays bounded.
                table.rows.reserve(size_t(declaredSets));
                section = Section::Data;
            } else if (tokens[0] == "NUMBER_OF_SETS") {
                if (tokens.size() != 2 || !parseCount(tokens[1], declaredSets) || declaredSets < 0
                    || declaredSets > MaxCgatsSets) {
                    error = lineMessage(
                        lineNumber, "NUMBER_OF_SETS must be a count from 0 to " + std::to_string(MaxCgatsSets));
                    return false;
                }
            } else if (tokens[0] != "KEYWORD") {
                // Only the first value is kept; a keyword alone gets an empty one. KEYWORD lines
                // are dropped.
                table.keywords.emplace_back(tokens[0], tokens.size() > 1 ? tokens[1] : std::string());
            }
            break;
        case Section::Format:
            // Field names may be spread over several lines. The end marker returns to Header,
            // where further keywords and BEGIN_DATA are read; the break leaves only this loop and
            // drops the rest of the line.
            for (const std::string& token : tokens) {
                if (token == "END_DATA_FORMAT") {
                    section = Section::Header;
                    break;
                }
                table.fields.push_back(token);
            }
            break;
        case Section::Data:
            if (tokens[0] == "END_DATA") {
                section = Section::Done;
                break;
            }
            // A data set is exactly one line: with four fields, a line of three or five values is
            // refused.
            if (tokens.size() != table.fields.size()) {
                error = lineMessage(lineNumber,
                    std::to_string(tokens.size()) + " values where the format has "
                        + std::to_string(table.fields.size()) + " fields");
                return false;
            }
            // Caught here, a surplus row is reported with its line; too few rows show only after
            // the loop.
            if (long(table.rows.size()) >= declaredSets) {
                error = lineMessage(
                    lineNumber, "more data sets than NUMBER_OF_SETS (" + std::to_string(declaredSets) + ")");
                return false;
            }
            table.rows.push_back(tokens);
            break;
        case Section::Done:
            break;
        }
    }
    if (section == Section::Format) {
        error = "no END_DATA_FORMAT";
        return false;
    }
    if (section != Section::Done) {
        error = section == Section::Data ? "no END_DATA" : "no data table";
        return false;
    }
    if (long(table.rows.size()) != declaredSets) {
        error
            = std::to_string(table.rows.size()) + " data sets where NUMBER_OF_SETS is " + std::to_string(declaredSets);
        return false;
    }
    return true;
}

bool ReadCgatsFile(const QString& path, CgatsTable& table, std::string& error)
{
    const std::string name = path.toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = name + ": " + file.errorString().toStdString();
        return false;
    }
    // Checked before readAll, so that an oversized file is not loaded into memory first.
    if (file.size() > MaxFileBytes) {
        error = name + ": " + std::to_string(file.size()) + " bytes is too large for measurement data";
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The view points into bytes, which must outlive the call; the table holds copies.
    if (!ParseCgats(std::string_view(bytes.constData(), size_t(bytes.size())), table, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

} // namespace PressProfile
