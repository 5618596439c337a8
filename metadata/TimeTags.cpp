/*
 * Settles an image's creation and modification times and stores them under "/STD". The caller's
 * times serve as defaults, which dates found in the file's own sections override before both are
 * written.
 */
#include "metadata/TimeTags.h"

namespace Tavil::Document::FileFormat {

namespace {

/// Replaces `time` with the entry's value when the section holds the entry.
void takeFromTag(const MetaData& store, const char* section, const char* entry, QDateTime& time)
{
    const MetaDataSection::Handle& found = store.GetSection(section);
    // A missing entry leaves the caller's time alone. Text converts only when it is in ISO form;
    // other text gives an invalid QDateTime.
    if (found && found->IsExistValue(entry))
        time = found->GetValue(entry).toDateTime();
}

} // namespace

void SetTimeTags(shared_ptr<MetaData>& store, QDateTime created, QDateTime modified)
{
    if (!store)
        return;
    // The parameters are copies, so replacing them here does not reach the caller.
    takeFromTag(*store, "/IFD0", "DateTime", modified);
    takeFromTag(*store, "/IFD0/EXIF", "DateTimeOriginal", created);
    MetaDataSection* standard = store.rw()->rwGetSection("/STD").rw();
    standard->SetValue("DateTime", modified);
    standard->SetValue("CreationDate", created);
}

} // namespace Tavil::Document::FileFormat
