#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "console/key_decoder.hpp"

namespace meridox {
namespace {

using Edit = LineEditor::Edit;

TEST(LineEditor, EachKeySaysWhatTheScreenHasToFollow)
{
    const Text left = keyWithoutCharacter(keyCode::left);
    const Text up = keyWithoutCharacter(keyCode::otherWithoutCharacter);
    const struct {
        Text key;
        Edit edit;
        Text line;
    } steps[] = {
        {"\b", Edit::none, ""},
        {left, Edit::none, ""},
        {"\x1b", Edit::none, ""},
        {"a", Edit::added, "a"},
        {up, Edit::added, Text("a\0", 2)},
        {left, Edit::removed, "a"},
        {"b", Edit::added, "ab"},
        {"\b", Edit::removed, "a"},
        {",", Edit::added, "a,"},
        {"\x1b", Edit::cleared, ""},
        {"z", Edit::added, "z"},
        {"\r", Edit::finished, "z"},
    };
    LineEditor editor;
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.key));
        EXPECT_EQ(editor.take(step.key), step.edit);
        EXPECT_EQ(editor.line(), step.line);
    }
}

TEST(LineEditor, MarksACharacterWithoutAFormUntilItIsTakenBack)
{
    const Text euro = keyWithoutCharacter(keyCode::characterWithoutForm);
    const Text left = keyWithoutCharacter(keyCode::left);
    const struct {
        Text key;
        Text line;
        bool withoutForm;
    } steps[] = {
        {"c", "c", false},
        {euro, Text("c\0", 2), true},
        {"d", Text("c\0d", 3), true},
        {"\b", Text("c\0", 2), true},
        {left, "c", false},
        {euro, Text("c\0", 2), true},
        {"\x1b", "", false},
        {euro, Text("\0", 1), true},
        {"\r", Text("\0", 1), true},
    };
    LineEditor editor;
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.key));
        (void)editor.take(step.key);
        EXPECT_EQ(editor.line(), step.line);
        EXPECT_EQ(editor.holdsCharacterWithoutForm(), step.withoutForm);
    }
}

TEST(LineEditor, AFullLineTakesNoMore)
{
    LineEditor editor;
    for (std::size_t k = 0; k < LineEditor::longestAnswer; ++k) {
        ASSERT_EQ(editor.take("a"), Edit::added);
    }
    EXPECT_EQ(editor.take("b"), Edit::none);
    EXPECT_EQ(editor.take("\b"), Edit::removed);
    EXPECT_EQ(editor.take("b"), Edit::added);
    EXPECT_EQ(editor.line(), Text(LineEditor::longestAnswer - 1, 'a') + "b");
}

}  // namespace
}  // namespace meridox
