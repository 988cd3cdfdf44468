/*
 * Pins the wording for errno values: errorReason has German phrases for common codes and otherwise
 * gives the text of strerror, while writeFailureReason knows a full disk or quota and calls other
 * codes a write error.
 */
#include "files/error_reason.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace meridox {
namespace {

TEST(ErrorReason, GermanForTheCommonCasesTheSystemsTextOtherwise)
{
    // The phrases are code page 437 text, so \x81 stands for ü and \x84 for ä.
    const std::pair<int, Text> cases[] = {
        {ENOENT, "nicht gefunden"},
        {EACCES, "keine Berechtigung"},
        {EPERM, "keine Berechtigung"},
        {EISDIR, "ist ein Verzeichnis"},
        {EROFS, "schreibgesch\x81tztes Dateisystem"},
        {ENOSPC, "kein Platz mehr auf dem Datentr\x84ger"},
        {EWOULDBLOCK, "von einem anderen Lauf gesperrt"},
        {EXDEV, std::strerror(EXDEV)},
        {0, std::strerror(0)},
    };
    for (const auto& [error, reason] : cases) {
        EXPECT_EQ(errorReason(error), reason) << error;
    }
}

// A full quota is as full as a full disk to the user who wrote.
TEST(ErrorReason, AShortWriteIsNoSpaceOrAWriteError)
{
    // A write can fall short without setting errno, so 0 needs a phrase too, not strerror's text
    // for success.
    const std::pair<int, Text> cases[] = {
        {ENOSPC, "kein Platz mehr auf dem Datentr\x84ger"},
        {EDQUOT, "kein Platz mehr auf dem Datentr\x84ger"},
        {EIO, "Schreibfehler"},
        {EPIPE, "Schreibfehler"},
        {0, "Schreibfehler"},
    };
    for (const auto& [error, reason] : cases) {
        EXPECT_EQ(writeFailureReason(error), reason) << error;
    }
}

}  // namespace
}  // namespace meridox
