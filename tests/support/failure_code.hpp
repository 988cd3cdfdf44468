#pragma once

#include <functional>

#include "common/failure.hpp"

namespace meridox::testing {

// The failure code that an operation raises, 0 when it raises none.
inline int failureCodeOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const Failure& failure) {
        return failure.code();
    }
    return 0;
}

}  // namespace meridox::testing
