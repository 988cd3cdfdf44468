#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "app/run_state.hpp"
#include "console/console.hpp"
#include "files/target_file.hpp"
#include "text/text.hpp"

namespace meridox {

// Records wait in the target's queue for a few contacts and then go out one
// after another, each in a write of its own. Until they are written the
// console keeps everything shown after the first waiting record, so that a
// failed write takes back what the program shows only after that record.
class RecordQueue {
public:
    RecordQueue(Console& console, TargetFile& target, RunState& state);

    // record has just been shown.
    void add(std::string_view record);
    // Writes when enough wait, or when the console would flush.
    void writeIfDue();
    // On a failure the console goes back to just after the failed record,
    // where the failure is then handled as for any write.
    void write();

private:
    static constexpr std::size_t mostWaiting = 16;
    Console& console_;
    TargetFile& target_;
    RunState& state_;
    std::vector<Console::Mark> marks_;
};

}  // namespace meridox
