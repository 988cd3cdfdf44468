#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridox {
namespace {

using Keys = std::vector<Text>;

Text ch(int code)
{
    return Text(1, static_cast<char>(code));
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
    decoder.feed(bytes);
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
        {"Alt+x", "\x1bx", {specialKey(45)}},
        // An octal escape ends after three digits: \033 is ESC.
        {"Alt+E", "\033E", {specialKey(18)}},
        {"Alt+1", "\0331", {specialKey(120)}},
        {"Alt+/", "\x1b/", {specialKey(53)}},
        {"Alt with a character of no key of its own", "\x1b!", {specialKey(0)}},
        {"Alt+O alone", "\x1bO", {specialKey(24)}},
        {"Alt+[ alone", "\x1b[", {specialKey(26)}},
        {"Alt+x then x", "\x1bxx", {specialKey(45), "x"}},
        {"Esc before Enter", "\x1b\r", {esc, enter}},
        {"Esc before a UTF-8 character", "\x1b\xc3\xa4", {esc, ch(132)}},
        {"Esc Esc", "\x1b\x1b", {esc, esc}},
        {"Esc before a sequence", "\x1b\x1b[A", {esc, specialKey(72)}},
        {"Up", "\x1b[A", {specialKey(72)}},
        {"Down", "\x1b[B", {specialKey(80)}},
        {"Right", "\x1b[C", {specialKey(77)}},
        {"Left", "\x1b[D", {specialKey(75)}},
        {"Home", "\x1b[H", {specialKey(71)}},
        {"End", "\x1b[F", {specialKey(79)}},
        {"Up in application mode", "\x1bOA", {specialKey(72)}},
        {"Ctrl+Up", "\x1b[1;5A", {specialKey(72)}},
        {"Home ~", "\x1b[1~", {specialKey(71)}},
        {"Insert", "\x1b[2~", {specialKey(82)}},
        {"Delete", "\x1b[3~", {specialKey(83)}},
        {"End ~", "\x1b[4~", {specialKey(79)}},
        {"PgUp", "\x1b[5~", {specialKey(73)}},
        {"PgDn", "\x1b[6~", {specialKey(81)}},
        {"F1", "\x1bOP", {specialKey(59)}},
        {"F2", "\x1bOQ", {specialKey(60)}},
        {"F3", "\x1bOR", {specialKey(61)}},
        {"F4", "\x1bOS", {specialKey(62)}},
        {"F1 ~", "\x1b[11~", {specialKey(59)}},
        {"F1 Linux console", "\x1b[[A", {specialKey(59)}},
        {"F5 Linux console", "\x1b[[E", {specialKey(63)}},
        {"F5", "\x1b[15~", {specialKey(63)}},
        {"F6", "\x1b[17~", {specialKey(64)}},
        {"F7", "\x1b[18~", {specialKey(65)}},
        {"F8", "\x1b[19~", {specialKey(66)}},
        {"F9", "\x1b[20~", {specialKey(67)}},
        {"F10", "\x1b[21~", {specialKey(68)}},
        {"F11", "\x1b[23~", {specialKey(133)}},
        {"F12", "\x1b[24~", {specialKey(134)}},
        {"Shift+F5", "\x1b[15;2~", {specialKey(63)}},
        {"unknown ~ swallowed whole", "\x1b[99~a", {"a"}},
        {"paste mark swallowed", "\x1b[200~x", {"x"}},
        {"unknown letter swallowed", "\x1b[Zb", {"b"}},
        {"private sequence swallowed", "\x1b[<0;3;4Mc", {"c"}},
        {"sequence cut by a control byte", "\x1b[1\r", {enter}},
        {"sequence cut off at the end", "a\x1b[1;", {"a"}},
        {"a umlaut", "\xc3\xa4", {ch(132)}},
        {"sharp s", "\xc3\x9f", {ch(225)}},
        {"section sign", "\xc2\xa7", {ch(21)}},
        {"euro sign ignored", "a\xe2\x82\xacz", {"a", "z"}},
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
    decoder.feed("\x1b");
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
        {"Esc", "\x1b", "[A", specialKey(72)},
        {"Esc [", "\x1b[", "A", specialKey(72)},
        {"Esc [ 1", "\x1b[1", "5~", specialKey(63)},
        {"Esc O", "\x1bO", "P", specialKey(59)},
        {"Alt", "\x1b", "x", specialKey(45)},
        {"Esc [ [", "\x1b[[", "B", specialKey(60)},
        {"UTF-8 lead", "\xc3", "\xa4", Text(1, '\x84')},
        {"UTF-8 three bytes", "\xe2\x96", "\x88", Text(1, '\xdb')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        decoder.feed(c.first);
        EXPECT_EQ(decoder.next(false).outcome, KeyDecoder::Outcome::needMore);
        EXPECT_TRUE(decoder.hasPendingBytes());
        decoder.feed(c.rest);
        EXPECT_EQ(drain(decoder), Keys{c.key});
    }
}

TEST(KeyDecoder, LineFeedAfterCarriageReturnIsSwallowedAcrossReads)
{
    KeyDecoder decoder;
    decoder.feed("a\r");
    EXPECT_EQ(drain(decoder), (Keys{"a", ch(13)}));
    decoder.feed("\nb\n");
    EXPECT_EQ(drain(decoder), (Keys{"b", ch(13)}));
    EXPECT_FALSE(decoder.hasPendingBytes());
}

}  // namespace
}  // namespace meridox
