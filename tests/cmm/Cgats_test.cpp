// The CGATS reader and the measurements taken from a table: small texts
// that show each rule, and the FOGRA39 file itself.

#include "Cgats.h"
#include "PressMeasurements.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>

using namespace PressProfile;

namespace {

/// A complete table of two patches with CR LF line ends, comments and a
/// quoted keyword value.
const char* const TwoPatches = "CGATS.17\r\n"
                               "# measured at the press\r\n"
                               "ORIGINATOR \"Test press, sheet 1\"\r\n"
                               "DESCRIPTOR \"TWO\"\r\n"
                               "KEYWORD \"SAMPLE_ID\"\r\n"
                               "NUMBER_OF_FIELDS 8\r\n"
                               "BEGIN_DATA_FORMAT\r\n"
                               "SAMPLE_ID CMYK_C CMYK_M CMYK_Y\r\n"
                               "CMYK_K LAB_L LAB_A LAB_B\r\n"
                               "END_DATA_FORMAT\r\n"
                               "NUMBER_OF_SETS 2\r\n"
                               "BEGIN_DATA\r\n"
                               "1 0 0 0 0 95.00 0.00 -2.00\r\n"
                               "2 100 0 0 0 55.00 -37.00 -50.00 # cyan\r\n"
                               "END_DATA\r\n";

std::string withBody(const std::string& format, const std::string& sets, const std::string& data)
{
    return "CGATS.17\nBEGIN_DATA_FORMAT\n" + format + "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + sets + "\nBEGIN_DATA\n"
        + data + "END_DATA\n";
}

// Eight fields, so a complete row has eight values: the sample number, four inks and three Lab
// values.
const std::string InkAndLab = "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B";

} // namespace

// Goes through what a reader of the table relies on: quoted values lose their quotes but keep
// commas and blanks, and fields are found by their position in the format.
TEST(Cgats, ReadsKeywordsFormatAndDataOfATable)
{
    CgatsTable table;
    std::string error;
    ASSERT_TRUE(ParseCgats(TwoPatches, table, error)) << error;
    EXPECT_EQ(table.Keyword("ORIGINATOR"), "Test press, sheet 1");
    EXPECT_EQ(table.Keyword("DESCRIPTOR"), "TWO");
    // An absent keyword gives an empty text and not an error, so it looks the same as a keyword
    // with an empty value.
    EXPECT_EQ(table.Keyword("MISSING"), "");
    ASSERT_EQ(table.fields.size(), 8u) << "the format may span lines";
    // CMYK_K is the first name on the second format line and gets index 4, so counting goes on
    // across the line break. An unknown name gives -1, which must be checked before it is used as
    // an index.
    EXPECT_EQ(table.Field("CMYK_K"), 4);
    EXPECT_EQ(table.Field("XYZ_X"), -1);
    // Asserted because the rows are indexed below.
    ASSERT_EQ(table.rows.size(), 2u);
    // Values are kept as the text of the file, "-50.00" with its zeros. Turning them into numbers
    // is left to MeasurementsFromTable.
    EXPECT_EQ(table.rows[1][1], "100");
    EXPECT_EQ(table.rows[1][7], "-50.00") << "a trailing comment is no value";
}

