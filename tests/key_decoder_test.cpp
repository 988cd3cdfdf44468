#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace meridox {
namespace {

using Keys = std::vector<Text>;

Text ch(int code)
{
    return Text(1, static_cast<char>(code));
}

// Left takes back a character; every other key without a character is one
// key of code 0 to the line editor.
const Text left = keyWithoutCharacter(keyCode::left);
const Text other = keyWithoutCharacter(keyCode::otherWithoutCharacter);

void feed(KeyDecoder& decoder, std::string_view bytes)
{
    decoder.feed(bytes.data(), bytes.size());
}

// Decodes as the console does: an unfinished sequence is settled once no
// further byte is coming.
Keys drain(KeyDecoder& decoder)
{
    Keys keys;
    for (;;) {
        KeyDecoder::Step step = decoder.next(false);
        if (step.outcome == KeyDecoder::Outcome::needMore) {
            step = decoder.next(true);
        }
        if (step.outcome == KeyDecoder::Outcome::empty) {
            return keys;
        }
        if (step.outcome == KeyDecoder::Outcome::key) {
            keys.push_back(step.key);
        }
    }
}

Keys decodeAll(const std::string& bytes, bool fromTerminal = true)
{
    KeyDecoder decoder(fromTerminal);
    feed(decoder, bytes);
    return drain(decoder);
}

TEST(KeyDecoder, Table)
{
    const Text enter = ch(13);
    const Text backspace = ch(8);
    const Text esc = ch(27);
    const struct {
        const char* name;
        std::string bytes;
        Keys keys;
    } cases[] = {
        {"CR", "\r", {enter}},
        {"LF", "\n", {enter}},
        {"CR LF is one Enter", "\r\n", {enter}},
        {"LF LF is two", "\n\n", {enter, enter}},
        {"LF CR is two", "\n\r", {enter, enter}},
        {"CR CR LF is two", "\r\r\n", {enter, enter}},
        {"DEL", "\x7f", {backspace}},
        {"BS", "\b", {backspace}},
        {"lone Esc", "\x1b", {esc}},
        {"Alt+x", "\x1bx", {other}},
        // An octal escape ends after three digits: \033 is ESC.
        {"Alt+E", "\033E", {other}},
        {"Alt+1", "\0331", {other}},
        {"Alt+/", "\x1b/", {other}},
        {"Alt with a character of no key of its own", "\x1b!", {other}},
        {"Alt+O alone", "\x1bO", {other}},
        {"Alt+[ alone", "\x1b[", {other}},
        {"Alt+x then x", "\x1bxx", {other, "x"}},
        {"Esc before Enter", "\x1b\r", {esc, enter}},
        {"Esc before a UTF-8 character", "\x1b\xc3\xa4", {esc, ch(132)}},
        {"Esc Esc", "\x1b\x1b", {esc, esc}},
        {"Esc before a sequence", "\x1b\x1b[A", {esc, other}},
        {"Up", "\x1b[A", {other}},
        {"Down", "\x1b[B", {other}},
        {"Right", "\x1b[C", {other}},
        {"Left", "\x1b[D", {left}},
        {"Left in application mode", "\x1bOD", {left}},
        {"Ctrl+Left", "\x1b[1;5D", {left}},
        {"Alt+D is no Left", "\033D", {other}},
        {"Linux console F4 is no Left", "\x1b[[D", {other}},
        {"Home", "\x1b[H", {other}},
        {"End", "\x1b[F", {other}},
        {"Up in application mode", "\x1bOA", {other}},
        {"Ctrl+Up", "\x1b[1;5A", {other}},
        {"Home ~", "\x1b[1~", {other}},
        {"Insert", "\x1b[2~", {other}},
        {"Delete", "\x1b[3~", {other}},
        {"End ~", "\x1b[4~", {other}},
        {"PgUp", "\x1b[5~", {other}},
        {"PgDn", "\x1b[6~", {other}},
        {"F1", "\x1bOP", {other}},
        {"F2", "\x1bOQ", {other}},
        {"F3", "\x1bOR", {other}},
        {"F4", "\x1bOS", {other}},
        {"F1 ~", "\x1b[11~", {other}},
        {"F1 Linux console", "\x1b[[A", {other}},
        {"F5 Linux console", "\x1b[[E", {other}},
        {"F5", "\x1b[15~", {other}},
        {"F6", "\x1b[17~", {other}},
        {"F7", "\x1b[18~", {other}},
        {"F8", "\x1b[19~", {other}},
        {"F9", "\x1b[20~", {other}},
        {"F10", "\x1b[21~", {other}},
        {"F11", "\x1b[23~", {other}},
        {"F12", "\x1b[24~", {other}},
        {"Shift+F5", "\x1b[15;2~", {other}},
        {"unknown ~ swallowed whole", "\x1b[99~a", {"a"}},
        {"paste mark swallowed", "\x1b[200~x", {"x"}},
        {"unknown letter swallowed", "\x1b[Zb", {"b"}},
        {"private sequence swallowed", "\x1b[<0;3;4Mc", {"c"}},
        {"sequence cut by a control byte", "\x1b[1\r", {enter}},
        {"sequence cut off at the end", "a\x1b[1;", {"a"}},
        {"a umlaut", "\xc3\xa4", {ch(132)}},
        {"sharp s", "\xc3\x9f", {ch(225)}},
        {"section sign", "\xc2\xa7", {ch(21)}},
        {"euro sign is a character without a form",
         "a\xe2\x82\xacz",
         {"a", keyWithoutCharacter(keyCode::characterWithoutForm), "z"}},
        {"arrow picture is no Esc", "\xe2\x86\x90", {}},
        {"note picture is no Enter", "\xe2\x99\xaa", {}},
        {"broken UTF-8 dropped", "\xff\x80z", {"z"}},
        {"UTF-8 cut by a letter", "\xc3z", {"z"}},
        {"plain characters", "aZ ~\t", {"a", "Z", " ", "~", "\t"}},
        {"NUL is a character", std::string("\0", 1), {ch(0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAll(c.bytes), c.keys);
    }
}

TEST(KeyDecoder, FromAPipeEscIsEscAndTheBytesAfterItStay)
{
    const Text enter = ch(13);
    const Text esc = ch(27);
    const struct {
        const char* name;
        std::string bytes;
        Keys keys;
    } cases[] = {
        {"lone Esc", "\x1b", {esc}},
        {"Esc before a letter", "\x1bx", {esc, "x"}},
        {"Up is Esc [ A", "\x1b[A", {esc, "[", "A"}},
        {"SS3 is Esc O x", "\x1bOx", {esc, "O", "x"}},
        {"Delete is Esc [ 3 ~", "\x1b[3~", {esc, "[", "3", "~"}},
        {"Esc Esc", "\x1b\x1b", {esc, esc}},
        {"line ends and UTF-8 as from a terminal",
         "a\r\n\xc3\xa4\x7f",
         {"a", enter, ch(132), ch(8)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAll(c.bytes, false), c.keys);
    }
    // Nothing waits for what might follow the ESC.
    KeyDecoder decoder(false);
    feed(decoder, "\x1b");
    const KeyDecoder::Step step = decoder.next(false);
    EXPECT_EQ(step.outcome, KeyDecoder::Outcome::key);
    EXPECT_EQ(step.key, esc);
}

TEST(KeyDecoder, WaitsForTheRestOfASequence)
{
    const struct {
        const char* name;
        std::string first;
        std::string rest;
        Text key;
    } cases[] = {
        {"Esc", "\x1b", "[A", other},
        {"Esc [", "\x1b[", "A", other},
        {"Esc [ 1", "\x1b[1", "5~", other},
        {"Esc O", "\x1bO", "P", other},
        {"Alt", "\x1b", "x", other},
        {"Esc [ [", "\x1b[[", "B", other},
        {"UTF-8 lead", "\xc3", "\xa4", Text(1, '\x84')},
        {"UTF-8 three bytes", "\xe2\x96", "\x88", Text(1, '\xdb')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        feed(decoder, c.first);
        EXPECT_EQ(decoder.next(false).outcome, KeyDecoder::Outcome::needMore);
        EXPECT_TRUE(decoder.hasPendingBytes());
        feed(decoder, c.rest);
        EXPECT_EQ(drain(decoder), Keys{c.key});
    }
}

TEST(KeyDecoder, LineFeedAfterCarriageReturnIsSwallowedAcrossReads)
{
    KeyDecoder decoder;
    feed(decoder, "a\r");
    EXPECT_EQ(drain(decoder), (Keys{"a", ch(13)}));
    feed(decoder, "\nb\n");
    EXPECT_EQ(drain(decoder), (Keys{"b", ch(13)}));
    EXPECT_FALSE(decoder.hasPendingBytes());
}

}  // namespace
}  // namespace meridox
