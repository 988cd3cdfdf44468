#include "app/record_queue.hpp"

#include "app/error_trap.hpp"
#include "common/failure.hpp"

namespace meridox {

RecordQueue::RecordQueue(Console& console, TargetFile& target, RunState& state)
    : console_(console), target_(target), state_(state)
{
    marks_.reserve(mostWaiting);
}

void RecordQueue::add(std::string_view record)
{
    target_.queueLine(record);
    const Console::Mark shown = console_.mark();
    if (marks_.empty()) {
        console_.keepFrom(shown);
    }
    marks_.push_back(shown);
}

void RecordQueue::writeIfDue()
{
    if (marks_.size() >= mostWaiting || (!marks_.empty() && console_.full())) {
        write();
    }
}

void RecordQueue::write()
{
    if (marks_.empty()) {
        return;
    }
    try {
        target_.writeQueued();
    } catch (const Failure& failure) {
        console_.takeBack(marks_[target_.failedLine()]);
        marks_.clear();
        console_.release();
        handleFailure(failure, FailureSite::writing, state_, console_);
        return;
    }
    marks_.clear();
    console_.release();
}

}  // namespace meridox
