#pragma once
// A tag reader that knows the size of the JPEG data embedded in its block
// (EXIF thumbnails, camera previews), so that its image list shows them.
// Base is TagsFileStruct or one of its stream kinds.

#include "codecs/JpegFileStruct.h"

namespace Tavil::Document::FileFormat {

template <class Base>
class JpegSizedTags : public Base {
public:
    using Base::Base;

    bool JpegImageSize(quint32 offset, quint32& width, quint32& height) override
    {
        return ReadJpegImageSize(this, offset, width, height);
    }
    bool JpegImageSize(const QByteArray& data, quint32& width, quint32& height) override
    {
        return ReadJpegImageSize(data, width, height);
    }
};

} // namespace Tavil::Document::FileFormat
