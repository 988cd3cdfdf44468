#include "reader/adif_record.hpp"

#include <algorithm>
#include <cstdint>

#include "geo/locator.hpp"
#include "reader/contact_rules.hpp"
#include "reader/strict_fields.hpp"
#include "text/character_classes.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

constexpr std::string_view badDate = "Fehler: Datum nicht g\201ltig";
constexpr std::string_view fieldTooLong =
    "Fehler: Feld mit mehr als 16 Zeichen, QSO nicht \201bernommen";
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

// Printable ASCII: what a record may hold as it is.
bool isWritable(std::string_view text) noexcept
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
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

// The text without its blanks, a to z as capitals, into field; false when
// it does not fit.
bool takeCapitals(std::string_view text, FieldText& field)
{
    char* const kept = field.overwrite(FieldText::capacity);
    std::size_t size = 0;
    for (const char c : text) {
        if (c == ' ') {
            continue;
        }
        if (size == FieldText::capacity) {
            field.clear();
            return false;
        }
        kept[size++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    (void)field.overwrite(size);
    return true;
}

// A word of the received exchange that is a locator of six or four characters.
std::string_view locatorWord(std::string_view exchange) noexcept
{
    while (!exchange.empty()) {
        const std::string_view word = firstWord(exchange);
        if (word.empty()) {
            break;
        }
        if ((word.size() == 6 && locatorError(word) == 0) || isFourCharSquare(word)) {
            return word;
        }
        exchange.remove_prefix(static_cast<std::size_t>(word.data() - exchange.data()) +
                               word.size());
    }
    return {};
}

AdifContact stopAt(AdifContact& contact, std::string_view message)
{
    contact.message = message;
    return contact;
}

}  // namespace

namespace {

// count bytes of a name from at, each with bit 5 set, as one word: letters,
// digits and "_" then compare in any case, and stay apart.
constexpr std::uint64_t foldedWord(std::string_view name, std::size_t at,
                                   std::size_t count) noexcept
{
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < count; ++k) {
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[at + k]) | 0x20U)
                << (8 * k);
    }
    return word;
}

// A name of up to 16 bytes as two folded words.
struct NameWords {
    std::uint64_t first;
    std::uint64_t second;
    friend constexpr bool operator==(NameWords, NameWords) noexcept = default;
};

constexpr NameWords wordsOf(std::string_view name) noexcept
{
    const std::size_t head = std::min<std::size_t>(name.size(), 8);
    return {foldedWord(name, 0, head), foldedWord(name, head, name.size() - head)};
}

}  // namespace

std::optional<AdifTagName> adifTagName(std::string_view name) noexcept
{
    using enum AdifTagName;
    struct Known {
        NameWords words;
        AdifTagName tag;
    };
    constexpr auto known = [](std::string_view tag, AdifTagName value) {
        return Known{wordsOf(tag), value};
    };
    // By length, so that a name is looked at once.
    static constexpr std::array<Known, 2> three = {known("STX", stx), known("SRX", srx)};
    static constexpr std::array<Known, 3> four = {known("CALL", call), known("BAND", band),
                                                  known("FREQ", freq)};
    static constexpr std::array<Known, 1> seven = {known("TIME_ON", timeOn)};
    static constexpr std::array<Known, 4> eight = {
        known("QSO_DATE", qsoDate), known("RST_SENT", rstSent), known("RST_RCVD", rstRcvd),
        known("OPERATOR", operatorCall)};
    static constexpr std::array<Known, 3> ten = {known("GRIDSQUARE", gridsquare),
                                                 known("STX_STRING", stxString),
                                                 known("SRX_STRING", srxString)};
    static constexpr std::array<Known, 1> thirteen = {known("MY_GRIDSQUARE", myGridsquare)};
    static constexpr std::array<Known, 1> sixteen = {known("STATION_CALLSIGN", stationCallsign)};
    const auto find = [name](const auto& candidates) -> std::optional<AdifTagName> {
        const NameWords words = wordsOf(name);
        for (const Known& each : candidates) {
            if (each.words == words) {
                return each.tag;
            }
        }
        return std::nullopt;
    };
    switch (name.size()) {
        case 3: return find(three);
        case 4: return find(four);
        case 7: return find(seven);
        case 8: return find(eight);
        case 10: return find(ten);
        case 13: return find(thirteen);
        case 16: return find(sixteen);
        default: return std::nullopt;
    }
}

