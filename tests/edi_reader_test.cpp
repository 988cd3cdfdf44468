#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/scoring_group.hpp"
#include "reader/edi_header.hpp"
#include "reader/edi_lines.hpp"
#include "reader/edi_record.hpp"
#include "support/scoring_group_letter.hpp"

namespace meridox {
namespace {

TEST(EdiLines, TheIdentifierInAnyCaseAmongTheFirstTwentyLines)
{
    const Text twentyBefore = [] {
        Text lines;
        for (int k = 0; k < 19; ++k) {
            lines += "From: someone\r\n";
        }
        return lines;
    }();
    const struct {
        const char* name;
        Text start;
        bool edi;
    } cases[] = {
        {"first line", "[REG1TEST;1]\r\nTName=Test\r\n", true},
        {"LF ends", "[REG1TEST;1]\nTName=Test\n", true},
        {"CR ends", "\r\r[REG1TEST;1]\r", true},
        {"byte order mark", "\xEF\xBB\xBF[REG1TEST;1]\r\n", true},
        {"small letters, blank space around", " \t[reg1test;1] \r\n", true},
        {"mail lines before it", "Subject: log\n\n[REG1TEST;1]\n", true},
        {"the twentieth line", twentyBefore + "[REG1TEST;1]\r\n", true},
        {"the twenty-first line", twentyBefore + "\r\n[REG1TEST;1]\r\n", false},
        {"without its semicolon", "[REG1TEST]\r\n", false},
        {"inside a line", "x [REG1TEST;1]\r\n", false},
        {"a column log", "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n",
         false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startsEdiLog(c.start), c.edi);
    }
}

TEST(BandGroup, PBandAsGeneratorsWriteIt)
{
    const struct {
        const char* pband;
        std::optional<char> letter;
    } cases[] = {
        {"144 MHz", 'C'},
        {"145 MHz", 'C'},
        {"145", 'C'},
        {"432 MHz", 'E'},
        {"435 MHz", 'E'},
        {"432MHz", 'E'},
        {"1,3 GHz", 'G'},
        {"1.3 GHz", 'G'},
        {"1296 MHz", 'G'},
        {"2,3 GHz", 'H'},
        {"10 GHz", 'K'},
        {"24 GHz", 'L'},
        {"50 MHz", 'A'},
        {"54 MHz", 'A'},
        {"70,2 MHz", 'B'},
        {"220 MHz", 'D'},
        {"902", 'F'},
        {"1200 MHz", 'G'},
        {"3,4 GHz", 'I'},
        {"5,76 GHz", 'J'},
        {"47 GHz", 'M'},
        {"76 GHz", 'N'},
        {"81 GHz", 'N'},
        {"144 mhz", 'C'},
        {"1,3ghz", 'G'},
        {" 144 MHz ", 'C'},
        {"1300.0 MHz", 'G'},
        {"1300,01 MHz", {}},
        {"1,30001 GHz", {}},
        {"149 MHz", {}},
        {"28 MHz", {}},
        {"144  MHz", {}},
        {"144 kHz", {}},
        {"2m", {}},
        {"", {}},
        {"MHz", {}},
        {"1.2.3 GHz", {}},
        {"144 MHz SSB", {}},
        {"1234567890123 MHz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pband);
        EXPECT_EQ(testing::letterOf(ScoringGroup::ofBand(c.pband)), c.letter);
    }
}

TEST(EdiHeader, TDateGivesTheFirstDayWhenItIsOne)
{
    const auto day = firstContestDay(" 20160507;20160508");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->year, 2016);
    EXPECT_EQ(day->month, 5);
    EXPECT_EQ(day->day, 7);
    EXPECT_EQ(yymmdd(*day), "160507");
    EXPECT_TRUE(firstContestDay("19990102"));
    for (const char* bad : {"", "160507;160508", "2016-05-07", "20161307", "20160500",
                            "20160532;20160601", "2016050", "20160230", "00000101"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(firstContestDay(bad));
    }
}

TEST(EdiHeader, KeysInAnyCaseTheFirstOfEachCounts)
{
    EdiHeader header;
    for (const char* line :
         {"TName=Test contest", "pcall = qq1 abc/p ", "PCALL=QQ9ZZZ", "PWWLo=jn58td",
          "Pband=432 MHz", "TDATE=20160507;20160508", "TDate=19990101;19990102",
          "PAdr1=Main Street 3, Town", "[Remarks]", "PWWLo=JO40XP"}) {
        takeHeaderLine(line, header);
    }
    EXPECT_EQ(header.ownCall, "QQ1ABC/P");
    EXPECT_EQ(header.ownLocator, "JN58TD");
    EXPECT_EQ(header.band, "432 MHz");
    ASSERT_TRUE(header.firstDay);
    EXPECT_EQ(header.firstDay->year, 2016);
    EXPECT_EQ(headerFault(header, true), "");
}

TEST(EdiHeader, OneLineNamesWhatIsMissing)
{
    EdiHeader none;
    EXPECT_EQ(headerFault(none, true), "Fehler: EDI-Kopf ohne PCall und PWWLo");
    EXPECT_EQ(headerFault(none, false), "Fehler: EDI-Kopf ohne PCall, PWWLo und [QSORecords");
    EdiHeader callOnly;
    takeHeaderLine("PCall=QQ1ABC", callOnly);
    EXPECT_EQ(headerFault(callOnly, true), "Fehler: EDI-Kopf ohne PWWLo");
    takeHeaderLine("PWWLo=JN58TD", callOnly);
    EXPECT_EQ(headerFault(callOnly, false), "Fehler: EDI-Kopf ohne [QSORecords");
    EdiHeader emptyCall;
    takeHeaderLine("PCall=  ", emptyCall);
    takeHeaderLine("PCall=QQ1ABC", emptyCall);
    takeHeaderLine("PWWLo=JN58TD", emptyCall);
    EXPECT_EQ(headerFault(emptyCall, true), "Fehler: EDI-Kopf ohne PCall");
    EdiHeader semicolon;
    takeHeaderLine("PCall=QQ1ABC;X", semicolon);
    takeHeaderLine("PWWLo=JN58TD", semicolon);
    EXPECT_EQ(headerFault(semicolon, true),
              "Fehler: Rufzeichen oder Locator mit ; oder Zeilenende");
    EdiHeader control;
    takeHeaderLine("PCall=QQ1\tABC", control);
    takeHeaderLine("PWWLo=JN58TD", control);
    EXPECT_EQ(headerFault(control, true), "Fehler: Rufzeichen oder Locator mit Steuerzeichen");
}

TEST(EdiHeader, TheDeclaredRecordCount)
{
    const struct {
        const char* line;
        std::optional<Text> digits;
    } cases[] = {
        {"[QSORecords;12]", "12"},
        {" [qsorecords; 3 ] ", "3"},
        {"[QSORecords;0]", "0"},
        {"[QSORecords;0000000005]", "5"},
        {"[QSORecords;1000000000]", "1000000000"},
        {"[QSORecords;9223372036854775808]", "9223372036854775808"},
        {"[QSORecords]", std::nullopt},
        {"[QSORecords;x]", std::nullopt},
        {"[QSORecords;]", std::nullopt},
        {"[QSORecords;abc]", std::nullopt},
        {"[QSORecords;-1]", std::nullopt},
        {"[QSORecords;1 2]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(declaredRecords(c.line), c.digits);
    }
}

constexpr const char* fewFields = "Fehler: weniger als 10 Felder";
constexpr const char* badDate = "Fehler: Datum nicht g\201ltig";
constexpr const char* noTime = "Fehler: UTC nicht gefunden";
constexpr const char* noCall = "Fehler: kein call gefunden";
constexpr const char* errorCall = "Fehler: call ERROR, QSO irrt\201mlich geloggt";
constexpr const char* noGiven = "Fehler: kein rst+Nr. gegeben gefunden";
constexpr const char* noReceived = "Fehler: kein rst+Nr. erhalten gefunden";
constexpr const char* noLocator = "Fehler: keinen Locator gefunden";
constexpr const char* tooLong = "Fehler: Feld mit mehr als 16 Zeichen, QSO nicht \201bernommen";

// The eight fields a record gives, in record order; distance and bearing are
// the locators'.
std::vector<Text> fieldTexts(const QsoFields& f)
{
    std::vector<Text> texts;
    for (const FieldText* field :
         {&f.qsoDate, &f.qsoTime, &f.contactCall, &f.reportSent, &f.serialSent, &f.reportReceived,
          &f.serialReceived, &f.contactLocator}) {
        texts.push_back(field->text());
    }
    return texts;
}

TEST(EdiRecord, RecordsAsRealFilesHoldThem)
{
    const std::optional<ContestDay> day = ContestDay{2016, 5, 7};
    using Fields = std::vector<Text>;
    const struct {
        const char* name;
        Text line;
        Fields fields;
    } cases[] = {
        {"15 fields",
         "160507;1400;QQ1ABC;1;59;001;59;001;;JO40XP;303;;N;;",
         {"20160507", "1400", "QQ1ABC", "59", "1", "59", "1", "JO40XP"}},
        {"14 fields",
         "160507;1401;QQ2CBA;2;599;002;579;011;;JO54VC;663;;;",
         {"20160507", "1401", "QQ2CBA", "599", "2", "579", "11", "JO54VC"}},
        {"16 fields",
         "160508;0002;QQ3X;1;59;3;59;4;;JN58TD;0;;;;D;extra",
         {"20160508", "0002", "QQ3X", "59", "3", "59", "4", "JN58TD"}},
        {"just 10 fields",
         "160507;1400;QQ1ABC;1;59;001;59;001;;JO40XP",
         {"20160507", "1400", "QQ1ABC", "59", "1", "59", "1", "JO40XP"}},
        {"blanks around fields",
         " 160507 ; 1400 ;\tQQ1ABC ;1; 59 ; 001 ;59;001 ;; JO40XP ;303",
         {"20160507", "1400", "QQ1ABC", "59", "1", "59", "1", "JO40XP"}},
        {"small letters",
         "160507;1400;qq1abc/p;1;59;001;59;001;;jo40xp;303",
         {"20160507", "1400", "QQ1ABC/P", "59", "1", "59", "1", "JO40XP"}},
        {"blanks inside call and locator",
         "160507;1400;QQ1 ABC;1;59;1;59;1;;JO 40XP;1",
         {"20160507", "1400", "QQ1ABC", "59", "1", "59", "1", "JO40XP"}},
        {"run together",
         "160507;1400;QQ1ABC;1;59001;;599002;;;JO40XP;303",
         {"20160507", "1400", "QQ1ABC", "59", "1", "599", "2", "JO40XP"}},
        {"serial with a slash",
         "160507;1400;QQ1ABC;1;59;011/;59;011/;;JO40XP;303",
         {"20160507", "1400", "QQ1ABC", "59", "11", "59", "11", "JO40XP"}},
        {"empty serials and reports",
         "160507;1400;QQ1ABC;1;;;;;;JO40XP;303",
         {"20160507", "1400", "QQ1ABC", "", "0", "", "0", "JO40XP"}},
        {"aurora report",
         "160507;1400;QQ1ABC;2;53A;012;57A;0123;;JO40XP;303",
         {"20160507", "1400", "QQ1ABC", "53A", "12", "57A", "123", "JO40XP"}},
        {"four-character locator",
         "160507;1400;QQ1ABC;1;59;1;59;1;;JO40;303",
         {"20160507", "1400", "QQ1ABC", "59", "1", "59", "1", "JO40"}},
        {"eight-digit date",
         "20160507;1400;QQ1ABC;1;59;1;59;1;;JO40XP;303",
         {"20160507", "1400", "QQ1ABC", "59", "1", "59", "1", "JO40XP"}},
        {"the nearest century",
         "150101;1400;QQ1ABC;1;59;1;59;1;;JO40XP;303",
         {"20150101", "1400", "QQ1ABC", "59", "1", "59", "1", "JO40XP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EdiRecord record = parseEdiRecord(c.line, day);
        EXPECT_TRUE(record.complete);
        EXPECT_EQ(record.message, "");
        EXPECT_EQ(fieldTexts(record.fields), c.fields);
    }
}

TEST(EdiRecord, TheFirstFieldThatFailsGivesTheOneMessage)
{
    const std::optional<ContestDay> day = ContestDay{2016, 5, 7};
    const struct {
        const char* name;
        Text line;
        const char* message;
    } cases[] = {
        {"nine fields", "160507;1400;QQ1ABC;1;59;001;59;001;", fewFields},
        {"one field", "hello", fewFields},
        {"all fields bad but too few", ";;;;x;;", fewFields},
        {"date of five digits", "16057;1400;QQ1ABC;1;59;1;59;1;;JO40XP;1", badDate},
        {"date with dots", "07.05.16;1400;QQ1ABC;1;59;1;59;1;;JO40XP;1", badDate},
        {"empty date", ";1400;QQ1ABC;1;59;1;59;1;;JO40XP;1", badDate},
        {"date before time", "x;;;1;59;1;59;1;;;1", badDate},
        {"time of three digits", "160507;140;QQ1ABC;1;59;1;59;1;;JO40XP;1", noTime},
        {"time with a colon", "160507;14:00;QQ1ABC;1;59;1;59;1;;JO40XP;1", noTime},
        {"empty call", "160507;1400; ;1;59;1;59;1;;JO40XP;1", noCall},
        {"ERROR", "160507;1400;ERROR;1;59;1;59;1;;JO40XP;1", errorCall},
        {"error in small letters", "160507;1400;error;1;59;1;59;1;;;1", errorCall},
        {"given run together beside a serial", "160507;1400;QQ1ABC;1;59001;1;59;1;;JO40XP;1",
         noGiven},
        {"received run together beside a serial", "160507;1400;QQ1ABC;1;59;1;59001;2;;JO40XP;1",
         noReceived},
        {"empty locator", "160507;1400;QQ1ABC;1;59;1;59;1;;  ;1", noLocator},
        {"call of 17 characters", "160507;1400;QQ1ABCDEFGHIJKLMN;1;59;1;59;1;;JO40XP;1", tooLong},
        {"locator of 17 characters", "160507;1400;QQ1ABC;1;59;1;59;1;;JO40XPJO40XPJO40X;1",
         tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EdiRecord record = parseEdiRecord(c.line, day);
        EXPECT_FALSE(record.complete);
        EXPECT_EQ(record.message, c.message);
    }
}

TEST(EdiRecord, AControlByteIsKeptForTheRecordToBeRefused)
{
    const std::optional<ContestDay> day = ContestDay{2016, 5, 7};
    const EdiRecord record = parseEdiRecord(
        "160507;1400;QQ1\x01"
        "ABC;1;59;1;59;1;;JO40XP;1",
        day);
    EXPECT_TRUE(record.complete);
    EXPECT_EQ(record.fields.contactCall,
              "QQ1\x01"
              "ABC");
}

TEST(EdiRecord, SerialsAreDigitsWithEveryDigitKept)
{
    const std::optional<ContestDay> day = ContestDay{2016, 5, 7};
    const auto line = [](std::string_view given, std::string_view received) {
        return "160507;1400;QQ1ABC;1;" + Text(given) + ";" + Text(received) + ";;JO40XP;1";
    };
    const struct {
        Text line;
        const char* given;  // report and serial, or the message
        const char* received;
    } cases[] = {
        {line("59;001", "59;012"), "59 1", "59 12"},
        {line("59;12345678", "59;0"), "59 12345678", "59 0"},
        {line("59;" + Text(16, '9'), "59;"), "59 9999999999999999", "59 0"},
        {line("59;011/", "59; 0 1 "), "59 11", "59 1"},
        {line("59;1E5", "59;1"), noGiven, ""},
        {line("59;0A1", "59;1"), noGiven, ""},
        {line("59;1", "59;-1"), "", noReceived},
        {line("59;1", "59;+1"), "", noReceived},
        {line("59;1", "59;1//"), "", noReceived},
        {line("59;1", "59;/"), "", noReceived},
        {line("59;1", "59;1/2"), "", noReceived},
        {line("59;" + Text(17, '9'), "59;1"), tooLong, ""},
        {line("59;00000000000000000001", "59;1"), "59 1", "59 1"},
        {line("59001;", "599012;"), "59 1", "599 12"},
        {line("5990012345;", "59;1"), noGiven, ""},
        {line("59A001;", "59;1"), noGiven, ""},
        {line("5990;", "59;1"), noGiven, ""},
        {line("59;1", "59901;"), "", noReceived},
        {line("59;1", "5990001;"), "59 1", "599 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const EdiRecord record = parseEdiRecord(c.line, day);
        const QsoFields& f = record.fields;
        if (record.complete) {
            EXPECT_EQ(Text(f.reportSent) + " " + Text(f.serialSent), c.given);
            EXPECT_EQ(Text(f.reportReceived) + " " + Text(f.serialReceived), c.received);
        } else {
            EXPECT_EQ(record.message, *c.given != '\0' ? c.given : c.received);
        }
    }
}

TEST(EdiRecord, FieldFifteenMarksADuplicate)
{
    const std::optional<ContestDay> day = ContestDay{2016, 5, 7};
    const Text base = "160507;1400;QQ1ABC;1;59;1;59;1;;JO40XP;1;;;";
    const struct {
        Text line;
        bool duplicate;
    } cases[] = {
        {base + ";D", true},
        {base + "; d ", true},
        {base + ";D;x", true},
        {base + ";", false},
        {base + ";DD", false},
        {base, false},
        {"160507;1400;QQ1ABC;1;59;1;59;1;;JO40XP", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseEdiRecord(c.line, day).duplicate, c.duplicate);
        EXPECT_EQ(marksDuplicate(c.line), c.duplicate);
    }
    EXPECT_EQ(ediRecordField(base + ";D", 11), "1");
    EXPECT_EQ(ediRecordField(base + ";", 15), "");
    EXPECT_EQ(ediRecordField(base, 16), std::nullopt);
}

TEST(EdiRecord, EmptyRecordsArePassedOver)
{
    for (const char* line : {"", "  ", ";;;;;;;;;;;;;;", " ; ;\t;"}) {
        EXPECT_TRUE(isEmptyRecord(line)) << line;
    }
    EXPECT_FALSE(isEmptyRecord(";;x;;"));
}

}  // namespace
}  // namespace meridox
