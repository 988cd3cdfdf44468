#pragma once

#include "text/field_text.hpp"

namespace meridox {

// The texts of one contact as a reader cuts them from its line; distance and
// bearing come from the locators, and the record formatter writes them.
struct QsoFields {
    FieldText qsoDate;
    FieldText qsoTime;
    FieldText contactCall;
    FieldText reportSent;
    FieldText serialSent;
    FieldText reportReceived;
    FieldText serialReceived;
    FieldText contactLocator;
    // Cut from a line of printable ASCII without ";" (isPrintableAsciiWithoutSemicolon): with
    // the number texts, which are digits, the record needs no check.
    bool fromPrintableAscii = false;
};

}  // namespace meridox
