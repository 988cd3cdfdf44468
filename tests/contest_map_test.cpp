#include "writer/contest_map.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace meridox {
namespace {

// Enough of XML 1.0 to tell a well-formed document: one root element,
// tags that nest and close, quoted attributes, and no bare "<" or "&".
class XmlCheck {
public:
    explicit XmlCheck(std::string_view text) : text_(text) {}

    // An empty text when well-formed, else what is wrong.
    std::string fault()
    {
        if (text_.substr(0, 5) == "<?xml") {
            const std::size_t end = text_.find("?>");
            if (end == std::string_view::npos) {
                return "declaration not closed";
            }
            at_ = end + 2;
        }
        int roots = 0;
        std::vector<std::string> open;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '&') {
                if (!entity()) {
                    return "bare & at " + std::to_string(at_);
                }
                continue;
            }
            if (c != '<') {
                if (open.empty() && !std::isspace(static_cast<unsigned char>(c))) {
                    return "text outside the root";
                }
                ++at_;
                continue;
            }
            ++at_;
            const bool closing = at_ < text_.size() && text_[at_] == '/';
            at_ += closing ? 1 : 0;
            const std::string name = this->name();
            if (name.empty()) {
                return "tag without a name at " + std::to_string(at_);
            }
            if (closing) {
                skipBlanks();
                if (open.empty() || open.back() != name || !take('>')) {
                    return "</" + name + "> does not close the open tag";
                }
                open.pop_back();
                continue;
            }
            if (!attributes()) {
                return "bad attributes in <" + name + ">";
            }
            if (open.empty() && ++roots > 1) {
                return "a second root element";
            }
            if (take('/')) {
                if (!take('>')) {
                    return "/ without >";
                }
            } else if (take('>')) {
                open.push_back(name);
            } else {
                return "<" + name + " not closed";
            }
        }
        if (!open.empty()) {
            return "<" + open.back() + "> never closed";
        }
        return roots == 1 ? "" : "no root element";
    }

private:
    bool take(char c)
    {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void skipBlanks()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
    }
    std::string name()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-' ||
                text_[at_] == ':' || text_[at_] == '_')) {
            ++at_;
        }
        return std::string(text_.substr(start, at_ - start));
    }
    bool entity()
    {
        for (const std::string_view known : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
            if (text_.substr(at_, known.size()) == known) {
                at_ += known.size();
                return true;
            }
        }
        return false;
    }
    bool attributes()
    {
        std::vector<std::string> names;
        for (;;) {
            skipBlanks();
            if (at_ >= text_.size() || text_[at_] == '/' || text_[at_] == '>') {
                return true;
            }
            const std::string attribute = name();
            if (attribute.empty() || !take('=') || at_ >= text_.size()) {
                return false;
            }
            for (const std::string& seen : names) {
                if (seen == attribute) {
                    return false;
                }
            }
            names.push_back(attribute);
            const char quote = text_[at_++];
            if (quote != '"' && quote != '\'') {
                return false;
            }
            while (at_ < text_.size() && text_[at_] != quote) {
                if (text_[at_] == '<') {
                    return false;
                }
                if (text_[at_] == '&') {
                    if (!entity()) {
                        return false;
                    }
                } else {
                    ++at_;
                }
            }
            if (!take(quote)) {
                return false;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::size_t occurrences(const std::string& text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(XmlCheck, TellsBrokenDocuments)
{
    EXPECT_EQ(XmlCheck("<a x=\"1\"><b/>t &amp; u</a>").fault(), "");
    for (const char* broken : {"<a><b></a></b>", "<a>", "<a/><b/>", "<a x=1/>", "<a>&</a>",
                               "<a x=\"<\"/>", "<a x=\"1\" x=\"2\"/>", "t<a/>"}) {
        SCOPED_TRACE(broken);
        EXPECT_NE(XmlCheck(broken).fault(), "");
    }
}

TEST(ContestMap, WellFormedWithADotForEachContactAndTheOdxLabelled)
{
    const std::vector<MapContact> contacts = {
        {"QQ1ABC", "JO40XP", 303.02, 337.17}, {"QQ2CBA/P", "JO54VC", 662.67, 0.94},
        {"QQ6GH", "IN98FD", 975.73, 274.91},  {"QQ7RST", "JO59SO", 1274.18, 359.79},
        {"Q<&>\"'", "JN58TE", 4.63, 0},        // what XML must escape
        {"QQ\x8e\xe1", "JN57TD", 111.2, 180},  // code page 437 letters
    };
    const MapStation station{"QQ0QQQ/P", "JN58TD", '1', "07.09.1996"};
    const std::string svg = contestMapSvg(station, contacts, contacts[3]);

    EXPECT_EQ(XmlCheck(svg).fault(), "");
    EXPECT_EQ(occurrences(svg, "<circle class=\"qso\""), contacts.size());
    EXPECT_EQ(occurrences(svg, "<script"), 0U);
    EXPECT_EQ(occurrences(svg, "href"), 0U);
    EXPECT_NE(svg.find("width=\"800\" height=\"800\""), std::string::npos);
    EXPECT_NE(svg.find(">ODX QQ7RST 1274 km</text>"), std::string::npos);
    EXPECT_NE(svg.find("<title>QQ1ABC JO40XP 303 km</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>Q&lt;&amp;&gt;&quot;&apos; JN58TE 4 km</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>QQ\xc3\x84\xc3\x9f JN57TD 111 km</title>"), std::string::npos);
    EXPECT_NE(svg.find("QQ0QQQ/P \xc2\xb7 JN58TD \xc2\xb7 Gruppe 1 \xc2\xb7 07.09.1996"),
              std::string::npos);
    EXPECT_NE(svg.find(">6 QSO, 3335 Punkte nach IARU-Regel<"), std::string::npos);
    // Rings of 250 km reach the ODX: 1500 km the outer one.
    EXPECT_NE(svg.find(">1500 km<"), std::string::npos);
    EXPECT_EQ(svg.find(">1750 km<"), std::string::npos);
    for (const char* direction : {">N<", ">O<", ">S<", ">W<"}) {
        EXPECT_EQ(occurrences(svg, direction), 1U) << direction;
    }
}

TEST(ContestMap, ContactsOnTheirBearingAndDistance)
{
    // One contact due east at the outer ring, one due south at half of it.
    const std::vector<MapContact> contacts = {{"QQ1ABC", "JN68TD", 600, 90},
                                              {"QQ2CBA", "JN57TD", 300, 180}};
    const std::string svg =
        contestMapSvg({"QQ0QQQ", "JN58TD", 'A', "1996-09-07"}, contacts, contacts[0]);
    EXPECT_EQ(XmlCheck(svg).fault(), "");
    EXPECT_NE(svg.find("<circle class=\"qso\" cx=\"730.0\" cy=\"430.0\""), std::string::npos);
    EXPECT_NE(svg.find("<circle class=\"qso\" cx=\"400.0\" cy=\"595.0\""), std::string::npos);
}

TEST(ContestMap, NoContactsStillAMap)
{
    const std::string svg = contestMapSvg({"QQ0QQQ", "JN58TD", 'A', ""}, {}, std::nullopt);
    EXPECT_EQ(XmlCheck(svg).fault(), "");
    EXPECT_EQ(occurrences(svg, "<circle class=\"qso\""), 0U);
    EXPECT_NE(svg.find(">0 QSO, 0 Punkte nach IARU-Regel<"), std::string::npos);
}

}  // namespace
}  // namespace meridox
