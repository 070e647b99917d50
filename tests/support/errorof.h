#pragma once

#include "platform/core/exception.h"

#include <QString>

#include <functional>

namespace testsupport {

// The message of the refusal `step` raised; empty when it went through.
inline QString ErrorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const core::Exception &e) {
        return e.message();
    }
    return QString();
}

} // namespace testsupport
