#pragma once

#include <functional>
#include <ostream>

#include "common/failure.hpp"

namespace meridox::testing {

// What a failure says of its cause, without the file.
struct RaisedFailure {
    bool raised = false;
    FailureKind kind = FailureKind::opening;
    int error = 0;

    friend bool operator==(const RaisedFailure&, const RaisedFailure&) = default;
    friend std::ostream& operator<<(std::ostream& out, const RaisedFailure& failure)
    {
        if (!failure.raised) {
            return out << "no failure";
        }
        return out << "kind " << static_cast<int>(failure.kind) << ", errno " << failure.error;
    }
};

inline RaisedFailure raised(FailureKind kind, int error = 0)
{
    return {true, kind, error};
}

// The failure that an operation raises, if any.
inline RaisedFailure failureOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const Failure& failure) {
        return {true, failure.kind(), failure.error()};
    }
    return {};
}

}  // namespace meridox::testing
