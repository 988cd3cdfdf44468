#include "reader/adif_record.hpp"

#include <algorithm>
#include <array>
#include <bit>

#include "geo/locator.hpp"
#include "reader/calendar_date.hpp"
#include "reader/contact_rules.hpp"
#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::string_view notAscii =
    "Fehler: Feld mit Byte \201ber 127 oder Steuerzeichen, QSO nicht \201bernommen";
constexpr std::string_view noGroup =
    "Fehler: BAND und FREQ nennen keine Wertungsgruppe, QSO nicht \201bernommen";

struct BandName {
    std::string_view name;
    char letter;
};
constexpr std::array<BandName, 14> adifBands = {{
    {"6m", 'A'},
    {"4m", 'B'},
    {"2m", 'C'},
    {"1.25m", 'D'},
    {"70cm", 'E'},
    {"33cm", 'F'},
    {"23cm", 'G'},
    {"13cm", 'H'},
    {"9cm", 'I'},
    {"6cm", 'J'},
    {"3cm", 'K'},
    {"1.25cm", 'L'},
    {"6mm", 'M'},
    {"4mm", 'N'},
}};

// What the bytes of a written field tell: printable ASCII is what a record
// may hold as it is, and without ";" the record needs no check.
enum ByteKind : unsigned { plainByte = 0, semicolonByte = 1, unwritableByte = 2 };
constexpr std::array<unsigned char, 256> byteKinds = [] {
    std::array<unsigned char, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = c == ';' ? semicolonByte : c >= ' ' && c <= '~' ? plainByte : unwritableByte;
    }
    return table;
}();

unsigned kindsOf(std::string_view text) noexcept
{
    unsigned kinds = plainByte;
    for (const char c : text) {
        kinds |= byteKinds[static_cast<unsigned char>(c)];
    }
    return kinds;
}

std::string_view firstWord(std::string_view text) noexcept
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    return text.substr(0, text.find(' '));
}

// A word of the received exchange that is a locator of six or four characters.
std::string_view locatorWord(std::string_view exchange) noexcept
{
    while (!exchange.empty()) {
        const std::string_view word = firstWord(exchange);
        if (word.empty()) {
            break;
        }
        if ((word.size() == 6 && locatorError(word) == 0) || isSquareLocator(word)) {
            return word;
        }
        exchange.remove_prefix(static_cast<std::size_t>(word.data() - exchange.data()) +
                               word.size());
    }
    return {};
}

const AdifContact& stopAt(AdifContact& contact, std::string_view message)
{
    contact.message = message;
    return contact;
}

}  // namespace

std::optional<ScoringGroup> groupOfAdifBand(std::string_view band) noexcept
{
    band = withoutBlankSpace(band);
    for (const BandName& known : adifBands) {
        if (sameInAnyCase(band, known.name)) {
            return ScoringGroup::ofLetter(known.letter);
        }
    }
    return std::nullopt;
}

AdifGroups adifGroups(const AdifRecord& record) noexcept
{
    const std::optional<ScoringGroup> byBand = groupOfAdifBand(record.value(AdifTagName::band));
    const std::optional<ScoringGroup> byFreq =
        ScoringGroup::ofBand(record.value(AdifTagName::freq));
    if (byFreq) {
        return {byFreq, byBand && *byBand != *byFreq};
    }
    return {byBand, false};
}

AdifStation adifStation(const AdifRecord& record)
{
    using enum AdifTagName;
    const std::string_view own =
        record.has(stationCallsign) && !withoutBlankSpace(record.value(stationCallsign)).empty()
            ? record.value(stationCallsign)
            : record.value(operatorCall);
    return {upperCase(removeBlanks(Text(own))),
            upperCase(removeBlanks(Text(record.value(myGridsquare))))};
}

