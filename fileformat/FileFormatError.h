#pragma once
// The one exception type of the file layer. Header-only and Qt-only, so that
// lower libraries (metadata) can throw it without linking the file layer.

#include <QString>

namespace Tavil::Document::FileFormat {

/// Thrown by value, caught by reference at every codec entry, where its
/// message becomes the codec's error text. The message is already translated
/// by the thrower.
class FileFormatError {
public:
    explicit FileFormatError(const QString& message) : m_message(message) {}
    /// An 8-bit text, read as Latin-1.
    explicit FileFormatError(const char* message) : m_message(QString::fromLatin1(message)) {}

    const QString& Message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace Tavil::Document::FileFormat
