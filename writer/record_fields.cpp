#include "writer/record_fields.hpp"

namespace meridox {

bool breaksRecord(const Text& field)
{
    return field.find_first_of(";\r\n") != Text::npos;
}

}  // namespace meridox
