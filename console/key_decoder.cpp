#include "console/key_decoder.hpp"

#include <string_view>
#include <utility>

#include "text/cp437.hpp"

namespace meridox {

namespace {

constexpr unsigned char lineFeed = '\n';
constexpr unsigned char del = '\x7f';

// A terminal's key sequences are short; a longer run is garbage, not a key.
constexpr std::size_t longestSequence = 32;

bool isParameterOrIntermediate(unsigned char c)
{
    return c >= 0x20 && c <= 0x3F;
}

bool isFinalByte(unsigned char c)
{
    return c >= 0x40 && c <= 0x7E;
}

// Whether a sequence ending in this letter is a key, as CSI and SS3 both send
// them ("ESC [ A", "ESC O A", "ESC [ 1 ; 5 A" with a modifier): the arrows,
// Home, End and F1 to F4.
bool isKeyLetter(unsigned char final)
{
    return std::string_view("ABCDHFPQRS").find(static_cast<char>(final)) != std::string_view::npos;
}

// Whether "ESC [ number ~" is a key: Home, Insert, Delete, End, PgUp, PgDn
// and F1 to F12.
bool isKeyNumber(int number)
{
    return (number >= 1 && number <= 8) || (number >= 11 && number <= 15) ||
           (number >= 17 && number <= 21) || number == 23 || number == 24;
}

// The first number of a parameter string such as "15" or "1;5"; -1 when the
// string is a private one (it starts with one of < = > ?) or holds no number.
int firstNumber(const std::string& parameters)
{
    int number = -1;
    for (const char c : parameters) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= '0' && code <= '9') {
            number = (number < 0 ? 0 : number * 10) + (code - '0');
            if (number > 1000) {
                return -1;
            }
        } else if (code == ';') {
            break;
        } else {
            return -1;
        }
    }
    return number;
}

}  // namespace

Text keyWithoutCharacter(unsigned char second)
{
    Text key(2, '\0');
    key[1] = static_cast<char>(second);
    return key;
}

void KeyDecoder::feed(const char* bytes, std::size_t count)
{
    if (at_ == bytes_.size()) {
        bytes_.clear();
        at_ = 0;
    } else if (at_ > 4096) {
        bytes_.erase(0, at_);
        at_ = 0;
    }
    bytes_.append(bytes, count);
}

KeyDecoder::Step KeyDecoder::take(std::size_t count, Text key)
{
    at_ += count;
    if (key.empty()) {
        return {Outcome::swallowed, {}};
    }
    return {Outcome::key, std::move(key)};
}

KeyDecoder::Step KeyDecoder::next(bool inputPaused)
{
    if (at_ >= bytes_.size()) {
        return {Outcome::empty, {}};
    }
    const auto byte = static_cast<unsigned char>(bytes_[at_]);
    if (afterCarriageReturn_) {
        afterCarriageReturn_ = false;
        if (byte == lineFeed) {
            return take(1, {});
        }
    }
    switch (byte) {
        case keyCode::enter:
            afterCarriageReturn_ = true;
            return take(1, Text(1, static_cast<char>(keyCode::enter)));
        case lineFeed: return take(1, Text(1, static_cast<char>(keyCode::enter)));
        case keyCode::backspace:
        case del: return take(1, Text(1, static_cast<char>(keyCode::backspace)));
        case keyCode::escape:
            if (!fromTerminal_) {
                return take(1, Text(1, static_cast<char>(keyCode::escape)));
            }
            return escapeKey(inputPaused);
        default:
            if (byte >= 0x80) {
                return utf8Key(inputPaused);
            }
            return take(1, Text(1, static_cast<char>(byte)));
    }
}

KeyDecoder::Step KeyDecoder::escapeKey(bool inputPaused)
{
    const std::size_t available = bytes_.size() - at_;
    const auto byteAt = [this](std::size_t offset) {
        return static_cast<unsigned char>(bytes_[at_ + offset]);
    };
    if (available < 2) {
        if (!inputPaused) {
            return {Outcome::needMore, {}};
        }
        return take(1, Text(1, static_cast<char>(keyCode::escape)));
    }
    const unsigned char introducer = byteAt(1);
    const bool printable = introducer >= 0x20 && introducer <= 0x7E;
    // What a terminal sends for Alt and a character: one key without a
    // character of its own. "ESC [" and "ESC O" alone are Alt+[ and Alt+O.
    const auto altKey = [this] {
        return take(2, keyWithoutCharacter(keyCode::otherWithoutCharacter));
    };
    if (printable && introducer != '[' && introducer != 'O') {
        return altKey();
    }
    if (!printable) {
        // Esc on its own, typed just before the next key.
        return take(1, Text(1, static_cast<char>(keyCode::escape)));
    }
    if (available == 2 && inputPaused) {
        return altKey();
    }

    std::size_t offset = 2;
    if (introducer == '[' && available > offset && byteAt(offset) == '[') {
        // The Linux console sends F1 to F5 as "ESC [ [ A" to "ESC [ [ E".
        if (available < 4) {
            return inputPaused ? take(available, {}) : Step{Outcome::needMore, {}};
        }
        const unsigned char letter = byteAt(3);
        if (letter >= 'A' && letter <= 'E') {
            return take(4, keyWithoutCharacter(keyCode::otherWithoutCharacter));
        }
        return take(isFinalByte(letter) ? 4 : 3, {});
    }

    // Parameters (and intermediates) up to the final byte.
    while (offset < available && isParameterOrIntermediate(byteAt(offset))) {
        ++offset;
        if (offset > longestSequence) {
            return take(offset, {});
        }
    }
    if (offset == available) {
        return inputPaused ? take(available, {}) : Step{Outcome::needMore, {}};
    }
    const unsigned char final = byteAt(offset);
    if (!isFinalByte(final)) {
        // Broken off by a control byte, which is a key of its own.
        return take(offset, {});
    }
    const std::string parameters = bytes_.substr(at_ + 2, offset - 2);
    bool isKey = false;
    if (final == '~' && introducer == '[') {
        isKey = isKeyNumber(firstNumber(parameters));
    } else if (parameters.empty() || firstNumber(parameters) >= 0) {
        isKey = isKeyLetter(final);
    }
    if (!isKey) {
        return take(offset + 1, {});
    }
    return take(offset + 1,
                keyWithoutCharacter(final == 'D' ? keyCode::left : keyCode::otherWithoutCharacter));
}

KeyDecoder::Step KeyDecoder::utf8Key(bool inputPaused)
{
    const auto* start = reinterpret_cast<const unsigned char*>(bytes_.data()) + at_;
    const std::size_t available = bytes_.size() - at_;
    const Utf8Step step = decodeUtf8Step(start, available);
    if (step.kind == Utf8Step::incomplete) {
        return inputPaused ? take(available, {}) : Step{Outcome::needMore, {}};
    }
    if (step.kind == Utf8Step::malformed) {
        return take(step.length, {});
    }
    const int code = cp437FromCodePoint(step.codePoint);
    if (code < 0) {
        return take(step.length, keyWithoutCharacter(keyCode::characterWithoutForm));
    }
    // A typed picture of a control code (such as the arrow that code 27 shows)
    // must not act as Backspace, Enter or Esc.
    if (code == keyCode::backspace || code == keyCode::enter || code == keyCode::escape) {
        return take(step.length, {});
    }
    return take(step.length, Text(1, static_cast<char>(code)));
}

}  // namespace meridox
