#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "text/text.hpp"

namespace meridox {

// Finds the entry of a directory that differs from a name only in case. It
// keeps each directory it has read and reads it again only once it has
// changed (changes that its user makes are taken in as they come), so
// that many names in one directory cost one reading: a batch owns one for
// all its logs. A lookup made for one name reads afresh.
class CaseLookup {
public:
    CaseLookup() = default;
    CaseLookup(const CaseLookup&) = delete;
    CaseLookup& operator=(const CaseLookup&) = delete;

    // The path with each part that does not exist replaced by the entry of
    // its directory that differs from it only in case (the first in byte
    // order when several do). From the first part without such an entry on,
    // the path stays as given; listingError then gets the errno of a
    // directory that could not be read for the lookup (0 when there was none).
    [[nodiscard]] std::string resolve(const std::string& path, int* listingError = nullptr);
    // Makes change, one change of its user's own in the directory of path (a
    // file created, renamed into place or removed), so that the directory
    // need not be read again for it unless something else changed it too;
    // listed: resolve is to find path afterwards. False when change failed.
    bool changeOwnEntry(const std::string& path, bool listed, const std::function<bool()>& change);
    // How many times a directory has been read.
    [[nodiscard]] std::size_t directoryReads() const noexcept { return directoryReads_; }

private:
    // A directory as it was read: which one, as it was then, and its first
    // entry in byte order for each case-free form.
    struct ReadDirectory {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        std::map<Text, std::string> firstOfForm;
    };
    [[nodiscard]] const ReadDirectory* currentEntries(const std::string& directory, int& error);
    [[nodiscard]] std::string caseVariant(const std::string& directory, const std::string& part,
                                          int& listingError);
    static void addEntry(ReadDirectory& read, const std::string& entryName);
    static void takeStamp(ReadDirectory& read, const struct stat& now);
    [[nodiscard]] static bool unchanged(const ReadDirectory& read, const struct stat& now);

    // By the directory part of a path, up to its last "/" (empty for ".").
    std::map<std::string, ReadDirectory> directories_;
    std::size_t directoryReads_ = 0;
};

}  // namespace meridox