// The expected texts are parts of the messages, looked up with find. Where they begin with a line
// number, that line is where the rule was broken, counted from 1.
TEST(Cgats, RefusesIncompleteOrInconsistentTables)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"no table at all", "CGATS.17\nORIGINATOR x\n", "no data table"},
        {"format never ends", "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID\n", "no END_DATA_FORMAT"},
        {"data never end", "CGATS.17\nBEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\n",
            "no END_DATA"},
        {"data before a format", "CGATS.17\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\nEND_DATA\n",
            "line 3: data before a data format"},
        {"no count of sets", "CGATS.17\nBEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n",
            "line 5: data without NUMBER_OF_SETS"},
        {"a value missing", withBody(InkAndLab, "1", "1 0 0 0 0 95 0\n"),
            "line 7: 7 values where the format has 8 fields"},
        {"fewer sets than declared", withBody(InkAndLab, "2", "1 0 0 0 0 95 0 -2\n"),
            "1 data sets where NUMBER_OF_SETS is 2"},
        {"more sets than declared", withBody(InkAndLab, "1", "1 0 0 0 0 95 0 -2\n2 0 0 0 0 95 0 -2\n"),
            "line 8: more data sets than NUMBER_OF_SETS (1)"},
        // A huge count must not reserve memory for it.
        {"a huge count", withBody(InkAndLab, "4000000000", ""), "NUMBER_OF_SETS must be a count"},
        {"a negative count", withBody(InkAndLab, "-1", ""), "NUMBER_OF_SETS must be a count"},
        {"an open quote", "CGATS.17\nORIGINATOR \"Test\nBEGIN_DATA_FORMAT\n", "line 2: unterminated quoted text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table and error text for each case, so nothing left from the case before can
        // satisfy the search.
        CgatsTable table;
        std::string error;
        EXPECT_FALSE(ParseCgats(c.text, table, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The path must be in the message, since the caller gets no other hint of which file failed.
TEST(Cgats, UnreadableFileIsNamedInTheMessage)
{
    CgatsTable table;
    std::string error;
    EXPECT_FALSE(ReadCgatsFile(QStringLiteral("no/such/measurements.ti3"), table, error));
    EXPECT_NE(error.find("no/such/measurements.ti3"), std::string::npos) << error;
}

// Tones are percentages in the file and fractions in the patches, so 100 becomes 1.0. The absolute
// colour is what was measured, and the relative one is seen against the paper of the same table.
TEST(PressMeasurements, TakesTonesInPercentAndColoursRelativeToThePaper)
{
    CgatsTable table;
    std::string error;
    ASSERT_TRUE(ParseCgats(TwoPatches, table, error)) << error;
    PressMeasurements m;
    ASSERT_TRUE(MeasurementsFromTable(table, m, error)) << error;
    ASSERT_EQ(m.patches.size(), 2u);
    EXPECT_EQ(m.patches[1].tones, (Cmyk{1.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(m.descriptor, "TWO");
    // Paper is the PCS white once seen relative to itself.
    EXPECT_NEAR(m.patches[0].relative.L, 100.0, 1e-9);
    EXPECT_NEAR(m.patches[0].relative.a, 0.0, 1e-9);
    EXPECT_NEAR(m.patches[0].relative.b, 0.0, 1e-9);
    // The paper is darker than the PCS white, so a colour seen relative to it comes out lighter
    // than measured.
    EXPECT_GT(m.patches[1].relative.L, m.patches[1].absolute.L);

    // XYZ serves when there is no Lab: the same paper in XYZ.
    const Xyz paper = XyzFromLab({95.0, 0.0, -2.0});
    const std::string xyz = "CGATS.17\nBEGIN_DATA_FORMAT\nCMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z\n"
                            "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n0 0 0 0 "
        + std::to_string(paper.X * 100) + " " + std::to_string(paper.Y * 100) + " " + std::to_string(paper.Z * 100)
        + "\nEND_DATA\n";
    ASSERT_TRUE(ParseCgats(xyz, table, error)) << error;
    ASSERT_TRUE(MeasurementsFromTable(table, m, error)) << error;
    // The tolerance is wider than for the Lab table because std::to_string writes six decimals, so
    // the XYZ values are already rounded in the text.
    EXPECT_NEAR(m.patches[0].absolute.L, 95.0, 1e-4);
    EXPECT_NEAR(m.patches[0].absolute.b, -2.0, 1e-4);
}

// These tables are well formed as CGATS, and what they lack is a meaning as press data. The
// messages name the data set and field where a single value is at fault.
TEST(PressMeasurements, RefusesTablesThatCannotDescribeAPress)
{
    struct Case {
        const char* name;
        std::string format, data;
        const char* message;
    };
    // Paper means a patch with no ink at all, so a single patch with 10 % cyan does not count.
    // Numbers must be read to their end, which is why "95x" is refused and not taken as 95.
    const Case cases[] = {
        {"no black", "SAMPLE_ID CMYK_C CMYK_M CMYK_Y LAB_L LAB_A LAB_B", "1 0 0 0 95 0 -2\n", "no field CMYK_K"},
        {"no colour", "CMYK_C CMYK_M CMYK_Y CMYK_K", "0 0 0 0\n", "neither LAB_L"},
        {"a word for a number", InkAndLab, "1 0 0 zero 0 95 0 -2\n", "data set 1, CMYK_Y \"zero\": not a number"},
        {"a number with a tail", InkAndLab, "1 0 0 0 0 95x 0 -2\n", "LAB_L \"95x\": not a number"},
        {"tone above 100", InkAndLab, "1 0 0 0 0 95 0 -2\n2 0 120 0 0 50 0 0\n",
            "data set 2, CMYK_M \"120\": tone value outside 0..100"},
        {"negative tone", InkAndLab, "1 -5 0 0 0 95 0 -2\n", "tone value outside 0..100"},
        {"lightness above 100", InkAndLab, "1 0 0 0 0 150 0 -2\n", "lightness outside 0..100"},
        {"no paper", InkAndLab, "1 10 0 0 0 90 -3 -7\n", "no patch of unprinted paper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgatsTable table;
        std::string error;
        // Counts the rows by their newlines to declare the right number of sets. A wrong count
        // would make the parser refuse the table before the rule under test is reached.
        const int sets = int(std::count(c.data.begin(), c.data.end(), '\n'));
        // Parsing has to succeed, so that the refusal below can come from MeasurementsFromTable
        // alone.
        ASSERT_TRUE(ParseCgats(withBody(c.format, std::to_string(sets), c.data), table, error)) << error;
        PressMeasurements m;
        EXPECT_FALSE(MeasurementsFromTable(table, m, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Reads the measurement file from the system's colour directory, so the machine running the test
// must have it there.
TEST(PressMeasurements, ReadsTheFogra39Data)
{
    PressMeasurements m;
    std::string error;
    ASSERT_TRUE(LoadMeasurements(QStringLiteral("/usr/share/color/icc/FOGRA39L.ti3"), m, error)) << error;
    // The count guards against rows lost at either end of the file. The check of the last patch
    // below relies on the order of the file being kept.
    EXPECT_EQ(m.patches.size(), 1617u);
    EXPECT_EQ(m.descriptor, "FOGRA39L");
    EXPECT_NE(m.printConditions.find("coated"), std::string::npos);
    // The paper is held as XYZ, so it is taken back to Lab to compare it with the measured 95, 0,
    // -2.
    const Lab paper = LabFromXyz(m.paper);
    EXPECT_NEAR(paper.L, 95.0, 0.01);
    EXPECT_NEAR(paper.a, 0.0, 0.01);
    EXPECT_NEAR(paper.b, -2.0, 0.01);
    // The last patch of the file: 100/100/0/10.
    EXPECT_EQ(m.patches.back().tones, (Cmyk{1.0, 1.0, 0.0, 0.1}));
    // The value written in the file is expected almost exactly, so the absolute colour must not be
    // adapted to the paper.
    EXPECT_NEAR(m.patches.back().absolute.L, 22.64, 1e-9);
}
