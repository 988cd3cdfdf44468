#pragma once

#include "common/text.hpp"

namespace meridox {

class Console;
class TargetFile;

// The texts of one contact, as the QSO line parser cuts them.
struct QsoFields {
    Text qsoDate;
    Text qsoTime;
    Text contactCall;
    Text reportSent;
    Text serialSent;
    Text reportReceived;
    Text serialReceived;
    Text contactLocator;
    Text distanceText;
    Text bearingText;
};

// The 15-field record line, without its line end.
[[nodiscard]] Text qsoRecordText(const QsoFields& fields);
// The same into record, which keeps its buffer from one contact to the next.
void qsoRecordText(const QsoFields& fields, Text& record);

// Shows the record and writes it as one line; a contact with a field that
// would break the record gets a "Fehler: " line instead and is not written.
void writeQsoRecord(Console& console, TargetFile& target, const QsoFields& fields);
// Builds the record and shows it, or the "Fehler: " line; true when the
// record is to be written.
[[nodiscard]] bool showQsoRecord(Console& console, const QsoFields& fields, Text& record);

}  // namespace meridox
