#include "text/cp437.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace meridox {

namespace {

// Unicode code point of every code page 437 byte, as the screen draws it.
// clang-format off
constexpr std::array<char32_t, 256> glyphCodePoints = {
    // 0x00: a blank, then the pictures of the control codes
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20: ASCII
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80: accented letters and currency signs
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: Greek letters and mathematical signs
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

std::string encodeUtf8(char32_t codePoint)
{
    std::string out;
    const auto byte = [](char32_t value) { return static_cast<char>(value); };
    if (codePoint < 0x80) {
        out += byte(codePoint);
    } else if (codePoint < 0x800) {
        out += byte(0xC0 | (codePoint >> 6));
        out += byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += byte(0xE0 | (codePoint >> 12));
        out += byte(0x80 | ((codePoint >> 6) & 0x3F));
        out += byte(0x80 | (codePoint & 0x3F));
    } else {
        out += byte(0xF0 | (codePoint >> 18));
        out += byte(0x80 | ((codePoint >> 12) & 0x3F));
        out += byte(0x80 | ((codePoint >> 6) & 0x3F));
        out += byte(0x80 | (codePoint & 0x3F));
    }
    return out;
}

const std::array<std::string, 256>& glyphs()
{
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> result;
        for (std::size_t code = 0; code < result.size(); ++code) {
            result[code] = encodeUtf8(glyphCodePoints[code]);
        }
        return result;
    }();
    return table;
}

using Mapping = std::pair<char32_t, unsigned char>;

// The glyphs of codes 1 to 31 and 127 lead back to their codes as well, so a
// transcript converts back to the bytes it was made of (code 0 excepted).
const std::array<Mapping, 256>& codesByCodePoint()
{
    static const std::array<Mapping, 256> table = [] {
        std::array<Mapping, 256> result;
        for (std::size_t code = 0; code < result.size(); ++code) {
            result[code] = {glyphCodePoints[code], static_cast<unsigned char>(code)};
        }
        // Blank: both code 0 and code 32 draw it; typing it means 32.
        result[0] = {0x0020, 32};
        std::sort(result.begin(), result.end());
        return result;
    }();
    return table;
}

}  // namespace

const std::string& cp437Glyph(unsigned char code)
{
    return glyphs()[code];
}

std::string cp437ToUtf8(const Text& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        out += cp437Glyph(static_cast<unsigned char>(byte));
    }
    return out;
}

int cp437FromCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80) {
        return static_cast<int>(codePoint);
    }
    const auto& table = codesByCodePoint();
    const auto found = std::lower_bound(table.begin(), table.end(), Mapping{codePoint, 0});
    if (found == table.end() || found->first != codePoint) {
        return -1;
    }
    return found->second;
}

Utf8Step decodeUtf8Step(const unsigned char* bytes, std::size_t count)
{
    if (count == 0) {
        return {Utf8Step::incomplete, 0, 0};
    }
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        return {Utf8Step::character, 1, lead};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {Utf8Step::malformed, 1, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= count) {
            return {Utf8Step::incomplete, 0, 0};
        }
        if ((bytes[i] & 0xC0) != 0x80) {
            // The byte that breaks the sequence may start the next character.
            return {Utf8Step::malformed, i, 0};
        }
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {Utf8Step::malformed, length, 0};
    }
    return {Utf8Step::character, length, value};
}

namespace {

// standIn 0: characters without a code are dropped.
Text fromUtf8(const std::string& utf8, char standIn)
{
    Text out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const Utf8Step step = decodeUtf8Step(bytes + at, utf8.size() - at);
        const bool cutOff = step.kind == Utf8Step::incomplete;
        at = cutOff ? utf8.size() : at + step.length;
        const int code = step.kind == Utf8Step::character ? cp437FromCodePoint(step.codePoint) : -1;
        if (code >= 0) {
            out += static_cast<char>(code);
        } else if (standIn != 0) {
            out += standIn;
        }
    }
    return out;
}

}  // namespace

Text utf8ToCp437(const std::string& utf8)
{
    return fromUtf8(utf8, 0);
}

Text nameToCp437(const std::string& utf8)
{
    return fromUtf8(utf8, '?');
}

}  // namespace meridox
