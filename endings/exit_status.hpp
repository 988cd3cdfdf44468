#pragma once

namespace meridox {

// Exit statuses of the program.
namespace exitStatus {
inline constexpr int normal = 0;
inline constexpr int fileMessage = 1;       // a file could not be found, opened or named
inline constexpr int writeFailure = 2;      // the target file could not be written
inline constexpr int keyboardClosed = 3;    // the keyboard input ended first
inline constexpr int sourceIncomplete = 4;  // the source was not read to its end
inline constexpr int noHeader = 5;          // the source held no header item
inline constexpr int outputFailed = 6;      // the screen output was not written whole
inline constexpr int usageError = 64;       // the command line was refused
inline constexpr int internalError = 70;

// A stop by signal n, as a shell reports a process that the signal ended.
[[nodiscard]] constexpr int bySignal(int signalNumber)
{
    return 128 + signalNumber;
}
}  // namespace exitStatus

}  // namespace meridox
