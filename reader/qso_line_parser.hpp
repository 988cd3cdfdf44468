#pragma once

#include <string_view>

#include "geo/distance_bearing.hpp"
#include "text/text.hpp"
#include "writer/qso_record.hpp"

namespace meridox {

struct ReportSerial {
    Text report;
    Text serial;
};

// Splits the 7-character report-and-serial window of a contact line.
[[nodiscard]] ReportSerial splitReportSerial(const Text& window);

struct QsoLineResult {
    // true when the item is a contact line: it is then echoed, followed by
    // either the message or the record.
    bool recognised = false;
    bool complete = false;
    QsoFields fields;
    Text message;  // the message of the first field step that failed
    // For a complete contact whose distance could not be computed: the line
    // that follows the record, naming the rejected locator.
    Text locatorMessage;
};

[[nodiscard]] QsoLineResult parseQsoLine(const Text& lineText, const Text& ownLocator,
                                         DistanceState& distanceState);

// The same into result, whose texts keep their buffers from one line to the
// next; fields that the line does not reach are emptied.
void parseQsoLine(std::string_view lineText, const Text& ownLocator, DistanceState& distanceState,
                  QsoLineResult& result);

}  // namespace meridox
