#include "writer/qso_record.hpp"

#include "text/record_fields.hpp"

namespace meridox {

namespace {

constexpr int recordSeparators = 14;

}  // namespace

RecordFault recordFault(std::string_view record)
{
    int separators = 0;
    int lineEnds = 0;
    int controls = 0;
    for (const char c : record) {
        separators += c == ';' ? 1 : 0;
        lineEnds += c == '\r' || c == '\n' ? 1 : 0;
        controls += isControlByte(c) ? 1 : 0;
    }
    if (separators != recordSeparators || lineEnds != 0) {
        return RecordFault::broken;
    }
    return controls != 0 ? RecordFault::controlByte : RecordFault::none;
}

bool formatQsoRecord(const QsoFields& fields, RecordLine& record)
{
    // Every field with the separators that follow it; field 8 and fields 12
    // to 15 are empty, so they lie in the separators. Fields are a few bytes,
    // copied in a loop.
    char* out = record.bytes;
    const auto put = [&out](const FieldText& field, int separators) {
        for (const char c : field) {
            *out++ = c;
        }
        for (int k = 0; k < separators; ++k) {
            *out++ = ';';
        }
    };
    put(fields.qsoDate, 1);
    put(fields.qsoTime, 1);
    put(fields.contactCall, 1);
    put(fields.reportSent, 1);
    put(fields.serialSent, 1);
    put(fields.reportReceived, 1);
    put(fields.serialReceived, 2);
    put(fields.contactLocator, 1);
    put(fields.distanceText, 1);
    put(fields.bearingText, 4);
    record.size = static_cast<std::size_t>(out - record.bytes);
    return recordFault(record.view()) == RecordFault::none;
}

}  // namespace meridox
