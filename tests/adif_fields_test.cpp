// The fields of an ADI file as the reader cuts them from a source: the names
// it knows, and records that differ from the one before at the same place,
// or that lie across a refill of the read buffer.
#include "reader/adif_fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/source_file.hpp"
#include "reader/adif_names.hpp"
#include "support/program_runner.hpp"

namespace meridox {
namespace {

using Kind = AdifName::Kind;

TEST(AdifNames, KnownNamesInAnyCaseAndNothingNearThem)
{
    const struct {
        const char* name;
        Kind kind;
        AdifTagName field;
    } cases[] = {
        {"CALL", Kind::field, AdifTagName::call},
        {"call", Kind::field, AdifTagName::call},
        {"Qso_Date", Kind::field, AdifTagName::qsoDate},
        {"time_on", Kind::field, AdifTagName::timeOn},
        {"RST_SENT", Kind::field, AdifTagName::rstSent},
        {"rst_rcvd", Kind::field, AdifTagName::rstRcvd},
        {"STX", Kind::field, AdifTagName::stx},
        {"stx_string", Kind::field, AdifTagName::stxString},
        {"SRX", Kind::field, AdifTagName::srx},
        {"SRX_STRING", Kind::field, AdifTagName::srxString},
        {"GridSquare", Kind::field, AdifTagName::gridsquare},
        {"BAND", Kind::field, AdifTagName::band},
        {"freq", Kind::field, AdifTagName::freq},
        {"STATION_CALLSIGN", Kind::field, AdifTagName::stationCallsign},
        {"operator", Kind::field, AdifTagName::operatorCall},
        {"my_gridsquare", Kind::field, AdifTagName::myGridsquare},
        {"eoh", Kind::endOfHeader, AdifTagName::count},
        {"EoR", Kind::endOfRecord, AdifTagName::count},
        // A part, a longer name, a digit for a letter, another byte.
        {"CAL", Kind::other, AdifTagName::count},
        {"CALLS", Kind::other, AdifTagName::count},
        {"STX_STRINGS", Kind::other, AdifTagName::count},
        {"MY_GRIDSQUAR", Kind::other, AdifTagName::count},
        {"E0R", Kind::other, AdifTagName::count},
        {"EO", Kind::other, AdifTagName::count},
        {"CA-LL", Kind::other, AdifTagName::count},
        {"", Kind::none, AdifTagName::count},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const AdifName named = adifName(each.name);
        EXPECT_EQ(named.kind, each.kind);
        if (each.kind == Kind::field) {
            EXPECT_EQ(named.field, each.field);
        }
    }
}

// The records of an ADI file, each as the values of its used fields.
class AdifFieldReaderTest : public ::testing::Test {
protected:
    struct Record {
        std::string call;
        std::string stx;
        std::string station;
        std::string echo;
    };

    std::vector<Record> recordsOf(const std::string& content) const
    {
        const std::string path = temp_.file("log.adi");
        testing::writeFile(path, content);
        SourceFile source;
        source.open(WholeName(path));
        AdifFieldReader fields(source);
        AdifRecord record;
        std::vector<Record> records;
        for (;;) {
            const AdifField end = fields.nextEnd(record);
            if (end.kind == AdifField::Kind::endOfSource) {
                break;
            }
            if (end.kind == AdifField::Kind::endOfRecord) {
                AdifEcho echo;
                echo.make(record);
                records.push_back(
                    {Text(record.value(AdifTagName::call)), Text(record.value(AdifTagName::stx)),
                     Text(record.value(AdifTagName::stationCallsign)), Text(echo.text())});
            }
            record.clear();
        }
        return records;
    }

