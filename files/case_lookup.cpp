#include "files/case_lookup.hpp"

#include <cerrno>
#include <utility>

#include "files/directory_stream.hpp"
#include "text/cp437.hpp"
#include "text/text_operations.hpp"

namespace meridox {

namespace {

// The form in which names that differ only in case are one. An entry whose
// name has no exact code page 437 form would be one with names it is not: it
// has none (empty).
Text caseFreeForm(const std::string& entry)
{
    const Text entryText = utf8ToCp437(entry);
    if (cp437ToUtf8(entryText) != entry) {
        return {};
    }
    return upperCase(entryText);
}

// The directory part of a path as the case lookup names it: up to its last
// "/", empty for a bare name.
std::string lookupDirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

std::string statPathOf(const std::string& directory)
{
    return directory.empty() ? "." : directory;
}

}  // namespace

bool CaseLookup::unchanged(const ReadDirectory& read, const struct stat& now)
{
    return read.device == now.st_dev && read.inode == now.st_ino &&
           read.modified.tv_sec == now.st_mtim.tv_sec &&
           read.modified.tv_nsec == now.st_mtim.tv_nsec;
}

// An entry among those read: the first in byte order stands for its form.
void CaseLookup::addEntry(ReadDirectory& read, const std::string& entryName)
{
    const Text form = caseFreeForm(entryName);
    if (form.empty()) {
        return;
    }
    const auto [place, added] = read.firstOfForm.emplace(form, entryName);
    if (!added && entryName < place->second) {
        place->second = entryName;
    }
}

void CaseLookup::takeStamp(ReadDirectory& read, const struct stat& now)
{
    read.device = now.st_dev;
    read.inode = now.st_ino;
    read.modified = now.st_mtim;
}

// The directory as it is now, read again only when it has changed; nothing,
// with the errno in error, when it cannot be read.
const CaseLookup::ReadDirectory* CaseLookup::currentEntries(const std::string& directory,
                                                            int& error)
{
    const std::string path = statPathOf(directory);
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) {
        error = errno;
        return nullptr;
    }
    const auto known = directories_.find(directory);
    if (known != directories_.end() && unchanged(known->second, now)) {
        return &known->second;
    }
    DirectoryStream stream(path.c_str());
    if (!stream.isOpen()) {
        error = errno;
        return nullptr;
    }
    ++directoryReads_;
    ReadDirectory read;
    takeStamp(read, now);
    while (const dirent* entry = stream.next()) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            addEntry(read, entryName);
        }
    }
    ReadDirectory& kept = directories_[directory];
    kept = std::move(read);
    return &kept;
}

// The first entry in byte order that differs from part only in case, or
// empty; a directory that cannot be read gives its errno in listingError.
std::string CaseLookup::caseVariant(const std::string& directory, const std::string& part,
                                    int& listingError)
{
    int error = 0;
    const ReadDirectory* const read = currentEntries(directory, error);
    if (read == nullptr) {
        if (error != ENOENT && error != ENOTDIR && listingError == 0) {
            listingError = error;
        }
        return {};
    }
    const Text form = upperCase(utf8ToCp437(part));
    const auto found = read->firstOfForm.find(form);
    return found == read->firstOfForm.end() ? std::string{} : found->second;
}

std::string CaseLookup::resolve(const std::string& path, int* listingError)
{
    int unreadable = 0;
    std::string resolved;
    std::size_t start = 0;
    if (!path.empty() && path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        std::string chosen = part;
        bool lost = false;
        if (!part.empty() && part != "." && part != "..") {
            struct stat status {};
            if (::lstat((resolved + part).c_str(), &status) != 0) {
                chosen = errno == ENOENT ? caseVariant(resolved, part, unreadable) : std::string{};
                lost = chosen.empty();
            }
        }
        if (lost) {
            if (listingError != nullptr) {
                *listingError = unreadable;
            }
            return resolved + path.substr(start);
        }
        resolved += chosen;
        if (end < path.size()) {
            resolved += '/';
        }
        start = end + 1;
    }
    if (listingError != nullptr) {
        *listingError = 0;
    }
    return resolved;
}

// The directory read before keeps its entries, with path when it is listed,
// as long as nothing else changed it.
bool CaseLookup::changeOwnEntry(const std::string& path, bool listed,
                                const std::function<bool()>& change)
{
    const std::string directory = lookupDirectoryOf(path);
    struct stat before {};
    const bool stamped = ::stat(statPathOf(directory).c_str(), &before) == 0;
    if (!change()) {
        return false;
    }
    const auto known = directories_.find(directory);
    if (known == directories_.end()) {
        return true;
    }
    struct stat now {};
    if (!stamped || !unchanged(known->second, before) ||
        ::stat(statPathOf(directory).c_str(), &now) != 0) {
        directories_.erase(known);
    } else {
        if (listed) {
            addEntry(known->second, path.substr(directory.size()));
        }
        takeStamp(known->second, now);
    }
    return true;
}

}  // namespace meridox
