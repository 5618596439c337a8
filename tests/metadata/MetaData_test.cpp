/*
 * Tests a tree of named sections, each holding values with optional attributes, that copies share
 * until one of them writes. Writers go through rw() on a handle and rwGetSection on a path, which
 * creates missing sections and separates shared ones along the way; GetSection and IsExistSection
 * look without creating. Sharing is checked by comparing section addresses, so many tests record
 * raw pointers first and compare them after a write. Captured critical log lines tell an invalid
 * path, which is reported, from a missing section, which is not.
 */
#include "metadata/MetaData.h"
#include "metadata/SectionPath.h"

#include "QtPrinters.h"
#include "tests/support/CriticalLog.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using Tavil::Document::GetNativeSecName;
using Tavil::Document::MetaData;
using Tavil::Document::MetaDataSection;
using Tavil::Document::shared_ptr;

using Section = MetaDataSection::Handle;

/// A store handle whose root holds /IFD0 (Make), /IFD0/EXIF (Make), /STD
/// (XResolution) and /IPTC, all sections reachable by identity.
shared_ptr<MetaData> sampleStore()
{
    shared_ptr<MetaData> store(new MetaData());
    // One writable pointer serves all the calls below, as no second handle shares the store yet.
    MetaData* data = store.rw();
    data->rwGetSection("/IFD0").rw()->SetValue("Make", QStringLiteral("Camera"));
    data->rwGetSection("/IFD0/EXIF").rw()->SetValue("Make", QStringLiteral("Other"));
    data->rwGetSection("/STD").rw()->SetValue("XResolution", 300);
    // The lookup alone creates the section; it stays without values.
    data->rwGetSection("/IPTC");
    return store;
}

TEST(SectionPath, NormalisationTrimsBlanksAndSlashesAtBothEndsOnly)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"/", ""},
        {" \t\n\v\f\r/ /", ""},
        {"STD", "STD"},
        {"  //STD// \t", "STD"},
        {"/IFD0/EXIF/", "IFD0/EXIF"},
        {"/IFD0//EXIF", "IFD0//EXIF"},     // an inner doubled slash stays
        {"/My Section/", "My Section"},    // inner blanks stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        EXPECT_EQ(GetNativeSecName(c.path), QByteArray(c.expected));
    }
}

TEST(MetaData, WriteLookupCreatesSectionsOnceAndFindsThemCaseInsensitively)
{
    MetaData store;
    Section& std = store.rwGetSection("  //STD// ");
    ASSERT_TRUE(std);
    EXPECT_EQ(std->FullPath(), QByteArray("/STD"));
    EXPECT_EQ(std->ShortName(), QByteArray("STD"));
    // The address serves as identity: a lookup that made a second section under another spelling
    // would return a different one.
    const MetaDataSection* created = std.get();

    EXPECT_EQ(store.rwGetSection("std").get(), created);
    EXPECT_EQ(store.GetSection("/Std").get(), created);
    // A null path names the root, whose single subsection shows that the differently written
    // lookups added nothing.
    EXPECT_EQ(store.GetSection(nullptr)->Subsections().size(), 1u);

    // Creates the missing parent IFD0 on the way, which the next lookup finds.
    const Section& exif = store.rwGetSection("/IFD0/EXIF");
    EXPECT_EQ(exif->FullPath(), QByteArray("/IFD0/EXIF"));
    EXPECT_EQ(store.GetSection("IFD0")->FullPath(), QByteArray("/IFD0"));
    EXPECT_TRUE(store.IsExistSection("ifd0/exif"));
    EXPECT_FALSE(store.IsExistSection("IFD0/GPS"));
    // The existence check just before must not have created the section, and this read must not
    // either.
    EXPECT_FALSE(store.GetSection("IFD0/GPS"));
}

TEST(MetaData, HandleReferencesStayValidWhileSiblingsAreAdded)
{
    MetaData store;
    // Keeps the reference itself, not a copy of the handle. Callers write through such references,
    // so the handles may not move in memory when the parent gains more subsections.
    Section& first = store.rwGetSection("/IFD0/First");
    for (int i = 0; i < 100; ++i)
        store.rwGetSection(QByteArray("/IFD0/S" + QByteArray::number(i)).constData());
    // Would write through a dangling reference if the hundred additions had moved the handle.
    first.rw()->SetValue("Kept", 1);
    EXPECT_EQ(store.GetSection("/IFD0/First")->GetValue("Kept"), QVariant(1));
}

