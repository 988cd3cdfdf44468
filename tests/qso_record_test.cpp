#include "writer/qso_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "files/target_file.hpp"
#include "reader/qso_line_parser.hpp"
#include "writer/record_fields.hpp"

namespace meridox {
namespace {

const Text ownLocator = "JN58TD";
const Text sampleRecord1 = "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;";
// What the console shows (as UTF-8) for a contact that is not written.
std::string refusalShown()
{
    return cp437ToUtf8(
               "Fehler: Feld mit ; oder Zeilenende, QSO nicht \x81"
               "bernommen") +
           "\n";
}

std::string controlRefusalShown()
{
    return cp437ToUtf8(
               "Fehler: Feld mit Steuerzeichen, QSO nicht \x81"
               "bernommen") +
           "\n";
}

QsoFields sampleFields1()
{
    return {"19950902", "1400", "QQ1ABC", "52", "1", "55", "1", "JO40XP", "303", "337"};
}

TEST(BreaksRecord, OnlySemicolonCrAndLfBreakARecord)
{
    const std::vector<std::pair<Text, bool>> cases = {
        {"", false},         {"QQ1ABC", false},      {";", true},          {"QQ1;ABC", true},
        {"\r", true},        {"\n", true},           {"QQ1\r\nABC", true}, {"JO40XP;", true},
        {"\t", false},       {"\x1a", false},        {",", false},         {"\"", false},
        {"\x81\xdb", false}, {Text(1, '\0'), false}, {"\x0d\x0a", true},   {" 400", false},
    };
    for (const auto& [field, breaks] : cases) {
        SCOPED_TRACE(::testing::PrintToString(field));
        EXPECT_EQ(breaksRecord(field), breaks);
    }
}

TEST(HoldsControlByte, EveryByteBelowThirtyTwoAndDel)
{
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool control = code < 32 || code == 127;
        EXPECT_EQ(isControlByte(static_cast<char>(code)), control);
        EXPECT_EQ(holdsControlByte("QQ" + Text(1, static_cast<char>(code)) + "1ABC"), control);
    }
    EXPECT_FALSE(holdsControlByte(""));
    EXPECT_FALSE(holdsControlByte("M\x81nchen \xdb"));
}

TEST(QsoRecord, JoinsTheFieldsWithFourteenSemicolons)
{
    const QsoFields distinct = {"d", "t", "c", "rs", "ss", "rr", "sr", "loc", "km", "deg"};
    const Text record = qsoRecordText(distinct);
    EXPECT_EQ(record, "d;t;c;rs;ss;rr;sr;;loc;km;deg;;;;");
    EXPECT_EQ(std::count(record.begin(), record.end(), ';'), 14);
    EXPECT_EQ(qsoRecordText(QsoFields{}), ";;;;;;;;;;;;;;");
}

// Every field at its full 16 bytes: the longest record there can be.
QsoFields fullFields()
{
    QsoFields fields;
    const char* const full = "QQ1ABCDEFGHIJ/PM";
    for (FieldText* field :
         {&fields.qsoDate, &fields.qsoTime, &fields.contactCall, &fields.reportSent,
          &fields.serialSent, &fields.reportReceived, &fields.serialReceived,
          &fields.contactLocator, &fields.distanceText, &fields.bearingText}) {
        *field = full;
    }
    return fields;
}

TEST(QsoRecord, AReusedBufferHoldsJustTheNewRecord)
{
    const QsoFields longest = fullFields();
    QsoFields shortFields;
    shortFields.qsoDate = "19950902";
    shortFields.bearingText = "7";
    const QsoFields& shorter = shortFields;
    RecordLine record;
    for (const QsoFields* fields : {&longest, &shorter, &longest, &shorter, &shorter}) {
        qsoRecordText(*fields, record);
        EXPECT_EQ(record.view(), qsoRecordText(*fields));
    }
    Text expected;
    for (int k = 0; k < 10; ++k) {
        expected += "QQ1ABCDEFGHIJ/PM";
        expected += k == 6 ? ";;" : k == 9 ? ";;;;" : ";";
    }
    qsoRecordText(longest, record);
    EXPECT_EQ(record.view(), expected);
    EXPECT_EQ(record.size, RecordLine::longest);
}

TEST(QsoRecord, AFieldHoldsAtMostSixteenBytes)
{
    EXPECT_NO_THROW(FieldText("0123456789ABCDEF"));
    EXPECT_THROW(FieldText("0123456789ABCDEFG"), std::length_error);
}

struct ParsedRecordCase {
    const char* name;
    Text lineText;
    Text record;
};

TEST(QsoRecord, RecordsOfParsedContactLines)
{
    const std::vector<ParsedRecordCase> cases = {
        {"first sample line",
         "02.09.1995   14:00   QQ1ABC         52001     55001     JO40XP      325", sampleRecord1},
        {"second sample line",
         "02.09.1995   14:01   QQ2CBA         53002     59002     JO54VC      723",
         "19950902;1401;QQ2CBA;53;2;59;2;;JO54VC;663;1;;;;"},
        {"serial 000", "02.09.1995   14:00   QQ1ABC         52000     55000     JO40XP      325",
         "19950902;1400;QQ1ABC;52;0;55;0;;JO40XP;303;337;;;;"},
        {"one-digit hour after a blank",
         "02.09.1995    4:00   QQ1ABC         52001     55001     JO40XP      325",
         "19950902; 400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;"},
        {"two-digit year",
         "02.09.95     14:00   QQ1ABC         52001     55001     JO40XP      325",
         "95  0902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;"},
        {"3-digit reports, 4-digit serials",
         "02.09.1995   14:00   QQ1ABC         5991234   5790012   JO40XP      325",
         "19950902;1400;QQ1ABC;599;1234;579;12;;JO40XP;303;337;;;;"},
    };
    for (const ParsedRecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        DistanceState state;
        const QsoLineResult result = parseQsoLine(c.lineText, ownLocator, state);
        ASSERT_TRUE(result.complete);
        EXPECT_EQ(qsoRecordText(result.fields), c.record);
    }
}

// A real console on a pipe and a real target file in a private directory.
class QsoRecordWriting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(consolePipe_), 0);
        inputFd_ = open("/dev/null", O_RDONLY);
        ASSERT_GE(inputFd_, 0);
        char pattern[] = "/tmp/meridox_record_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        fileName_ = directory_ + "/ZV950902.DAT";
    }

    void TearDown() override
    {
        (void)close(consolePipe_[0]);
        (void)close(consolePipe_[1]);
        (void)close(inputFd_);
        (void)unlink(fileName_.c_str());
        (void)rmdir(directory_.c_str());
    }

    // Writes the fields through a fresh console and target file; returns what
    // the console showed.
    std::string writeRecord(const QsoFields& fields)
    {
        {
            Console console(inputFd_, consolePipe_[1], 80);
            TargetFile target;
            target.open(fileName_);
            writeQsoRecord(console, target, fields);
            console.flush();
            target.close();
        }
        return drainConsole();
    }

    std::string drainConsole()
    {
        const int flags = fcntl(consolePipe_[0], F_GETFL);
        (void)fcntl(consolePipe_[0], F_SETFL, flags | O_NONBLOCK);
        std::string shown;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(consolePipe_[0], buffer, sizeof buffer)) > 0) {
            shown.append(buffer, static_cast<std::size_t>(got));
        }
        return shown;
    }

    [[nodiscard]] std::string fileContents() const
    {
        std::ifstream in(fileName_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    int consolePipe_[2] = {-1, -1};
    int inputFd_ = -1;
    std::string directory_;
    std::string fileName_;
};

TEST_F(QsoRecordWriting, ShowsTheRecordAndWritesItAsOneLine)
{
    EXPECT_EQ(writeRecord(sampleFields1()), sampleRecord1 + "\n");
    EXPECT_EQ(fileContents(), sampleRecord1 + "\r\n");
}

TEST_F(QsoRecordWriting, RefusesAContactWithAFieldThatWouldBreakTheRecord)
{
    struct Spoiler {
        const char* field;
        FieldText QsoFields::*member;
        const char* value;
    };
    const std::vector<Spoiler> spoilers = {
        {"date", &QsoFields::qsoDate, "1995;902"},
        {"time", &QsoFields::qsoTime, "1;00"},
        {"call with semicolon", &QsoFields::contactCall, "QQ1;ABC"},
        {"call with CR LF", &QsoFields::contactCall, "QQ1\r\nABC"},
        {"report given", &QsoFields::reportSent, "5;"},
        {"serial given", &QsoFields::serialSent, "\n"},
        {"report received", &QsoFields::reportReceived, "5\r"},
        {"serial received", &QsoFields::serialReceived, ";"},
        {"locator", &QsoFields::contactLocator, "JO;0XP"},
        {"distance", &QsoFields::distanceText, "3;3"},
        {"bearing", &QsoFields::bearingText, "33\n"},
    };
    for (const Spoiler& spoiler : spoilers) {
        SCOPED_TRACE(spoiler.field);
        QsoFields fields = sampleFields1();
        fields.*spoiler.member = spoiler.value;
        EXPECT_EQ(writeRecord(fields), refusalShown());
        EXPECT_EQ(fileContents(), "");
    }
}

// A control byte in any field: not written, and said why; ";" or a line
// end in the same record is still said as such.
TEST_F(QsoRecordWriting, RefusesAContactWithAControlByteInAField)
{
    struct Spoiler {
        const char* field;
        FieldText QsoFields::*member;
        Text value;
        bool alsoBroken;
    };
    const std::vector<Spoiler> spoilers = {
        {"NUL in the date", &QsoFields::qsoDate,
         Text("1995\0"
              "902",
              8),
         false},
        {"TAB in the time", &QsoFields::qsoTime, "14\t0", false},
        {"Ctrl-Z in the call", &QsoFields::contactCall,
         "QQ1\x1a"
         "ABC",
         false},
        {"ESC in the report", &QsoFields::reportSent, "\x1b[", false},
        {"DEL in the locator", &QsoFields::contactLocator, "JO40X\x7f", false},
        {"TAB and a semicolon", &QsoFields::contactCall, "Q\tQ;1", true},
    };
    for (const Spoiler& spoiler : spoilers) {
        SCOPED_TRACE(spoiler.field);
        QsoFields fields = sampleFields1();
        fields.*spoiler.member = FieldText(std::string_view(spoiler.value));
        EXPECT_EQ(writeRecord(fields), spoiler.alsoBroken ? refusalShown() : controlRefusalShown());
        EXPECT_EQ(fileContents(), "");
    }
}

TEST_F(QsoRecordWriting, ContactLinesCarryingABreakingFieldGiveNoRecord)
{
    const std::vector<std::pair<const char*, Text>> lines = {
        {"semicolon in the call window",
         "02.09.1995   14:00   QQ1;ABC        52001     55001     JO40XP      325"},
        {"quoted item with CR LF in the call window",
         "02.09.1995   14:00   QQ1\r\nABC       52001     55001     JO40XP      325"},
    };
    for (const auto& [name, line] : lines) {
        SCOPED_TRACE(name);
        DistanceState state;
        const QsoLineResult result = parseQsoLine(line, ownLocator, state);
        ASSERT_TRUE(result.complete);
        EXPECT_EQ(writeRecord(result.fields), refusalShown());
        EXPECT_EQ(fileContents(), "");
    }
}

}  // namespace
}  // namespace meridox
