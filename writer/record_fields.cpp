#include "writer/record_fields.hpp"

namespace meridox {

bool breaksRecord(const Text& field)
{
    // A plain loop: find_first_of searches the three characters for every byte.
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
