#include "files/directory_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "common/failure.hpp"
#include "files/case_lookup.hpp"
#include "files/directory_stream.hpp"
#include "text/cp437.hpp"

namespace meridox {

namespace {

constexpr std::size_t cellWidth = 18;
constexpr std::size_t baseWidth = 8;
constexpr std::size_t extensionWidth = 3;

struct Entry {
    std::string name;  // UTF-8, as the system stores it
    bool isDirectory = false;
};

// The matching runs in a UTF-8 character locale, so that "?" stands for one
// character and case folding also reaches umlauts.
class Utf8Matching {
public:
    Utf8Matching() : own_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr))
    {
        if (own_ != nullptr) {
            previous_ = ::uselocale(own_);
        }
    }
    ~Utf8Matching()
    {
        if (own_ != nullptr) {
            ::uselocale(previous_);
            ::freelocale(own_);
        }
    }
    Utf8Matching(const Utf8Matching&) = delete;
    Utf8Matching& operator=(const Utf8Matching&) = delete;

private:
    locale_t own_;
    locale_t previous_ = nullptr;
};

// As in DOS, "name.*" also takes the name without any extension ("*.*" takes all).
bool matches(const std::string& pattern, const std::string& name)
{
    constexpr int flags = FNM_CASEFOLD | FNM_NOESCAPE;
    if (::fnmatch(pattern.c_str(), name.c_str(), flags) == 0) {
        return true;
    }
    const std::size_t size = pattern.size();
    return size >= 2 && pattern.compare(size - 2, 2, ".*") == 0 &&
           ::fnmatch(pattern.substr(0, size - 2).c_str(), name.c_str(), flags) == 0;
}

bool entryIsDirectory(const DirectoryStream& stream, const dirent& entry)
{
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
        return entry.d_type == DT_DIR;
    }
    struct stat status {};
    return ::fstatat(stream.descriptor(), entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

Text padded(const Text& text, std::size_t width)
{
    return text.size() >= width ? text : text + Text(width - text.size(), ' ');
}

// Base name in 8 columns, point and extension in 4, then the kind in 6; a
// longer name is shown whole and takes as many 18-column cells as it needs.
Text entryText(const Entry& entry)
{
    const Text name = nameToCp437(entry.name);
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != Text::npos && dot > 0;
    const Text base = hasExtension ? name.substr(0, dot) : name;
    const Text extension = hasExtension ? name.substr(dot + 1) : Text{};
    const Text kind = entry.isDirectory ? "<DIR> " : "      ";

    if (base.size() <= baseWidth && extension.size() <= extensionWidth) {
        Text text = padded(base, baseWidth);
        if (hasExtension) {
            text += '.';
            text += padded(extension, extensionWidth);
        } else {
            text.append(extensionWidth + 1, ' ');
        }
        return text + kind;
    }
    const std::size_t cells = (name.size() + kind.size() + cellWidth - 1) / cellWidth;
    return padded(name, cells * cellWidth - kind.size()) + kind;
}

}  // namespace

DirectoryListing listDirectory(const Text& pattern, const std::vector<Text>& alsoMatching)
{
    Text typed = pattern;
    std::replace(typed.begin(), typed.end(), '\\', '/');
    const bool allFiles = typed.empty() || typed.back() == '/' || typed.back() == ':';
    const std::size_t slash = typed.rfind('/');
    Text directoryPart = ".";
    Text filePart = typed;
    if (slash != Text::npos) {
        directoryPart = slash == 0 ? Text("/") : typed.substr(0, slash);
        filePart = typed.substr(slash + 1);
    }
    std::vector<std::string> filePatterns = {allFiles ? std::string("*") : cp437ToUtf8(filePart)};
    for (const Text& also : alsoMatching) {
        filePatterns.push_back(cp437ToUtf8(also));
    }
    const std::string directory = CaseLookup().resolve(cp437ToUtf8(directoryPart));

    DirectoryStream stream(directory.c_str());
    if (!stream.isOpen()) {
        throw Failure(FailureKind::listing, directoryPart, errno);
    }
    std::vector<Entry> entries;
    struct statvfs space {};
    const bool spaceKnown = ::fstatvfs(stream.descriptor(), &space) == 0;
    const int spaceError = errno;
    {
        const Utf8Matching matching;
        while (const dirent* entry = stream.next()) {
            const std::string name = entry->d_name;
            const auto fits = [&name](const std::string& filePattern) {
                return matches(filePattern, name);
            };
            if (name[0] != '.' && std::any_of(filePatterns.begin(), filePatterns.end(), fits)) {
                entries.push_back({name, entryIsDirectory(stream, *entry)});
            }
        }
    }
    if (!spaceKnown) {
        throw Failure(FailureKind::listing, directoryPart, spaceError);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& left, const Entry& right) { return left.name < right.name; });

    DirectoryListing listing;
    for (const Entry& entry : entries) {
        listing.entries.push_back(entryText(entry));
    }
    listing.freeBytes = static_cast<unsigned long long>(space.f_bavail) * space.f_frsize;
    return listing;
}

}  // namespace meridox