    testing::TempDirectory temp_;
};

// The tag at each place is first compared with the text the record before
// had there: whatever differs must be read as if nothing were known.
TEST_F(AdifFieldReaderTest, ARecordThatDiffersFromTheOneBeforeIsReadAsItStands)
{
    const std::string first = "<CALL:6>QQ1ABC <STX:1>1 <EOR>\r\n";
    const struct {
        const char* what;
        std::string second;
        Record expected;
    } cases[] = {
        {"the same layout", "<CALL:6>QQ2ABC <STX:1>2 <EOR>\r\n", {"QQ2ABC", "2", "", "QQ2ABC 2"}},
        {"other lengths",
         "<CALL:8>QQ2ABC/P <STX:3>012 <EOR>\r\n",
         {"QQ2ABC/P", "012", "", "QQ2ABC/P 012"}},
        {"small letters", "<call:6>QQ2ABC <stx:1>2 <eor>\r\n", {"QQ2ABC", "2", "", "QQ2ABC 2"}},
        {"a longer name of the same start",
         "<CALLSIGN:6>QQ2ABC <STX_STRING:3>002 <EOR>\r\n",
         {"", "", "", "002"}},
        {"a type after the length",
         "<CALL:6:S>QQ2ABC <STX:1:N>2 <EOR>\r\n",
         {"QQ2ABC", "2", "", "QQ2ABC 2"}},
        {"other text before the tags",
         "\r\n<CALL:6>QQ2ABC\t<STX:1>2\r\n<EOR>\r\n",
         {"QQ2ABC", "2", "", "QQ2ABC 2"}},
        {"a NUL where a blank stood",
         std::string("<CALL:6>QQ2ABC\0<STX:1>2 <EOR>\r\n", 31),
         {"QQ2ABC", "2", "", "QQ2ABC 2"}},
        {"a tag that is none",
         "<CALL:6>QQ2ABC < STX:1>2 <STX:1>3 <EOR>\r\n",
         {"QQ2ABC", "3", "", "QQ2ABC 3"}},
        {"no length", "<CALL:>QQ2ABC <STX:1>2 <EOR>\r\n", {"", "2", "", "2"}},
        {"a field of no name",
         "<CALL:6>QQ2ABC <:1>x <STX:1>2 <EOR>\r\n",
         {"QQ2ABC", "2", "", "QQ2ABC 2"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        std::string log = first;
        log += each.second;
        log += first;
        const std::vector<Record> records = recordsOf(log);
        ASSERT_EQ(records.size(), 3U);
        EXPECT_EQ(records[1].call, each.expected.call);
        EXPECT_EQ(records[1].stx, each.expected.stx);
        EXPECT_EQ(records[1].echo, each.expected.echo);
        EXPECT_EQ(records[2].call, "QQ1ABC");
        EXPECT_EQ(records[2].stx, "1");
    }
}

// Records before and after the read buffer's end: what a record took from
// the buffer before a refill stays as it was.
TEST_F(AdifFieldReaderTest, RecordsAcrossRefillsKeepTheirFields)
{
    std::string log = "<EOH>\r\n";
    const int count = 3000;
    for (int n = 0; n < count; ++n) {
        const std::string number = std::to_string(n);
        const auto field = [&log](const char* name, const std::string& data) {
            log.append("<").append(name).append(":").append(std::to_string(data.size()));
            log.append(">").append(data).append(" ");
        };
        field("STATION_CALLSIGN", "S" + number + "/P");
        field("CALL", "QQ" + number);
        field("STX", number);
        field("COMMENT", "twenty bytes of text");
        log += "<EOR>\r\n";
    }
    ASSERT_GT(log.size(), 3U * 64 * 1024);
    const std::vector<Record> records = recordsOf(log);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        SCOPED_TRACE(n);
        const Record& record = records[static_cast<std::size_t>(n)];
        EXPECT_EQ(record.station, "S" + std::to_string(n) + "/P");
        EXPECT_EQ(record.call, "QQ" + std::to_string(n));
        EXPECT_EQ(record.echo, "QQ" + std::to_string(n) + " " + std::to_string(n));
    }
}

}  // namespace
}  // namespace meridox
