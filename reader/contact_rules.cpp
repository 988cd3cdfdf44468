#include "reader/contact_rules.hpp"

#include <algorithm>
#include <cassert>

#include "text/character_classes.hpp"
#include "text/number_conversion.hpp"
#include "text/record_fields.hpp"

namespace meridox {

bool takeCall(std::string_view text, FieldText& call)
{
    char* const kept = call.overwrite(FieldText::capacity);
    std::size_t size = 0;
    for (const char c : text) {
        if (c == ' ') {
            continue;
        }
        if (size == FieldText::capacity) {
            call.clear();
            return false;
        }
        kept[size++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    (void)call.overwrite(size);
    return true;
}

bool takeSerial(std::string_view serial, bool plain, FieldText& field)
{
    if (plain || !holdsControlByte(serial)) {
        writtenNumberOfText(serial, field);
        return true;
    }
    if (serial.size() > FieldText::capacity) {
        return false;
    }
    field.assign(serial);
    return true;
}

DigitSerial takeDigitSerial(std::string_view serial, FieldText& field)
{
    // Most serials are nothing but digits.
    if (!serial.empty() && allDigits(serial)) {
        const std::size_t first = std::min(serial.find_first_not_of('0'), serial.size() - 1);
        if (serial.size() - first > FieldText::capacity) {
            field.clear();
            return DigitSerial::tooLong;
        }
        field.assign(serial.substr(first));
        return DigitSerial::taken;
    }
    char* const kept = field.overwrite(FieldText::capacity);
    std::size_t size = 0;
    std::size_t digits = 0;
    bool slash = false;
    for (const char c : serial) {
        if (c == ' ') {
            continue;
        }
        // Nothing but blanks after the one "/", and a digit before it.
        const bool digit = c >= '0' && c <= '9';
        if (slash || (!digit && (c != '/' || digits == 0))) {
            field.clear();
            return DigitSerial::notDigits;
        }
        if (!digit) {
            slash = true;
            continue;
        }
        ++digits;
        if (size == 0 && c == '0') {
            continue;
        }
        if (size == FieldText::capacity) {
            field.clear();
            return DigitSerial::tooLong;
        }
        kept[size++] = c;
    }
    if (size == 0) {
        kept[size++] = '0';
    }
    (void)field.overwrite(size);
    return DigitSerial::taken;
}

void splitReportSerial(std::string_view compact, bool plain, FieldText& report, FieldText& serial)
{
    const std::size_t length = compact.size();
    const auto [reportLength, serialLength] =
        reportSerialLengths(length, length >= 3 ? compact[2] : '\0');
    report.assign(compact.substr(0, reportLength));
    // At most four bytes: a kept serial always fits.
    [[maybe_unused]] const bool fits =
        takeSerial(compact.substr(length - std::min(length, serialLength)), plain, serial);
    assert(fits);
}

}  // namespace meridox
