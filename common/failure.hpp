#pragma once

#include <stdexcept>
#include <string>

namespace meridox {

// The failure codes that the program's operations raise.
namespace failure {
inline constexpr int illegalArgument = 5;
inline constexpr int divisionByZero = 11;
inline constexpr int noRoomForTexts = 14;
inline constexpr int textTooLong = 15;
inline constexpr int badFileNumber = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int badFileMode = 54;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceFailure = 57;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEnd = 62;
inline constexpr int badFileName = 64;
inline constexpr int tooManyFiles = 67;
inline constexpr int writeProtected = 70;
inline constexpr int mediumDamaged = 72;
inline constexpr int accessDenied = 75;
inline constexpr int pathNotFound = 76;
}  // namespace failure

// Raised by a failing operation; the error trap decides what it means.
class Failure : public std::runtime_error {
public:
    explicit Failure(int code) : std::runtime_error("failure " + std::to_string(code)), code_(code)
    {
    }
    [[nodiscard]] int code() const noexcept { return code_; }

private:
    int code_;
};

}  // namespace meridox
