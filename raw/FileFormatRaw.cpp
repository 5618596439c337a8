#include "raw/FileFormatRaw.h"

#include "fileformat/FileFormatTexts.h"

namespace Tavil::Document::FileFormat {

bool FileFormatRawBase::Decline() const
{
    errorText = BadFileFormatText();
    return false;
}

bool FileFormatRawBase::CanLoadFile(QIODevice*) const
{
    return Decline();
}

bool FileFormatRawBase::LoadPlane(QIODevice*, DataStorage::PixelPlane&, SmartPtr<CMM::cProfile>&,
                                  shared_ptr<MetaData>&, QImage*, DataStorage::ProgressData*) const
{
    return Decline();
}

bool FileFormatRawBase::LoadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const
{
    return Decline();
}

bool FileFormatRawBase::LoadThumbnail(QIODevice*, QImage&, unsigned, DataStorage::ProgressData*) const
{
    return Decline();
}

SmartPtr<FileSaveOptionsBase> FileFormatRawBase::CreateSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType,
                                                                   const Detail::SizeT<int>&, CapsFlags,
                                                                   LostFlags) const
{
    Decline();
    return nullptr;
}

bool FileFormatRawBase::Save(const SmartPtr<FileSaveOptionsBase>&, DataStorage::ProgressData*) const
{
    return Decline();
}

} // namespace Tavil::Document::FileFormat
