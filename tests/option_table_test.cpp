#include "cli/option_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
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

// The words of a text, split at blank space.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The options named in the tags of the OPTIONS section of a man page: the
// line after each .TP, with its font changes and quotes taken out.
Names manPageOptions(const std::string& page)
{
    const std::string text = fileText(page);
    const std::size_t start = text.find("\n.SH OPTION");
    EXPECT_NE(start, std::string::npos) << page;
    const std::size_t end = text.find("\n.SH ", start + 1);
    std::istringstream section(text.substr(start, end - start));
    Names names;
    std::string line;
    bool tag = false;
    while (std::getline(section, line)) {
        if (tag) {
            line = replaced(line, "\\-", "-");
            for (const char* mark : {"\\fR", "\\fP", "\\fB", "\\fI", "\"", ","}) {
                line = replaced(line, mark, " ");
            }
            for (std::string word : wordsOf(line)) {
                word = word.substr(0, word.find('='));
                const bool longOption = word.size() > 2 && word.compare(0, 2, "--") == 0;
                const bool shortOption = word.size() == 2 && word[0] == '-';
                if (longOption || shortOption) {
                    names.insert(word);
                }
            }
        }
        tag = line.compare(0, 3, ".TP") == 0;
    }
    return names;
}

// The words beginning with "-" of each word list that the completion offers.
std::vector<Names> completionOptionLists()
{
    const std::string text = fileText("completion/meridox");
    const std::string opening = "compgen -W '";
    std::vector<Names> lists;
    for (std::size_t at = text.find(opening); at != std::string::npos;
         at = text.find(opening, at + 1)) {
        const std::size_t first = at + opening.size();
        Names names;
        for (const std::string& word :
             wordsOf(text.substr(first, text.find('\'', first) - first))) {
            if (word[0] == '-') {
                names.insert(word);
            }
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

// Every option stands whole in --help, its value's name included, and no
// line runs past the screen's 80 columns.
TEST(OptionTable, HelpLinesShowEachOptionWhole)
{
    std::string help;
    for (const Text& line : optionHelpLines()) {
        EXPECT_LE(line.size(), 79U) << line;
        help += line + "\n";
    }
    for (const OptionEntry& entry : optionTable) {
        std::string form = std::string("--") + entry.name;
        if (entry.argument != nullptr) {
            form += std::string("=") + entry.argument;
        }
        EXPECT_TRUE(help.find(form + " ") != std::string::npos ||
                    help.find(form + "\n") != std::string::npos)
            << form;
    }
}

TEST(OptionTable, GetoptTablesFollowTheOptions)
{
    EXPECT_EQ(shortOptions(), "-:g:fqr");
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
