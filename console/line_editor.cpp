#include "console/line_editor.hpp"

#include "console/key_decoder.hpp"

namespace meridox {

LineEditor::Edit LineEditor::take(const Text& key)
{
    if (key.size() == 2) {
        const auto second = static_cast<unsigned char>(key[1]);
        if (second == keyCode::left) {
            return removeLast();
        }
        const Edit edit = add('\0');
        if (edit == Edit::added && second == keyCode::characterWithoutForm) {
            withoutForm_.push_back(line_.size() - 1);
        }
        return edit;
    }
    const auto code = static_cast<unsigned char>(key[0]);
    if (code == keyCode::enter) {
        return Edit::finished;
    }
    if (code == keyCode::backspace) {
        return removeLast();
    }
    if (code == keyCode::escape) {
        if (line_.empty()) {
            return Edit::none;
        }
        line_.clear();
        withoutForm_.clear();
        return Edit::cleared;
    }
    return add(key[0]);
}

LineEditor::Edit LineEditor::add(char code)
{
    if (line_.size() >= longestAnswer) {
        return Edit::none;
    }
    line_ += code;
    return Edit::added;
}

LineEditor::Edit LineEditor::removeLast()
{
    if (line_.empty()) {
        return Edit::none;
    }
    line_.pop_back();
    if (!withoutForm_.empty() && withoutForm_.back() == line_.size()) {
        withoutForm_.pop_back();
    }
    return Edit::removed;
}

}  // namespace meridox
