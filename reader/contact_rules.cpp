#include "reader/contact_rules.hpp"

#include <algorithm>
#include <cassert>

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

void splitReportSerial(std::string_view compact, bool plain, FieldText& report, FieldText& serial)
{
    const std::size_t length = compact.size();
    std::size_t reportLength = 2;
    std::size_t serialLength = length == 6 ? 4 : 3;
    if (length == 7) {
        reportLength = 3;
        serialLength = 4;
    } else if (length >= 3 && compact[2] == '9') {
        reportLength = 3;
        serialLength = 3;
    }
    report.assign(compact.substr(0, reportLength));
    // At most four bytes: a kept serial always fits.
    [[maybe_unused]] const bool fits =
        takeSerial(compact.substr(length - std::min(length, serialLength)), plain, serial);
    assert(fits);
}

}  // namespace meridox
