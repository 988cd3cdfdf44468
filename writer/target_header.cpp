#include "writer/target_header.hpp"

#include "writer/target_line.hpp"

namespace meridox {

namespace {

// Fields 4 to 21 of the second line never depend on the run.
constexpr const char* fixedStationFields = ";;Y;Y;N;N;;N;1;1;999999;1;0;0;0;0;0;0;1";

}  // namespace

TargetHeaderLines targetHeaderLines(ScoringGroup group, const Text& ownCall, const Text& ownLocator)
{
    const Text scoringGroupLetter = group.text();
    TargetHeaderLines lines;
    lines.first = "ZVDAT;2;Kontest Wertungsgr. " + scoringGroupLetter;
    lines.first += targetLineEnd;
    lines.second = scoringGroupLetter + ";" + ownCall + ";" + ownLocator + fixedStationFields;
    lines.second += targetLineEnd;
    return lines;
}

}  // namespace meridox
