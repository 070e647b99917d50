#pragma once

#include <exception>

namespace core {

// Runs `step` and keeps only the first failure in `failure`, so the cleanup
// after an error never hides the error that caused it.
template <typename Step>
void KeepFirstFailure(std::exception_ptr &failure, Step step)
{
    try {
        step();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
}

} // namespace core
