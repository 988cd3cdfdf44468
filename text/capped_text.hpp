#pragma once

#include <algorithm>
#include <cstddef>

#include "text/text.hpp"

namespace meridox {

// A text read across refills of a buffer, kept up to maxTextLength: what is
// longer is still read to its end, so that the next read starts behind it,
// and only tells that it was too long.
struct CappedText {
    Text text;
    bool tooLong = false;

    void clear() noexcept
    {
        text.clear();
        tooLong = false;
    }
    void add(char c)
    {
        if (text.size() < maxTextLength) {
            text += c;
        } else {
            tooLong = true;
        }
    }
    void add(const char* bytes, std::size_t count) { text.append(bytes, roomFor(count)); }
    void addBlanks(std::size_t count) { text.append(roomFor(count), ' '); }

private:
    // How many of count more bytes the text still takes.
    std::size_t roomFor(std::size_t count) noexcept
    {
        const std::size_t room = maxTextLength - std::min(text.size(), maxTextLength);
        if (count > room) {
            tooLong = true;
        }
        return std::min(count, room);
    }
};

}  // namespace meridox
