#include "writer/qso_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "text/record_fields.hpp"

namespace meridox {
namespace {

const Text sampleRecord1 = "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;303;337;;;;";
QsoFields sampleFields1()
{
    return {"19950902", "1400", "QQ1ABC", "52", "1", "55", "1", "JO40XP"};
}

// The sample's distance and bearing.
RecordFault formatSample(const QsoFields& fields, RecordLine& record)
{
    return formatQsoRecord(fields, 303, 337, record);
}

// A TAB or Ctrl-Z does not break a record by this rule, yet formatQsoRecord still refuses it as a
// control byte; the two checks are separate.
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

// The record line of fields, "refused" when formatQsoRecord refuses it.
Text recordOf(const QsoFields& fields, float distance = 0, float bearing = 0)
{
    RecordLine record;
    return formatQsoRecord(fields, distance, bearing, record) == RecordFault::none
               ? Text(record.view())
               : Text("refused");
}

TEST(QsoRecord, JoinsTheFieldsWithFourteenSemicolons)
{
    const QsoFields distinct = {"d", "t", "c", "rs", "ss", "rr", "sr", "loc"};
    const Text record = recordOf(distinct, 1274, 360);
    EXPECT_EQ(record, "d;t;c;rs;ss;rr;sr;;loc;1274;360;;;;");
    EXPECT_EQ(std::count(record.begin(), record.end(), ';'), 14);
    EXPECT_EQ(recordOf(QsoFields{}), ";;;;;;;;;0;0;;;;");
}

// Distance and bearing as the number texts give them, without a blank sign.
TEST(QsoRecord, WritesDistanceAndBearingAsNumberTexts)
{
    const std::vector<std::pair<float, Text>> cases = {
        {0.0F, "0"}, {19.0F, "19"}, {-90.0F, "-90"}, {20006.0F, "20006"}, {1e7F, "1E+7"}};
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(recordOf(sampleFields1(), value, value),
                  "19950902;1400;QQ1ABC;52;1;55;1;;JO40XP;" + text + ";" + text + ";;;;");
    }
}

TEST(QsoRecord, TheFileLineEndsWithCrLf)
{
    RecordLine record;
    ASSERT_EQ(formatSample(sampleFields1(), record), RecordFault::none);
    EXPECT_EQ(record.view(), sampleRecord1);
    EXPECT_EQ(record.line(), sampleRecord1 + "\r\n");
}

// Every field at its full 16 bytes: the longest record there can be.
QsoFields fullFields()
{
    QsoFields fields;
    const char* const full = "QQ1ABCDEFGHIJ/PM";
    for (FieldText* field : {&fields.qsoDate, &fields.qsoTime, &fields.contactCall,
                             &fields.reportSent, &fields.serialSent, &fields.reportReceived,
                             &fields.serialReceived, &fields.contactLocator}) {
        *field = full;
    }
    return fields;
}

TEST(QsoRecord, AReusedBufferHoldsJustTheNewRecord)
{
    const QsoFields longest = fullFields();
    QsoFields shortFields;
    shortFields.qsoDate = "19950902";
    const QsoFields& shorter = shortFields;
    // The longest number texts there are: a sign and seven digits with an
    // exponent.
    const float longNumber = -1.234567e-38F;
    RecordLine record;
    for (const QsoFields* fields : {&longest, &shorter, &longest, &shorter, &shorter}) {
        ASSERT_EQ(formatQsoRecord(*fields, longNumber, 7, record), RecordFault::none);
        EXPECT_EQ(record.view(), recordOf(*fields, longNumber, 7));
        EXPECT_EQ(record.line(), Text(record.view()) + "\r\n");
    }
    Text expected;
    for (int k = 0; k < 8; ++k) {
        expected += "QQ1ABCDEFGHIJ/PM";
        expected += k == 6 ? ";;" : ";";
    }
    expected += "-1.234567E-38;-1.234567E-38;;;;";
    ASSERT_EQ(formatQsoRecord(longest, longNumber, longNumber, record), RecordFault::none);
    EXPECT_EQ(record.view(), expected);
    EXPECT_LE(record.size, RecordLine::longest);
}

TEST(QsoRecord, AFieldHoldsAtMostSixteenBytes)
{
    EXPECT_NO_THROW(FieldText("0123456789ABCDEF"));
    EXPECT_THROW(FieldText("0123456789ABCDEFG"), std::length_error);
}

TEST(QsoRecord, RefusesAContactWithAFieldThatWouldBreakTheRecord)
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
    };
    RecordLine record;
    ASSERT_EQ(formatSample(sampleFields1(), record), RecordFault::none);
    EXPECT_EQ(record.view(), sampleRecord1);
    for (const Spoiler& spoiler : spoilers) {
        SCOPED_TRACE(spoiler.field);
        QsoFields fields = sampleFields1();
        fields.*spoiler.member = spoiler.value;
        EXPECT_EQ(formatSample(fields, record), RecordFault::broken);
    }
}

