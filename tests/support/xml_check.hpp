#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace meridox::testing {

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

inline std::size_t occurrences(const std::string& text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace meridox::testing