TEST(MetaData, RootPathsNameTheRoot)
{
    // The cast gives the braced list a single element type; a bare nullptr next to string literals
    // would not compile.
    for (const char* path : {static_cast<const char*>(nullptr), "", "/", " / \t"}) {
        SCOPED_TRACE(path ? path : "(null)");
        TestSupport::CriticalLog log;
        MetaData store;
        // The root exists from construction, before any section has been requested.
        const MetaDataSection* root = store.GetSection(nullptr).get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(store.GetSection(path).get(), root);
        EXPECT_EQ(store.rwGetSection(path).get(), root);
        EXPECT_TRUE(store.IsExistSection(path));
        // The root cannot be deleted. The refusal is silent, as the log check below shows.
        EXPECT_FALSE(store.DeleteSection(path));
        EXPECT_TRUE(log.lines().isEmpty()) << log.joined().toStdString();
    }
}

TEST(MetaData, InvalidPathsLogAndGiveTheEmptyHandle)
{
    MetaData store;
    {
        TestSupport::CriticalLog log;
        EXPECT_FALSE(store.GetSection("/IFD0//EXIF"));
        EXPECT_FALSE(store.IsExistSection("/IFD0//EXIF"));
        // IFD0 does not exist yet: the walk stops before the empty component.
        EXPECT_TRUE(log.lines().isEmpty());
    }
    {
        // Each block opens its own log, so the expected lists hold just the messages of that
        // block.
        TestSupport::CriticalLog log;
        Section& result = store.rwGetSection("/IFD0//EXIF");
        EXPECT_FALSE(result);
        // After IFD0 the rest of the path is "/EXIF", which starts with an empty component. The
        // first message names that rest, the second the whole path as passed in.
        EXPECT_EQ(log.lines(),
                  QStringList({"Invalid section path '/EXIF'\n", "Invalid subsection path: '/IFD0//EXIF'\n"}));
        EXPECT_TRUE(store.IsExistSection("/IFD0"));   // created before the failure
        EXPECT_EQ(store.GetSection("/IFD0")->Subsections().size(), 0u);
        // Whatever a caller stores in the empty handle does not stick.
        result.reset(new MetaDataSection("/junk"));
        // The failure handle is handed out by reference, so it has to be empty again on each
        // failed call, even after the caller has stored something in it.
        EXPECT_FALSE(store.rwGetSection("IFD0//X"));
    }
    {
        TestSupport::CriticalLog log;
        EXPECT_FALSE(store.GetSection("/IFD0//EXIF"));
        // The same read as in the first block now logs, because IFD0 exists and the walk gets as
        // far as the empty component. A read gives one message, a write lookup two.
        EXPECT_EQ(log.lines(), QStringList({"Invalid section path '/EXIF'\n"}));
    }
    {
        TestSupport::CriticalLog log;
        // Calls the section directly instead of the store. Here a blank path is an error, since a
        // section looks below itself, while the store takes the same path as the root.
        MetaDataSection& root = *store.rwGetSection(nullptr).rw();
        EXPECT_FALSE(root.rwGetSection(" / "));
        EXPECT_FALSE(root.DeleteSection(""));
        // The messages quote the path untrimmed.
        EXPECT_EQ(log.lines(),
                  QStringList({"Invalid subsection path: ' / '\n", "Invalid subsection path: ''\n"}));
    }
}

TEST(MetaData, LongAndDeepPathsWorkWithoutABound)
{
    MetaData store;
    // Long enough to overrun a fixed-size path buffer, if one were used.
    const QByteArray longName(10000, 'x');
    const QByteArray longPath = "/IFD0/" + longName;
    Section& section = store.rwGetSection(longPath.constData());
    ASSERT_TRUE(section);
    EXPECT_EQ(section->ShortName(), longName);
    EXPECT_TRUE(store.IsExistSection(longPath.constData()));

    QByteArray deep;
    // Gives 3000 nested sections, so creation, lookup and deletion are each tried at that depth.
    for (int i = 0; i < 3000; ++i)
        deep += "/d";
    ASSERT_TRUE(store.rwGetSection(deep.constData()));
    EXPECT_EQ(store.GetSection(deep.constData())->FullPath(), deep);
    EXPECT_TRUE(store.DeleteSection(deep.constData()));
    EXPECT_FALSE(store.IsExistSection(deep.constData()));
}

