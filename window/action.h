#pragma once

#include "failures.h"

#include <exception>

class QWidget;

namespace classroom {

// Reports a failed action: one line "<action>: <cause>" on standard error,
// as it always was, and the teacher's words in a notice beside `pressed`.
void report_failure(const char* action, QWidget* pressed, const std::exception& failure);

// An exception must not leave a slot: each action ends at its failing step,
// the failure is reported, and the window goes on.
template <typename Steps>
void run_action(const char* name, QWidget* pressed, Steps steps)
{
    try {
        steps();
    } catch (const std::exception& e) {
        report_failure(name, pressed, e);
    } catch (...) {
        report_failure(name, pressed, UnknownFailure());
    }
}

} // namespace classroom
