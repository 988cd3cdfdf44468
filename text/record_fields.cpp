#include "text/record_fields.hpp"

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

bool holdsControlByte(const Text& field)
{
    for (const char c : field) {
        if (isControlByte(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace meridox
