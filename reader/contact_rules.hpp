#pragma once

#include <string_view>

#include "text/field_text.hpp"

namespace meridox {

// The rules for the fields of a contact that every reader follows, so that
// the same contact gives the same record whatever the form of its log.

// The messages of the field steps that every reader has.
inline constexpr std::string_view noTimeMessage = "Fehler: UTC nicht gefunden";
inline constexpr std::string_view noCallMessage = "Fehler: kein call gefunden";
inline constexpr std::string_view noGivenMessage = "Fehler: kein rst+Nr. gegeben gefunden";
inline constexpr std::string_view noReceivedMessage = "Fehler: kein rst+Nr. erhalten gefunden";
inline constexpr std::string_view noLocatorMessage = "Fehler: keinen Locator gefunden";
inline constexpr std::string_view badDateMessage = "Fehler: Datum nicht g\201ltig";
inline constexpr std::string_view fieldTooLongMessage =
    "Fehler: Feld mit mehr als 16 Zeichen, QSO nicht \201bernommen";

// The call as the data file wants it: without its blanks, a to z as
// capitals, every other byte (code page 437 letters too) as it stands. False,
// and the field empty, when it has more bytes than a field holds.
bool takeCall(std::string_view text, FieldText& call);

// A serial as the record has it: the number text of what it starts with.
// One with a control byte would vanish into the number: it is kept as it
// stands, so that the record is refused for it rather than written with
// another serial. plain: the text is known to hold no control byte. False
// when a kept serial has more bytes than a field holds.
bool takeSerial(std::string_view serial, bool plain, FieldText& field);

// A serial that must be digits (an EDI serial field): without its blanks,
// digits with at most one "/" behind them, written without leading zeros and
// every digit kept; empty gives 0.
enum class DigitSerial { taken, notDigits, tooLong };
[[nodiscard]] DigitSerial takeDigitSerial(std::string_view serial, FieldText& field);

// The lengths of report and serial that splitReportSerial cuts from a text
// of length characters whose third character is third.
struct ReportSerialLengths {
    std::size_t report = 0;
    std::size_t serial = 0;
};
[[nodiscard]] constexpr ReportSerialLengths reportSerialLengths(std::size_t length,
                                                                char third) noexcept
{
    if (length == 7) {
        return {3, 4};
    }
    if (length >= 3 && third == '9') {
        return {3, 3};
    }
    return {2, length == 6 ? std::size_t{4} : std::size_t{3}};
}

// Report and serial run together, without blanks (a column log's window, an
// EDI report field without its serial): seven characters are 3 and 4, a
// third character 9 gives 3 and 3, else 2 and the rest; fewer than five
// characters overlap.
void splitReportSerial(std::string_view compact, bool plain, FieldText& report, FieldText& serial);

}  // namespace meridox
