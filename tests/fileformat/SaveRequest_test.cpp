/*
 * Checks the object that carries a save's options: which used flags count, when it deletes its
 * panel, and which bits its flag sets hold. Each test declares the codec before the request, so
 * the request is destroyed first.
 */
#include "FileFormatTestSupport.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace FileFormatTest;

TEST(SaveRequest, UsedFlagsCountOnlyForFeaturesTheImageHas)
{
    FakeCodec codec;
    SmartPtr<FileSaveOptionsBase> request(new FileSaveOptionsBase(&codec, CapProfile | CapExif, {}));
    request->SetUsedAlpha(true);
    request->SetUsedProfile(true);
    request->SetUsedExif(true);
    request->SetUsedMetaInfo(true);
    EXPECT_TRUE(request->UsedAlpha());
    EXPECT_FALSE(request->ActualUsedAlpha()); // the image has no alpha
    EXPECT_TRUE(request->ActualUsedProfile());
    EXPECT_TRUE(request->ActualUsedExif());

    request->SetUsedProfile(false);
    // Alpha and meta info stay recorded in the raw set although the image has neither; only the
    // Actual getters mask them.
    EXPECT_EQ(request->used, CapsFlags(CapAlpha | CapExif | CapMetaInfo)); // only 0x4 went
    EXPECT_FALSE(request->ActualUsedProfile());
}

TEST(SaveRequest, OwnsItsPanelOnlyWhileThePanelHasNoParent)
{
    app();
    FakeCodec codec;
    // A QPointer turns null when its widget is destroyed, so the deletion can be observed without
    // touching freed memory.
    QPointer<QWidget> loosePanel = new QWidget;
    {
        SmartPtr<FileSaveOptionsBase> request(new FileSaveOptionsBase(&codec, {}, {}));
        request->panel = loosePanel.data();
    }
    EXPECT_TRUE(loosePanel.isNull());

    QWidget dialog;
    QPointer<QWidget> placedPanel = new QWidget(&dialog);
    {
        SmartPtr<FileSaveOptionsBase> request(new FileSaveOptionsBase(&codec, {}, {}));
        request->panel = placedPanel.data();
    }
    EXPECT_FALSE(placedPanel.isNull()); // the dialog still owns it

    SmartPtr<FileSaveOptionsBase> request(new FileSaveOptionsBase(&codec, {}, {}));
    // The panel field also tracks its widget, so after the delete the reset finds null, not a
    // dangling address.
    request->panel = placedPanel.data();
    delete placedPanel.data();
    EXPECT_TRUE(request->panel.isNull());
    request.reset(); // a panel its parent deleted first is no trouble
}

TEST(SaveRequest, FlagSetsKeepTheirOwnBits)
{
    // The two sets number features differently: 0x10 is CapSnapshots in one and LostMetaInfo in
    // the other, so values must not be cast across.
    EXPECT_EQ(int(CapMetaInfo), 0x40);
    EXPECT_EQ(int(LostMetaInfo), 0x10);
    EXPECT_EQ(int(CapSnapshots), 0x10);
    EXPECT_EQ(int(LostSnapshots), 0x20);
    EXPECT_EQ(int(CapLayers), 0x20);
    EXPECT_EQ(int(LostLayers), 0x40);
    const CapsFlags caps = CapSave | CapAlpha;
    const LostFlags lost = LostAlpha | LostChannelType;
    EXPECT_EQ(caps.toInt(), 0x3);
    EXPECT_EQ(lost.toInt(), 0x102);
}
