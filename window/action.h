#pragma once

#include "console.h"

#include <exception>
#include <string>

namespace classroom {

// An exception must not leave a slot: each action ends at its failing step
// with one line on standard error naming the action, and the window goes on.
template <typename Steps>
void run_action(const char* name, Steps steps)
{
    try {
        steps();
    } catch (const std::exception& e) {
        report(std::string(name) + ": " + e.what());
    }
}

} // namespace classroom
