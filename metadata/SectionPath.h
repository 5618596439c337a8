#pragma once
// Normalisation of '/'-separated section paths.

#include <QByteArray>

namespace Tavil::Document {

/// The path without leading and trailing white space (C isspace: blank, tab,
/// line feed, vertical tab, form feed, carriage return) and '/' bytes. Inner
/// slashes stay, so a doubled slash keeps its empty component. A null path
/// gives an empty result. No length bound.
QByteArray GetNativeSecName(const char* path);

} // namespace Tavil::Document
