#include "app/option_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace meridox {
namespace {

using Names = std::set<std::string>;

std::string fileText(const std::string& relative)
{
    std::ifstream in(std::string(MERIDOX_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in.good()) << relative;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every option of the table in both its forms, the end of the options, and
// the help switches where given.
Names tableNames(bool valueMark, bool allHelpSwitches)
{
    Names names = {"--"};
    for (const OptionEntry& entry : optionTable) {
        if (entry.letter != '\0') {
            names.insert(std::string("-") + entry.letter);
        }
        names.insert(std::string("--") + entry.name +
                     (valueMark && entry.argument != nullptr ? "=" : ""));
    }
    for (const char* helpSwitch : helpSwitches) {
        names.insert(helpSwitch);
        if (!allHelpSwitches) {
            break;
        }
    }
    return names;
}

// The options named in the tags of the OPTIONS section of a man page.
Names manPageOptions(const std::string& page)
{
    const std::string text = fileText(page);
    const std::size_t start = text.find("\n.SH OPTION");
    EXPECT_NE(start, std::string::npos) << page;
    const std::size_t end = text.find("\n.SH ", start + 1);
    const std::string section = text.substr(start, end - start);
    Names names;
    const std::regex tag(R"(\n\.TP[^\n]*\n([^\n]*))");
    const std::regex option(R"((^|[ "])(--[a-z]+|--|-[A-Za-z?])(?=[ "=]|$))");
    for (std::sregex_iterator it(section.begin(), section.end(), tag), last; it != last; ++it) {
        std::string line = (*it)[1];
        line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        line = std::regex_replace(line, std::regex(R"(\\f[RPBI])"), " ");
        for (std::sregex_iterator found(line.begin(), line.end(), option); found != last; ++found) {
            names.insert((*found)[2]);
        }
    }
    return names;
}

// The words beginning with "-" of each word list that the completion offers.
std::vector<Names> completionOptionLists()
{
    const std::string text = fileText("completion/meridox");
    std::vector<Names> lists;
    const std::regex wordList(R"(compgen -W '([^']*)')");
    const std::regex word(R"(-[^\s]*)");
    for (std::sregex_iterator it(text.begin(), text.end(), wordList), last; it != last; ++it) {
        const std::string words = (*it)[1];
        Names names;
        for (std::sregex_iterator found(words.begin(), words.end(), word); found != last; ++found) {
            names.insert(found->str());
        }
        if (!names.empty()) {
            lists.push_back(names);
        }
    }
    return lists;
}

TEST(OptionTable, ManPagesNameExactlyTheOptions)
{
    for (const char* page : {"man/meridox.1", "man/de/meridox.1"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(manPageOptions(page), tableNames(false, true));
    }
}

// The completion offers the lone help switch as -h alone ("?" is a pattern
// to the shell) and only as the first word, "--" only after it; every other
// option wherever options are offered.
TEST(OptionTable, CompletionOffersExactlyTheOptions)
{
    const Names all = tableNames(true, false);
    Names everywhere = all;
    everywhere.erase("--");
    everywhere.erase(helpSwitches[0]);
    Names offered;
    const std::vector<Names> lists = completionOptionLists();
    ASSERT_FALSE(lists.empty());
    for (const Names& list : lists) {
        for (const std::string& name : everywhere) {
            EXPECT_EQ(list.count(name), 1U) << name;
        }
        offered.insert(list.begin(), list.end());
    }
    EXPECT_EQ(offered, all);
}

TEST(OptionTable, GetoptTablesFollowTheOptions)
{
    EXPECT_EQ(shortOptions(), "-:g:fq");
    const std::vector<option> table = longOptions();
    ASSERT_EQ(table.size(), optionTable.size() + 1);
    for (std::size_t k = 0; k < optionTable.size(); ++k) {
        EXPECT_STREQ(table[k].name, optionTable[k].name);
        EXPECT_EQ(table[k].has_arg,
                  optionTable[k].argument != nullptr ? required_argument : no_argument);
        EXPECT_EQ(table[k].val, optionTable[k].code);
    }
    EXPECT_EQ(table.back().name, nullptr);
}

}  // namespace
}  // namespace meridox
