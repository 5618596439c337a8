#include "fileformat/FileSaveOptionsBase.h"

namespace Tavil::Document::FileFormat {

FileSaveOptionsBase::FileSaveOptionsBase(const FileFormatBase* owner, CapsFlags presentFeatures, LostFlags lostFeatures)
    : present(presentFeatures), lost(lostFeatures), codec(owner)
{
}

FileSaveOptionsBase::~FileSaveOptionsBase()
{
    // A panel placed in a dialog belongs to the dialog.
    if (panel && !panel->parent())
        delete panel.data();
}

} // namespace Tavil::Document::FileFormat
