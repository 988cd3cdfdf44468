#pragma once

#include "text/text.hpp"

namespace meridox {

// The own station given for the run (--station), for a log that names none.
struct GivenStation {
    Text call;
    Text locator;
};

// The own station as a log names it, call and locator each empty where it
// names none, completed from the given one. Where the log names both, its
// own stand; a given station other than them gets the line returned, which
// is empty otherwise.
[[nodiscard]] Text completeFromGivenStation(Text& call, Text& locator, const GivenStation& given);

}  // namespace meridox