TEST(MetaData, WriteThroughASharedRootDetachesExactlyTheWalkedSections)
{
    shared_ptr<MetaData> a = sampleStore();
    // Both handles now refer to the same store object; nothing is copied until one of them asks
    // for write access.
    shared_ptr<MetaData> b = a;
    const MetaData* sharedStore = b.get();
    // These addresses remain meaningful because b keeps the old sections alive. Were they freed, a
    // new section could land at the same address and the comparisons below would mislead.
    const MetaDataSection* oldRoot = b->GetSection("/").get();
    const MetaDataSection* oldStd = b->GetSection("/STD").get();
    const MetaDataSection* oldIfd0 = b->GetSection("/IFD0").get();
    const MetaDataSection* oldExif = b->GetSection("/IFD0/EXIF").get();

    // Asking for write access is enough to give a its own store, before anything has been changed.
    MetaData* written = a.rw();
    EXPECT_NE(written, sharedStore);
    written->rwGetSection("/STD").rw()->SetValue("XResolution", 72);

    // The root is replaced along with STD because it holds the handle to it; sections off the path
    // remain shared with b.
    EXPECT_NE(a->GetSection("/").get(), oldRoot);
    EXPECT_NE(a->GetSection("/STD").get(), oldStd);
    EXPECT_EQ(a->GetSection("/IFD0").get(), oldIfd0);
    EXPECT_EQ(a->GetSection("/IFD0/EXIF").get(), oldExif);
    EXPECT_EQ(a->GetSection("/IPTC").get(), b->GetSection("/IPTC").get());

    EXPECT_EQ(b->GetSection("/").get(), oldRoot);
    EXPECT_EQ(b->GetSection("/STD")->GetValue("XResolution"), QVariant(300));
    EXPECT_EQ(a->GetSection("/STD")->GetValue("XResolution"), QVariant(72));

    // A deeper walk detaches IFD0 and EXIF but still not IPTC.
    written->rwGetSection("IFD0/EXIF").rw()->SetValue("Model", 1);
    // The root already belongs to a alone, so this walk newly separates IFD0 and EXIF.
    EXPECT_NE(a->GetSection("/IFD0").get(), oldIfd0);
    EXPECT_NE(a->GetSection("/IFD0/EXIF").get(), oldExif);
    EXPECT_EQ(a->GetSection("/IPTC").get(), b->GetSection("/IPTC").get());
    EXPECT_FALSE(b->GetSection("/IFD0/EXIF")->IsExistValue("Model"));
}

TEST(MetaData, DeleteSectionLeavesOtherSharersAlone)
{
    shared_ptr<MetaData> a = sampleStore();
    shared_ptr<MetaData> b = a;
    {
        TestSupport::CriticalLog log;
        EXPECT_TRUE(a.rw()->DeleteSection("/IFD0/EXIF"));
        // Deleting what is already gone, or what lies below a missing parent, returns false
        // without a log line: both paths are well formed.
        EXPECT_FALSE(a.rw()->DeleteSection("/IFD0/EXIF"));
        EXPECT_FALSE(a.rw()->DeleteSection("/Missing/EXIF"));
        EXPECT_TRUE(log.lines().isEmpty());
    }
    EXPECT_TRUE(a->IsExistSection("/IFD0"));
    EXPECT_FALSE(a->IsExistSection("/IFD0/EXIF"));
    EXPECT_TRUE(b->IsExistSection("/IFD0/EXIF"));
    // Deleting on one side must not copy unrelated sections.
    EXPECT_EQ(a->GetSection("/IPTC").get(), b->GetSection("/IPTC").get());
}

TEST(MetaDataSection, EntriesMatchCaseInsensitivelyAndAValueWithoutAttributeResetsIt)
{
    MetaDataSection section("/STD");
    // The result tells whether an entry was there before: false for this new one, true for the
    // replacement below.
    EXPECT_FALSE(section.SetValue("XResolution", 300, 0x50011u));
    EXPECT_EQ(section.GetAttribute("xresolution"), QVariant(0x50011u));
    EXPECT_TRUE(section.SetValue("xresolution", 72));
    ASSERT_EQ(section.Entries().size(), 1u);
    // The spelling of the first call stays, although the second wrote the name in lower case.
    EXPECT_EQ(section.Entries()[0].name, QByteArray("XResolution"));
    EXPECT_EQ(section.GetValue("XRESOLUTION"), QVariant(72));
    EXPECT_FALSE(section.GetAttribute("XResolution").isValid());

    // Marker values show whether a failed lookup writes to its output arguments.
    QVariant value = QStringLiteral("untouched"), attribute = QStringLiteral("untouched");
    EXPECT_FALSE(section.GetValueAndAttribute("YResolution", value, attribute));
    EXPECT_EQ(value, QVariant(QStringLiteral("untouched")));
    EXPECT_FALSE(section.GetValue("YResolution").isValid());
    // A writable lookup of a missing entry gives null and does not create one, unlike rwGetSection
    // for sections.
    EXPECT_EQ(section.rwGetValue("YResolution"), nullptr);

    *section.rwGetValue("XResolution") = 96;
    EXPECT_TRUE(section.GetValueAndAttribute("XResolution", value, attribute));
    EXPECT_EQ(value, QVariant(96));
    // On success both outputs are written: the marker gives way to an invalid variant, because the
    // entry has no attribute.
    EXPECT_FALSE(attribute.isValid());

    section.SetValue("ResolutionUnit", 2);
    EXPECT_TRUE(section.DeleteValue("XRESOLUTION"));
    EXPECT_FALSE(section.DeleteValue("XResolution"));
    ASSERT_EQ(section.Entries().size(), 1u);
    // The other entry must survive the removal.
    EXPECT_EQ(section.Entries()[0].name, QByteArray("ResolutionUnit"));
}

