#include "writer/contest_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/xml_check.hpp"

namespace meridox {
namespace {

using testing::occurrences;
using testing::XmlCheck;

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