unsigned AdifRecord::writeShownFields(char*& into) const noexcept
{
    char* const start = into;
    char* end = into;
    unsigned kinds = plainByte;
    // Only the fields that came, in the order of their names.
    for (unsigned left = present_ & shownFields; left != 0; left &= left - 1) {
        if (end != start) {
            *end++ = ' ';
        }
        // Local pointers: a store through end may not change them.
        const std::string_view value =
            slots_[static_cast<std::size_t>(std::countr_zero(left))].data;
        for (const char *from = value.data(), *const stop = from + value.size(); from != stop;
             ++from) {
            *end++ = *from;
            kinds |= byteKinds[static_cast<unsigned char>(*from)];
        }
    }
    into = end;
    return kinds;
}

void AdifEcho::make(const AdifRecord& record) noexcept
{
    char* end = bytes_.data();
    plain_ = record.writeShownFields(end) == plainByte;
    text_ = {bytes_.data(), static_cast<std::size_t>(end - bytes_.data())};
}

const AdifContact& AdifContactRules::cut(const AdifRecord& record, const AdifGroups& groups,
                                         bool plainEcho)
{
    using enum AdifTagName;
    // Every field is written anew before the contact is complete.
    AdifContact& contact = contact_;
    QsoFields& fields = contact.fields;
    contact.complete = false;
    contact.group = groups.group;
    contact.bandContradicted = groups.bandContradicted;

    const std::string_view given =
        record.has(stx) ? record.value(stx) : firstWord(record.value(stxString));
    const std::string_view received =
        record.has(srx) ? record.value(srx) : firstWord(record.value(srxString));
    const std::string_view grid = record.value(gridsquare);
    const std::string_view locator =
        withoutBlankSpace(grid).empty() ? locatorWord(record.value(srxString)) : grid;
    if (!plainEcho) {
        const std::array<std::string_view, 8> written = {record.value(qsoDate),
                                                         record.value(timeOn),
                                                         record.value(call),
                                                         record.value(rstSent),
                                                         given,
                                                         record.value(rstRcvd),
                                                         received,
                                                         locator};
        unsigned kinds = plainByte;
        for (const std::string_view text : written) {
            kinds |= kindsOf(text);
        }
        if ((kinds & unwritableByte) != 0) {
            return stopAt(contact, notAscii);
        }
    }
    // Else the record and the screen check what they show.
    fields.fromPrintableAscii = plainEcho;
    const std::string_view date = record.value(qsoDate);
    if (date.size() != 8 || (date != calendarDate_.view() && !contactDate(date, std::nullopt))) {
        return stopAt(contact, badDateMessage);
    }
    calendarDate_.assign(date);
    fields.qsoDate.assign(date);
    const std::string_view time = record.value(timeOn);
    if ((time.size() != 4 && time.size() != 6) || !allDigits(time)) {
        return stopAt(contact, noTimeMessage);
    }
    fields.qsoTime.assign(time.substr(0, 4));
    if (record.cut(call) || !takeCall(record.value(call), fields.contactCall)) {
        return stopAt(contact, fieldTooLongMessage);
    }
    if (fields.contactCall.empty()) {
        return stopAt(contact, noCallMessage);
    }
    if (record.value(rstSent).size() > FieldText::capacity) {
        return stopAt(contact, fieldTooLongMessage);
    }
    fields.reportSent.assign(record.value(rstSent));
    if (takeDigitSerial(given, fields.serialSent) != DigitSerial::taken) {
        return stopAt(contact, noGivenMessage);
    }
    if (record.value(rstRcvd).size() > FieldText::capacity) {
        return stopAt(contact, fieldTooLongMessage);
    }
    fields.reportReceived.assign(record.value(rstRcvd));
    if (takeDigitSerial(received, fields.serialReceived) != DigitSerial::taken) {
        return stopAt(contact, noReceivedMessage);
    }
    FieldText& square = fields.contactLocator;
    if (!takeCall(locator, square)) {
        return stopAt(contact, fieldTooLongMessage);
    }
    if (square.empty()) {
        return stopAt(contact, noLocatorMessage);
    }
    if (square.size() == 8 || square.size() == 10) {
        (void)square.overwrite(6);
    }
    if (!contact.group) {
        return stopAt(contact, noGroup);
    }
    contact.complete = true;
    return contact;
}

}  // namespace meridox