TEST(MetaData, SearchesVisitSectionsInPreOrder)
{
    shared_ptr<MetaData> store = sampleStore();
    MetaData* data = store.rw();
    // Stored in lower case, so that the searches for "Make" also test matching without regard to
    // case.
    data->rwGetSection("/IFD1/EXIF").rw()->SetValue("make", 1);
    data->rwGetSection("/").rw()->SetValue("Make", 2);

    // Old content shows that a search replaces the list and does not append to it.
    QStringList out{"stale"};
    store->FindByValueName("Make", out, false);
    // The root's path is the empty string, so a list with one empty element means a match at the
    // root, not no match. With false, the search ends at the first hit.
    EXPECT_EQ(out, QStringList({""}));   // the root itself comes first
    store->FindByValueName("Make", out, true);
    EXPECT_EQ(out, QStringList({"", "/IFD0", "/IFD0/EXIF", "/IFD1/EXIF"}));
    store->GetSection("/IFD0")->FindByValueName("Make", out, true);
    // Searching from a section covers that section and those below it, so /IFD1/EXIF is left out.
    EXPECT_EQ(out, QStringList({"/IFD0", "/IFD0/EXIF"}));
    // An empty name matches nothing, rather than everything.
    store->FindByValueName("", out, true);
    EXPECT_TRUE(out.isEmpty());

    store->FindBySection("exif", out, false);
    EXPECT_EQ(out, QStringList({"/IFD0/EXIF"}));
    store->FindBySection("EXIF", out, true);
    EXPECT_EQ(out, QStringList({"/IFD0/EXIF", "/IFD1/EXIF"}));
    store->GetSection("/IFD0/EXIF")->FindBySection("EXIF", out, true);
    EXPECT_TRUE(out.isEmpty());   // never the section searched from
}

TEST(MetaData, SwapExchangesContentAndKeepsIdentity)
{
    MetaData a;
    MetaData b;
    a.rwGetSection("/STD");
    const MetaDataSection* aRoot = a.GetSection("").get();
    a.swap(b);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_FALSE(b.IsEmpty());
    // The root section itself has moved over to b; its contents were not copied.
    EXPECT_EQ(b.GetSection("").get(), aRoot);

    MetaDataSection x("/X");
    MetaDataSection y("/Y");
    x.SetValue("v", 1);
    // Set on one side alone, to tell the QObject name, which must stay with its object, from the
    // content, which is exchanged.
    y.setObjectName(QStringLiteral("kept"));
    x.swap(y);
    EXPECT_EQ(x.FullPath(), QByteArray("/Y"));
    EXPECT_EQ(y.ShortName(), QByteArray("X"));
    EXPECT_TRUE(y.IsExistValue("v"));
    // Still the default name, although x now has the path of y.
    EXPECT_EQ(x.objectName(), QStringLiteral("MetaDataSection"));
    EXPECT_EQ(y.objectName(), QStringLiteral("kept"));
}

TEST(MetaData, TravelsInsideVariantsUnderItsOwnName)
{
    // The fully qualified name is pinned because code that looks a type up by name depends on its
    // exact spelling.
    EXPECT_STREQ(QMetaType::fromType<MetaData>().name(), "Tavil::Document::MetaData");
    EXPECT_STREQ(QMetaType::fromType<MetaDataSection>().name(), "Tavil::Document::MetaDataSection");
    EXPECT_STREQ(MetaData::staticMetaObject.className(), "Tavil::Document::MetaData");

    MetaData store;
    store.rwGetSection("/STD").rw()->SetValue("CreationDate", QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
    const QVariant carried = QVariant::fromValue(store);
    const MetaData back = carried.value<MetaData>();
    // The trip through the variant copies the store but not its sections: both still refer to the
    // same one.
    EXPECT_EQ(back.GetSection("/STD").get(), store.GetSection("/STD").get());   // shares the root
    EXPECT_EQ(back.objectName(), QStringLiteral("MetaData"));
}

} // namespace
