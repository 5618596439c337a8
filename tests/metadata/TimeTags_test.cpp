/*
 * Checks how SetTimeTags fills the "/STD" section from two file times and the EXIF dates. DateTime
 * comes from IFD0 or else the modification time, and CreationDate comes from the EXIF original
 * date or else the creation time. The store is a copy-on-write pointer: rw() gives write access,
 * and other holders of the same data must not see the new section.
 */
#include "metadata/TimeTags.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavil::Document;
using Tavil::Document::FileFormat::SetTimeTags;

// All four times differ, so a swapped source or target shows up as a wrong value.
const QDateTime kFileCreated(QDate(2021, 3, 4), QTime(5, 6, 7));
const QDateTime kFileModified(QDate(2022, 8, 9), QTime(10, 11, 12));
const QDateTime kTagDateTime(QDate(2019, 1, 2), QTime(3, 4, 5));
const QDateTime kTagOriginal(QDate(2018, 6, 7), QTime(8, 9, 10));

TEST(TimeTags, FileDatesGiveWayToTheTagsThatExist)
{
    // The two flags are independent, and the rows cover all four combinations.
    const struct {
        const char* what;
        bool dateTime;
        bool original;
        QDateTime expectedModified;
        QDateTime expectedCreated;
    } cases[] = {
        {"no EXIF dates", false, false, kFileModified, kFileCreated},
        {"IFD0 DateTime only", true, false, kTagDateTime, kFileCreated},
        {"both tags", true, true, kTagDateTime, kTagOriginal},
        {"EXIF DateTimeOriginal only", false, true, kFileModified, kTagOriginal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shared_ptr<MetaData> store(new MetaData());
        if (c.dateTime)
            store.rw()->rwGetSection("/IFD0").rw()->SetValue("DateTime", kTagDateTime, 0xE0132u);
        if (c.original)
            store.rw()->rwGetSection("/IFD0/EXIF").rw()->SetValue("DateTimeOriginal", kTagOriginal, 0xE9003u);
        // The second handle is taken after the tags are written. Taken earlier, a write through
        // rw() would already have separated the two, and the final check would prove nothing about
        // SetTimeTags.
        shared_ptr<MetaData> shared = store;

        SetTimeTags(store, kFileCreated, kFileModified);

        const MetaDataSection::Handle& standard = store->GetSection("/STD");
        ASSERT_TRUE(standard);
        EXPECT_EQ(standard->GetValue("DateTime"), QVariant(c.expectedModified));
        EXPECT_EQ(standard->GetValue("CreationDate"), QVariant(c.expectedCreated));
        EXPECT_FALSE(shared->IsExistSection("/STD"));   // the store was detached first
    }
}

TEST(TimeTags, ReplacesEarlierValuesAndTheirAttributes)
{
    shared_ptr<MetaData> store(new MetaData());
    // The lower-case name must be matched without regard to case: the section ends with two
    // entries, not three, and the attribute 7 goes away with the old value.
    store.rw()->rwGetSection("/STD").rw()->SetValue("creationdate", 1, 7u);
    store.rw()->rwGetSection("/IFD0").rw()->SetValue("DateTime", QStringLiteral("not a date"));
    SetTimeTags(store, kFileCreated, kFileModified);
    const MetaDataSection::Handle& standard = store->GetSection("/STD");
    ASSERT_EQ(standard->Entries().size(), 2u);
    EXPECT_EQ(standard->GetValue("CreationDate"), QVariant(kFileCreated));
    EXPECT_FALSE(standard->GetAttribute("CreationDate").isValid());
    // A tag that did not parse still replaces the file time.
    EXPECT_FALSE(standard->GetValue("DateTime").toDateTime().isValid());

    // A null store is accepted and stays null; no MetaData is created for it.
    shared_ptr<MetaData> none;
    SetTimeTags(none, kFileCreated, kFileModified);
    EXPECT_FALSE(none);
}

} // namespace
