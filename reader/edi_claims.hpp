#pragma once

#include <optional>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// What an EDI header claims of the score, each value as written without the
// blank space around it; nothing when the key did not come.
struct HeaderClaims {
    std::optional<Text> qsos;    // CQSOs: the contacts, then ";" and the band multiplier
    std::optional<Text> points;  // CQSOP: the contacts' points
    std::optional<Text> odx;     // CODXC: call;locator;km
};

// Takes one header line when its key (in any case) is a claim not had yet;
// every other line is passed over.
void takeClaimLine(std::string_view line, HeaderClaims& claims);

}  // namespace meridox
