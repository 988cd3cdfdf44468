#include "reader/adif_fields.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/capped_text.hpp"
#include "text/character_classes.hpp"

namespace meridox {

namespace {

constexpr int noByte = SourceFile::noByte;
constexpr char ctrlZ = '\x1a';
// Nine digits are a length far past any file this program reads.
constexpr std::size_t mostLengthDigits = 9;

constexpr bool isNameByte(char c) noexcept
{
    return AdifNames::isNameByte(c);
}

// Where the text between fields stops: at a "<", a Ctrl-Z, and a NUL,
// which may be the one behind the buffer.
constexpr std::array<bool, 256> textStops = [] {
    std::array<bool, 256> table{};
    table[static_cast<unsigned char>('<')] = true;
    table[static_cast<unsigned char>(ctrlZ)] = true;
    table[0] = true;
    return table;
}();

constexpr bool stopsText(char c) noexcept
{
    return textStops[static_cast<unsigned char>(c)];
}

// The "<", Ctrl-Z or the buffer's end that ends the text from byte on; a
// NUL within the text is passed over.
const char* endOfText(const char* byte, const char* last) noexcept
{
    for (;; ++byte) {
        while (!stopsText(*byte)) {
            ++byte;
        }
        if (*byte != '\0' || byte == last) {
            return byte;
        }
    }
}

// <EOH> and <EOR> in any case; field for any other tag without a length,
// which is passed over.
AdifField::Kind endKind(AdifName name) noexcept
{
    switch (name.kind) {
        case AdifName::Kind::endOfHeader: return AdifField::Kind::endOfHeader;
        case AdifName::Kind::endOfRecord: return AdifField::Kind::endOfRecord;
        default: return AdifField::Kind::field;
    }
}

}  // namespace

AdifTag parseAdifTag(std::string_view text) noexcept
{
    AdifTag tag;
    const std::size_t nameEnd = text.find(':');
    tag.name = text.substr(0, nameEnd);
    if (tag.name.empty() || !std::all_of(tag.name.begin(), tag.name.end(), isNameByte)) {
        return {};
    }
    if (nameEnd == std::string_view::npos) {
        tag.wellFormed = true;
        return tag;
    }
    std::string_view rest = text.substr(nameEnd + 1);
    const std::size_t lengthEnd = rest.find(':');
    const std::string_view digits = rest.substr(0, lengthEnd);
    if (digits.empty() || digits.size() > mostLengthDigits || !allDigits(digits)) {
        return {};
    }
    if (lengthEnd != std::string_view::npos) {
        const std::string_view type = rest.substr(lengthEnd + 1);
        if (!std::all_of(type.begin(), type.end(), isNameByte)) {
            return {};
        }
    }
    for (const char c : digits) {
        tag.length = tag.length * 10 + static_cast<std::size_t>(c - '0');
    }
    tag.hasLength = true;
    tag.wellFormed = true;
    return tag;
}

bool AdifFieldReader::skipToTag()
{
    for (;;) {
        const std::string_view rest = source_.buffered();
        const auto stop =
            std::find_if(rest.begin(), rest.end(), [](char c) { return c == '<' || c == ctrlZ; });
        source_.advance(static_cast<std::size_t>(stop - rest.begin()));
        if (stop != rest.end()) {
            return *stop == '<' || !source_.endMarkAhead();
        }
        if (source_.peek() == noByte) {
            return false;
        }
    }
}

std::string_view AdifFieldReader::tagText()
{
    // At the "<": a tag ends at ">" and holds no "<".
    const std::string_view rest = source_.buffered().substr(1);
    const std::size_t look = std::min(rest.size(), tag_.size());
    const std::size_t end = rest.substr(0, look).find_first_of("<>");
    if (end != std::string_view::npos) {
        if (rest[end] == '<') {
            source_.advance(1);
            return {};
        }
        source_.advance(end + 2);
        return rest.substr(0, end);
    }
    if (look == tag_.size()) {
        source_.advance(1);
        return {};
    }
    // Across a refill: copied, and given up at the first byte that cannot
    // belong to it.
    source_.advance(1);
    std::size_t size = 0;
    for (int code = source_.peek(); code != noByte; code = source_.peek()) {
        const char c = static_cast<char>(code);
        if (c == '<' || c == ctrlZ || size == tag_.size()) {
            return {};
        }
        source_.advance(1);
        if (c == '>') {
            return {tag_.data(), size};
        }
        tag_[size++] = c;
    }
    return {};
}

bool AdifFieldReader::takeData(std::size_t length, AdifField& field)
{
    const std::string_view rest = source_.buffered();
    if (rest.size() >= length) {
        field.dataCut = length > keptData;
        field.data = rest.substr(0, std::min(length, keptData));
        source_.advance(length);
        return true;
    }
    std::size_t kept = 0;
    std::size_t left = length;
    while (left > 0) {
        if (source_.peek() == noByte) {
            return false;
        }
        const std::string_view bytes = source_.buffered();
        const std::size_t count = std::min(bytes.size(), left);
        const std::size_t keep = std::min(count, keptData - kept);
        std::copy_n(bytes.begin(), keep, data_.begin() + static_cast<std::ptrdiff_t>(kept));
        kept += keep;
        source_.advance(count);
        left -= count;
    }
    field.dataCut = length > keptData;
    field.data = {data_.data(), kept};
    return true;
}

AdifField AdifFieldReader::atEnd()
{
    AdifField field;
    field.read = source_.finishCopied(true, CappedText{});
    return field;
}

bool AdifFieldReader::fieldsInBuffer(AdifRecord& record, AdifField::Kind& end)
{
    // The NUL behind the buffered bytes stops every scan below: only where
    // a scan stops is it asked whether the buffer ends there.
    const std::string_view rest = source_.buffered();
    const char* const first = rest.data();
    const char* const last = first + rest.size();
    std::size_t place = place_;
    // Stops before the byte at stop: the slow way goes on from a tag's "<".
    const auto stopAt = [&](const char* stop, bool ended) {
        source_.advance(static_cast<std::size_t>(stop - first));
        place_ = ended ? 0 : place;
        return ended;
    };
    for (const char* byte = first;;) {
        // From here to the byte after the next tag's name, as the record
        // before had it at this place, or read.
        KnownText& known = knownTexts_[place++ % knownTexts_.size()];
        const char* tag = nullptr;        // the "<"
        const char* afterName = nullptr;  // the ":" or ">" after the name
        AdifName name;
        if (known.size <= static_cast<std::size_t>(last - byte) &&
            std::memcmp(byte, known.bytes.data(), known.size) == 0) {
            tag = byte + known.tagAt;
            afterName = byte + known.size - 1;
            name = known.name;
        } else {
            const char* const from = byte;
            for (;; byte = tag + 1) {
                byte = endOfText(byte, last);
                if (*byte != '<') {
                    return stopAt(byte, false);
                }
                tag = byte;
                afterName = tag + 1;
                AdifNames::State state = AdifNames::start;
                while (!AdifNames::ended(state = AdifNames::step(state, *afterName))) {
                    ++afterName;
                }
                if (afterName == last) {
                    return stopAt(tag, false);
                }
                name = AdifNames::named(state);
                if ((*afterName == ':' || *afterName == '>') && name.kind != AdifName::Kind::none) {
                    break;
                }
            }
            known.keep(from, afterName + 1, tag, name);
        }
        if (*afterName == '>') {
            end = endKind(name);
            if (end != AdifField::Kind::field) {
                return stopAt(afterName + 1, true);
            }
            byte = afterName + 1;
            continue;
        }
        const char* const digits = afterName + 1;
        byte = digits;
        std::size_t length = 0;
        for (; isDigit(*byte); ++byte) {
            length = length * 10 + static_cast<std::size_t>(*byte - '0');
        }
        const auto digitCount = static_cast<std::size_t>(byte - digits);
        if (*byte == ':') {
            for (++byte; isNameByte(*byte); ++byte) {
            }
        }
        if (*byte != '>' || digitCount - 1 >= mostLengthDigits) {
            if (byte == last) {
                return stopAt(tag, false);
            }
            byte = tag + 1;
            continue;
        }
        const char* const data = byte + 1;
        if (static_cast<std::size_t>(last - data) < length) {
            return stopAt(tag, false);
        }
        if (name.kind == AdifName::Kind::field) {
            record.take(name.field, {data, std::min(length, keptData)}, length > keptData);
        } else {
            record.takeOther();
        }
        byte = data + length;
    }
}

AdifField AdifFieldReader::nextEnd(AdifRecord& record)
{
    for (;;) {
        AdifField end;
        if (source_.readable() && fieldsInBuffer(record, end.kind)) {
            return end;
        }
        // One step the slow way: across a refill, or to the end. The record
        // keeps what it took from the buffer before the buffer moves on, and
        // the field, whose data may lie in this reader's own bytes.
        record.keepBytes();
        const AdifField field = next();
        if (field.kind != AdifField::Kind::field) {
            place_ = 0;
            return field;
        }
        record.take(field.name, field.data, field.dataCut);
        record.keepBytes();
    }
}

AdifField AdifFieldReader::next()
{
    if (!source_.readable()) {
        AdifField field;
        field.read = source_.unreadable();
        return field;
    }
    for (;;) {
        if (!skipToTag()) {
            return atEnd();
        }
        const AdifTag tag = parseAdifTag(tagText());
        if (!tag.wellFormed) {
            continue;
        }
        AdifField field;
        field.name = tag.name;
        if (!tag.hasLength) {
            field.kind = endKind(adifName(tag.name));
            if (field.kind != AdifField::Kind::field) {
                return field;
            }
            continue;
        }
        // The name's bytes may lie in tag_, which takeData leaves alone.
        if (tag.name.data() != tag_.data()) {
            std::copy(tag.name.begin(), tag.name.end(), tag_.begin());
            field.name = {tag_.data(), tag.name.size()};
        }
        if (!takeData(tag.length, field)) {
            field.kind = AdifField::Kind::cutShort;
            return field;
        }
        field.kind = AdifField::Kind::field;
        return field;
    }
}

}  // namespace meridox
