#pragma once
// The catch rule of every public codec operation: no exception leaves it.
// A failure becomes the codec's error text and a false result; loading and
// saving operations also log a critical line naming the codec and operation.

#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

#include <QString>
#include <QtGlobal>

#include <exception>
#include <utility>

namespace Tavil::Document::FileFormat {

enum class GuardLog { Silent, Critical };

/// Runs `body` (returning bool); returns its result, or false with
/// `errorText` set to the error's message ("Unknown exception" for anything
/// but FileFormatError). `where` is "Class::Operation", as logged.
template <class Body>
bool GuardedCodecCall(QString& errorText, const char* where, GuardLog log, Body&& body) noexcept
{
    try {
        try {
            return std::forward<Body>(body)();
        } catch (const FileFormatError& error) {
            errorText = error.Message();
        } catch (...) {
            errorText = FileFormatText("Unknown exception");
        }
        if (log == GuardLog::Critical)
            qCritical("%s() : exception caught %s\n", where, qPrintable(errorText));
    } catch (...) {
        // Even setting the text or logging may throw (memory): still no escape.
    }
    return false;
}

} // namespace Tavil::Document::FileFormat
