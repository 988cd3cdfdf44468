/*
 * Tests a field byte by byte and stops at the first hit; an empty field passes both tests.
 */
#include "text/record_fields.hpp"

#include <algorithm>

namespace meridox {

bool breaksRecord(const Text& field)
{
    for (const char c : field) {
        if (c == ';' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

bool holdsControlByte(std::string_view field)
{
    return std::any_of(field.begin(), field.end(), isControlByte);
}

}  // namespace meridox
