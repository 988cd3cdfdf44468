// The two tables of scoring group letters as --help, both man pages and the
// README list them: PBand's bands (every range with its letter is the rule's,
// its ends included and the numbers beside them not, every letter listed
// once) and the DARC groups of a log's name (each pair with its letter).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/info_text.hpp"
#include "common/scoring_group.hpp"
#include "support/scoring_group_letter.hpp"

namespace meridox {
namespace {

struct ListedBand {
    long low;
    long high;
    char letter;
};

std::string fileText(const std::string& relative)
{
    std::ifstream in(std::string(MERIDOX_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in.good()) << relative;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ranges written "50-54 MHz A, 70-71 B", with dash between the two numbers.
std::vector<ListedBand> bandsInProse(const std::string& text, const std::string& dash)
{
    const std::regex band("([0-9]+)" + dash + "([0-9]+)(?: MHz)? ([A-Z])\\b");
    std::vector<ListedBand> bands;
    for (std::sregex_iterator it(text.begin(), text.end(), band), end; it != end; ++it) {
        bands.push_back({std::stol((*it)[1]), std::stol((*it)[2]), (*it)[3].str()[0]});
    }
    return bands;
}

// Table rows of the README: "| 50–54, 70–71 | A, B |".
std::vector<ListedBand> bandsInTable(const std::string& text)
{
    const std::regex row(
        "\\| ([0-9]+\u2013[0-9]+(?:, [0-9]+\u2013[0-9]+)*) \\| ([A-Z](?:, [A-Z])*) \\|");
    std::vector<ListedBand> bands;
    for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
        const std::string ranges = (*it)[1];
        const std::string letters = (*it)[2];
        const std::regex range("([0-9]+)\u2013([0-9]+)");
        std::size_t letter = 0;
        for (std::sregex_iterator r(ranges.begin(), ranges.end(), range), rEnd; r != rEnd; ++r) {
            if (letter >= letters.size()) {
                ADD_FAILURE() << "more ranges than letters: " << (*it)[0];
                break;
            }
            bands.push_back({std::stol((*r)[1]), std::stol((*r)[2]), letters[letter]});
            letter += 3;  // "A, B"
        }
        EXPECT_EQ(letter, letters.size() + 2) << (*it)[0];
    }
    return bands;
}

void expectTheRulesBands(const std::vector<ListedBand>& bands)
{
    std::set<char> letters;
    for (const ListedBand& band : bands) {
        SCOPED_TRACE(std::to_string(band.low) + "-" + std::to_string(band.high));
        EXPECT_EQ(testing::letterOf(ScoringGroup::ofBand(std::to_string(band.low))), band.letter);
        EXPECT_EQ(testing::letterOf(ScoringGroup::ofBand(std::to_string(band.high))), band.letter);
        EXPECT_NE(testing::letterOf(ScoringGroup::ofBand(std::to_string(band.low - 1))),
                  band.letter);
        EXPECT_NE(testing::letterOf(ScoringGroup::ofBand(std::to_string(band.high + 1))),
                  band.letter);
        letters.insert(band.letter);
    }
    EXPECT_EQ(bands.size(), 14U);
    EXPECT_EQ(letters, (std::set<char>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                                       'M', 'N'}));
}

TEST(GroupTablesText, HelpListsTheBands)
{
    expectTheRulesBands(bandsInProse(helpText(), "-"));
}

TEST(GroupTablesText, ManPagesListTheBands)
{
    for (const char* page : {"man/meridox.1", "man/de/meridox.1"}) {
        SCOPED_TRACE(page);
        expectTheRulesBands(bandsInProse(fileText(page), "\\\\\\(en"));
    }
}

TEST(GroupTablesText, ReadmeListsTheBands)
{
    expectTheRulesBands(bandsInTable(fileText("README.md")));
}

// The DARC groups written "01/02 C" or, in the README, as a row of pairs over
// a row of letters.
struct ListedGroupPair {
    int first;
    int second;
    char letter;
};

std::vector<ListedGroupPair> groupsInProse(const std::string& text)
{
    const std::regex pair("([0-9]{2})/([0-9]{2}),? ([A-Z])\\b");
    std::vector<ListedGroupPair> groups;
    for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it) {
        groups.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3].str()[0]});
    }
    return groups;
}

std::vector<ListedGroupPair> groupsInTable(const std::string& text)
{
    const std::string pairsRow = text.substr(text.find("| ww |"));
    const std::string lettersRow = pairsRow.substr(pairsRow.find("| letter |"));
    const std::regex pair("([0-9]{2})/([0-9]{2})");
    const std::regex letter("\\| ([A-Z]) ");
    std::sregex_iterator l(lettersRow.begin(), lettersRow.end(), letter);
    std::vector<ListedGroupPair> groups;
    const std::string firstRow = pairsRow.substr(0, pairsRow.find('\n'));
    for (std::sregex_iterator it(firstRow.begin(), firstRow.end(), pair), end; it != end; ++it) {
        if (l == std::sregex_iterator()) {
            ADD_FAILURE() << "more pairs than letters";
            break;
        }
        groups.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*l)[1].str()[0]});
        ++l;
    }
    return groups;
}

void expectTheRulesGroups(const std::vector<ListedGroupPair>& groups)
{
    std::set<int> named;
    for (const ListedGroupPair& group : groups) {
        SCOPED_TRACE(std::to_string(group.first) + "/" + std::to_string(group.second));
        EXPECT_EQ(group.second, group.first + 1);
        EXPECT_EQ(testing::letterOf(ScoringGroup::ofDarcGroup(group.first)), group.letter);
        EXPECT_EQ(testing::letterOf(ScoringGroup::ofDarcGroup(group.second)), group.letter);
        named.insert({group.first, group.second});
    }
    // Every group that has a letter, and no other.
    for (int darcGroup = 0; darcGroup <= 99; ++darcGroup) {
        EXPECT_EQ(named.count(darcGroup) == 1, ScoringGroup::ofDarcGroup(darcGroup).has_value())
            << darcGroup;
    }
}

TEST(GroupTablesText, HelpListsTheDarcGroups)
{
    expectTheRulesGroups(groupsInProse(helpText()));
}

TEST(GroupTablesText, ManPagesListTheDarcGroups)
{
    for (const char* page : {"man/meridox.1", "man/de/meridox.1"}) {
        SCOPED_TRACE(page);
        expectTheRulesGroups(groupsInProse(fileText(page)));
    }
}

TEST(GroupTablesText, ReadmeListsTheDarcGroups)
{
    expectTheRulesGroups(groupsInTable(fileText("README.md")));
}

}  // namespace
}  // namespace meridox
