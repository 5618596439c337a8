#pragma once
// The image's creation and modification times in its metadata store.

#include "metadata/MetaData.h"

#include <QDateTime>

namespace Tavil::Document::FileFormat {

/// Writes "/STD" "DateTime" = modified and "/STD" "CreationDate" = created
/// (QDateTime values), where the file's own dates take precedence: "/IFD0"
/// "DateTime" replaces `modified` and "/IFD0/EXIF" "DateTimeOriginal"
/// replaces `created` when present (even when they did not parse). Detaches
/// the store; nothing for an empty handle.
void SetTimeTags(shared_ptr<MetaData>& store, QDateTime created, QDateTime modified);

} // namespace Tavil::Document::FileFormat
