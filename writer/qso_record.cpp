#include "writer/qso_record.hpp"

#include "common/console.hpp"
#include "common/target_file.hpp"
#include "writer/record_fields.hpp"

namespace meridox {

namespace {

constexpr const char* brokenRecordMessage =
    "Fehler: Feld mit ; oder Zeilenende, QSO nicht \201bernommen";

bool anyFieldBreaksRecord(const QsoFields& fields)
{
    for (const Text* field :
         {&fields.qsoDate, &fields.qsoTime, &fields.contactCall, &fields.reportSent,
          &fields.serialSent, &fields.reportReceived, &fields.serialReceived,
          &fields.contactLocator, &fields.distanceText, &fields.bearingText}) {
        if (breaksRecord(*field)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Text qsoRecordText(const QsoFields& fields)
{
    Text record;
    record += fields.qsoDate;
    record += ';';
    record += fields.qsoTime;
    record += ';';
    record += fields.contactCall;
    record += ';';
    record += fields.reportSent;
    record += ';';
    record += fields.serialSent;
    record += ';';
    record += fields.reportReceived;
    record += ';';
    record += fields.serialReceived;
    record += ";;";
    record += fields.contactLocator;
    record += ';';
    record += fields.distanceText;
    record += ';';
    record += fields.bearingText;
    record += ";;;;";
    return record;
}

void writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields)
{
    if (anyFieldBreaksRecord(fields)) {
        showLine(console, brokenRecordMessage);
        return;
    }
    const Text record = qsoRecordText(fields);
    showLine(console, record);
    target.writeLine(record);
}

}  // namespace meridox