TEST(HoldsControlByte, EveryByteBelowThirtyTwoAndDel)
{
    // The counter is an int because a char cannot count to 256. Codes from 128 up become negative
    // where char is signed, so a plain comparison with 32 would wrongly take them for control
    // bytes.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool control = code < 32 || code == 127;
        EXPECT_EQ(isControlByte(static_cast<char>(code)), control);
        EXPECT_EQ(holdsControlByte("QQ" + Text(1, static_cast<char>(code)) + "1ABC"), control);
    }
    EXPECT_FALSE(holdsControlByte(""));
    EXPECT_FALSE(holdsControlByte("M\x81nchen \xdb"));
}

// Every byte alone and at every place of a line long enough for the
// compiler's wide steps: plain is printable ASCII without ";".
TEST(IsPrintableAsciiWithoutSemicolon, EveryByteOfALine)
{
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool plain = code >= 32 && code <= 126 && code != ';';
        EXPECT_EQ(isPrintableAsciiWithoutSemicolon(Text(1, static_cast<char>(code))), plain);
        Text line(40, 'Q');
        for (std::size_t at = 0; at < line.size(); ++at) {
            line[at] = static_cast<char>(code);
            ASSERT_EQ(isPrintableAsciiWithoutSemicolon(line), plain) << at;
            line[at] = 'Q';
        }
    }
    EXPECT_TRUE(isPrintableAsciiWithoutSemicolon(""));
}

// A record of fields from a printable ASCII line is not checked again: it must be
// one that the check passes.
TEST(QsoRecord, FieldsFromAPrintableAsciiLineGiveTheCheckedRecord)
{
    QsoFields fields = sampleFields1();
    RecordLine checked;
    ASSERT_EQ(formatSample(fields, checked), RecordFault::none);
    fields.fromPrintableAscii = true;
    RecordLine unchecked;
    ASSERT_EQ(formatSample(fields, unchecked), RecordFault::none);
    EXPECT_EQ(unchecked.view(), checked.view());
    EXPECT_EQ(recordFault(unchecked.view()), RecordFault::none);
}

// A control byte in any field keeps the record out; ";" or a line end in
// the same record is still told as such.
TEST(QsoRecord, RefusesAContactWithAControlByteInAField)
{
    struct Spoiler {
        const char* field;
        FieldText QsoFields::*member;
        Text value;
        RecordFault fault;
    };
    const std::vector<Spoiler> spoilers = {
        {"NUL in the date", &QsoFields::qsoDate,
         Text("1995\0"
              "902",
              8),
         RecordFault::controlByte},
        {"TAB in the time", &QsoFields::qsoTime, "14\t0", RecordFault::controlByte},
        {"Ctrl-Z in the call", &QsoFields::contactCall,
         "QQ1\x1a"
         "ABC",
         RecordFault::controlByte},
        {"ESC in the report", &QsoFields::reportSent, "\x1b[", RecordFault::controlByte},
        {"DEL in the locator", &QsoFields::contactLocator, "JO40X\x7f", RecordFault::controlByte},
        {"TAB and a semicolon", &QsoFields::contactCall, "Q\tQ;1", RecordFault::broken},
    };
    for (const Spoiler& spoiler : spoilers) {
        SCOPED_TRACE(spoiler.field);
        QsoFields fields = sampleFields1();
        fields.*spoiler.member = FieldText(std::string_view(spoiler.value));
        RecordLine record;
        EXPECT_EQ(formatSample(fields, record), spoiler.fault);
        EXPECT_EQ(recordFault(record.view()), spoiler.fault);
    }
    RecordLine record;
    ASSERT_EQ(formatSample(sampleFields1(), record), RecordFault::none);
    EXPECT_EQ(recordFault(record.view()), RecordFault::none);
}

TEST(RecordFault, SeparatorsLineEndsAndControlBytesInOneLook)
{
    const Text fourteen(14, ';');
    const std::vector<std::pair<Text, RecordFault>> cases = {
        {fourteen, RecordFault::none},
        {Text(13, ';'), RecordFault::broken},
        {Text(15, ';'), RecordFault::broken},
        {"a" + fourteen + "\x81\xdb", RecordFault::none},
        {fourteen + "\r", RecordFault::broken},
        {"\n" + fourteen, RecordFault::broken},
        {fourteen + "\x01", RecordFault::controlByte},
        {"\x7f" + fourteen, RecordFault::controlByte},
        {"\t" + fourteen + "\n", RecordFault::broken},
        {"\t" + Text(13, ';'), RecordFault::broken},
        {fourteen + Text(RecordLine::longest, 'x'), RecordFault::broken},
        {Text(RecordLine::longest - 14, 'x') + fourteen, RecordFault::none},
        {Text(255, ';') + "\x01", RecordFault::broken},
    };
    for (const auto& [record, fault] : cases) {
        SCOPED_TRACE(::testing::PrintToString(record));
        EXPECT_EQ(recordFault(record), fault);
    }
}

}  // namespace
}  // namespace meridox
