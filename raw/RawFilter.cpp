// The registry's raw filter lives with the raw readers, above the registry.

#include "fileformat/FileFormatManager.h"
#include "raw/PostProcessing.h"

namespace Tavil::Document::FileFormat {

SmartPtr<PostProcessing> FileFormatManager::RawFilter() const
{
    return SmartPtr<PostProcessing>(new PostProcessing);
}

SmartPtr<PostProcessing> FileFormatManager::PostProcessingFilter(const QString& name) const
{
    return name == QLatin1String("Raw") ? RawFilter() : nullptr;
}

} // namespace Tavil::Document::FileFormat
