#pragma once

#include "text/field_text.hpp"

namespace meridox {

// The texts of one contact: the QSO line parser cuts them, distance and
// bearing are added from the locators, the record formatter joins them.
struct QsoFields {
    FieldText qsoDate;
    FieldText qsoTime;
    FieldText contactCall;
    FieldText reportSent;
    FieldText serialSent;
    FieldText reportReceived;
    FieldText serialReceived;
    FieldText contactLocator;
    FieldText distanceText;
    FieldText bearingText;
    // Cut from a line of printable ASCII without ";" (isPlainLine), and
    // distance and bearing are digits: the record needs no check.
    bool fromPlainLine = false;
};

}  // namespace meridox
