#pragma once

#include <functional>

namespace tireon::criteria {

// Lets a caller follow a long run of a criterion step by step. The window does
// not use them: the file test judges in the worker thread, which reports its
// progress by the percent of the file read. Every member may be empty; a null
// pointer to the hooks costs nothing in the counting and drawing loops.
struct ProgressHooks
{
    // Before the counting (criterion 1) or the drawing (criterion 2) starts.
    std::function<void()> started;
    // Once per progress step, with the bar values 1, 2, 3, ...
    std::function<void(int barValue)> advanced;
    // After the count (criterion 1) or after the points that need no
    // wrap-round (criterion 2); the wrapped points follow without steps.
    std::function<void()> finished;
};

} // namespace tireon::criteria
