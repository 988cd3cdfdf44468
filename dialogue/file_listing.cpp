#include "dialogue/file_listing.hpp"

#include <string>

#include "console/console.hpp"
#include "files/directory_listing.hpp"

namespace meridox {

bool listFiles(Console& console, const Text& pattern, const std::vector<Text>& alsoMatching)
{
    console.newLine();
    const DirectoryListing listing = listDirectory(pattern, alsoMatching);
    if (listing.entries.empty()) {
        return false;
    }
    for (const Text& text : listing.entries) {
        const auto length = static_cast<int>(text.size());
        if (console.column() > 1 && console.column() + length - 1 >= console.width()) {
            console.newLine();
        }
        console.showText(text);
    }
    console.newLine();
    console.showText(Text(" ").append(std::to_string(listing.freeBytes)).append(" Bytes free"));
    console.newLine();
    return true;
}

}  // namespace meridox