void AdifRecord::take(std::optional<AdifTagName> tag, std::string_view data, bool dataCut) noexcept
{
    ++fields_;
    if (!tag || has(*tag)) {
        return;
    }
    Slot& slot = slots_[static_cast<std::size_t>(*tag)];
    slot.size = std::min(data.size(), keptBytes);
    std::copy_n(data.begin(), slot.size, slot.bytes.begin());
    slot.cut = dataCut || data.size() > keptBytes;
    present_ |= bit(*tag);
}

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

AdifContact cutAdifContact(const AdifRecord& record, const AdifGroups& groups)
{
    using enum AdifTagName;
    AdifContact contact;
    QsoFields& fields = contact.fields;
    contact.group = groups.group;
    contact.bandContradicted = groups.bandContradicted;

    const std::string_view given =
        record.has(stx) ? record.value(stx) : firstWord(record.value(stxString));
    const std::string_view received =
        record.has(srx) ? record.value(srx) : firstWord(record.value(srxString));
    const std::string_view grid = record.value(gridsquare);
    const std::string_view locator =
        withoutBlankSpace(grid).empty() ? locatorWord(record.value(srxString)) : grid;
    const std::array<std::string_view, 8> written = {record.value(qsoDate),
                                                     record.value(timeOn),
                                                     record.value(call),
                                                     record.value(rstSent),
                                                     given,
                                                     record.value(rstRcvd),
                                                     received,
                                                     locator};
    if (!std::all_of(written.begin(), written.end(), isWritable)) {
        return stopAt(contact, notAscii);
    }
    // Fields hold no control byte now; without ";" no record check is needed.
    fields.fromPlainLine = std::none_of(written.begin(), written.end(), [](std::string_view text) {
        return text.find(';') != std::string_view::npos;
    });
    if (!checkedDate8(record.value(qsoDate), fields.qsoDate)) {
        return stopAt(contact, badDate);
    }
    const std::string_view time = record.value(timeOn);
    if ((time.size() != 4 && time.size() != 6) || !allDigits(time)) {
        return stopAt(contact, noTimeMessage);
    }
    fields.qsoTime.assign(time.substr(0, 4));
    if (record.cut(call) || !takeCall(record.value(call), fields.contactCall)) {
        return stopAt(contact, fieldTooLong);
    }
    if (fields.contactCall.empty()) {
        return stopAt(contact, noCallMessage);
    }
    if (record.value(rstSent).size() > FieldText::capacity) {
        return stopAt(contact, fieldTooLong);
    }
    fields.reportSent.assign(record.value(rstSent));
    if (!strictSerial(given, fields.serialSent)) {
        return stopAt(contact, noGivenMessage);
    }
    if (record.value(rstRcvd).size() > FieldText::capacity) {
        return stopAt(contact, fieldTooLong);
    }
    fields.reportReceived.assign(record.value(rstRcvd));
    if (!strictSerial(received, fields.serialReceived)) {
        return stopAt(contact, noReceivedMessage);
    }
    FieldText square;
    if (!takeCapitals(locator, square)) {
        return stopAt(contact, fieldTooLong);
    }
    if (square.empty()) {
        return stopAt(contact, noLocatorMessage);
    }
    fields.contactLocator.assign(
        square.size() == 8 || square.size() == 10 ? square.view().substr(0, 6) : square.view());
    fields.fourCharSquare = isFourCharSquare(square);
    if (!contact.group) {
        return stopAt(contact, noGroup);
    }
    contact.complete = true;
    return contact;
}

}  // namespace meridox
