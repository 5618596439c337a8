#pragma once
// Save requests of the four formats with their option panels, built in a
// throwaway settings store, and the panel parts the tests look at.

#include "OptionsStoreFixture.h"

#include "fileformat/FileSaveOptions.h"

#include <QCheckBox>
#include <QLabel>

namespace FileFormatTest {

enum class Format { BMP, Jpeg, PNG, Tiff };

inline const char* formatName(Format format)
{
    switch (format) {
    case Format::BMP: return "BMP";
    case Format::Jpeg: return "Jpeg";
    case Format::PNG: return "PNG";
    case Format::Tiff: return "Tiff";
    }
    return "?";
}

/// A widget application and a store of its own for every test.
class PanelFixture : public OptionsStoreFixture {
protected:
    void SetUp() override
    {
        app();
        OptionsStoreFixture::SetUp();
    }

    SmartPtr<FileSaveOptionsBase> request(Format format, ColorSpace space, ChannelType type, CapsFlags present,
                                          LostFlags lost = {}, Detail::SizeT<int> size = {640, 480})
    {
        switch (format) {
        case Format::BMP: return make<FileSaveOptionsBMP>(&codec, space, type, present, lost);
        case Format::Jpeg: return make<FileSaveOptionsJpeg>(&codec, space, type, present, lost);
        case Format::PNG: return make<FileSaveOptionsPNG>(&codec, space, type, present, lost);
        case Format::Tiff: return make<FileSaveOptionsTiff>(&codec, space, type, size, present, lost);
        }
        return {};
    }
};

/// The panel of `request` as its own class; null (and a failure) otherwise.
template <class Panel>
Panel* panelOf(const SmartPtr<FileSaveOptionsBase>& request)
{
    auto* panel = qobject_cast<Panel*>(request->panel.data());
    EXPECT_NE(panel, nullptr);
    return panel;
}

template <class W = QCheckBox>
W* part(const SmartPtr<FileSaveOptionsBase>& request, const char* name)
{
    W* widget = request->panel ? request->panel->findChild<W*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

/// Whether the warning row is shown; both of its labels always agree.
inline bool warningShown(const SmartPtr<FileSaveOptionsBase>& request)
{
    const bool sign = !part<QLabel>(request, "labelAt")->isHidden();
    const bool text = !part<QLabel>(request, "labelAttention")->isHidden();
    EXPECT_EQ(sign, text);
    return sign && text;
}

inline bool marked(QCheckBox* box)
{
    return !box->icon().isNull();
}

} // namespace FileFormatTest
