#pragma once
// The message of the FileFormatError a call throws; empty when it throws none.

#include "fileformat/FileFormatError.h"

#include <QString>

template <class Call>
QString thrownMessage(Call&& call)
{
    try {
        call();
    } catch (const Tavil::Document::FileFormat::FileFormatError& error) {
        return error.Message();
    }
    return QString();
}
