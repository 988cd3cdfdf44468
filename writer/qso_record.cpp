#include "writer/qso_record.hpp"

#include <algorithm>

#include "text/record_fields.hpp"

namespace meridox {

namespace {

constexpr int recordSeparators = 14;

}  // namespace

RecordFault recordFault(std::string_view record)
{
    const auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    if (std::count(record.begin(), record.end(), ';') != recordSeparators ||
        std::any_of(record.begin(), record.end(), lineEnd)) {
        return RecordFault::broken;
    }
    return holdsControlByte(record) ? RecordFault::controlByte : RecordFault::none;
}

bool formatQsoRecord(const QsoFields& fields, RecordLine& record)
{
    // Every field with the separators that follow it; field 8 and fields 12
    // to 15 are empty, so they lie in the separators.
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
    return fields.fromPlainLine || recordFault(record.view()) == RecordFault::none;
}

}  // namespace meridox
