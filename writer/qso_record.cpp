#include "writer/qso_record.hpp"

#include "text/number_conversion.hpp"
#include "text/record_fields.hpp"

namespace meridox {

namespace {

constexpr std::size_t recordSeparators = 14;

}  // namespace

RecordFault recordFault(std::string_view record)
{
    if (record.size() > RecordLine::longest) {
        return RecordFault::broken;
    }
    std::size_t separators = 0;
    bool controlByte = false;
    for (const char c : record) {
        if (c == ';') {
            ++separators;
        } else if (c == '\r' || c == '\n') {
            return RecordFault::broken;
        } else if (isControlByte(c)) {
            controlByte = true;
        }
    }
    if (separators != recordSeparators) {
        return RecordFault::broken;
    }
    return controlByte ? RecordFault::controlByte : RecordFault::none;
}

RecordFault formatQsoRecord(const QsoFields& contact, float distanceValue, float bearingValue,
                            RecordLine& record)
{
    FieldText distanceText;
    FieldText bearingText;
    writtenNumberText(distanceValue, distanceText);
    writtenNumberText(bearingValue, bearingText);
    // Every field with the separators that follow it; field 8 and fields 12
    // to 15 are empty, so they lie in the separators.
    char* out = record.bytes;
    const auto put = [&out](std::string_view field, std::size_t separators) {
        for (const char c : field) {
            *out++ = c;
        }
        for (std::size_t k = 0; k < separators; ++k) {
            *out++ = ';';
        }
    };
    put(contact.qsoDate, 1);
    put(contact.qsoTime, 1);
    put(contact.contactCall, 1);
    put(contact.reportSent, 1);
    put(contact.serialSent, 1);
    put(contact.reportReceived, 1);
    put(contact.serialReceived, 2);
    put(contact.contactLocator, 1);
    put(distanceText, 1);
    put(bearingText, 4);
    record.size = static_cast<std::size_t>(out - record.bytes);
    put(targetLineEnd, 0);
    return contact.fromPrintableAscii ? RecordFault::none : recordFault(record.view());
}

}  // namespace meridox
