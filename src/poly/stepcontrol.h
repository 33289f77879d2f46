#pragma once

// What a long computation polls between its steps: whether its caller wants it to stop, and where to say
// how far it got. A window runs such work on a worker thread and sets the flag from its own thread.

#include <atomic>
#include <functional>

namespace tireon {

class StepControl
{
public:
    // Reports fractions from 0 to 1, in order; called on the computing thread.
    using Progress = std::function<void(double)>;

    StepControl() = default;
    explicit StepControl(const std::atomic<bool> *cancel, Progress progress = Progress())
        : cancel_(cancel), progress_(std::move(progress))
    {
    }

    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }
    void report(double fraction) const
    {
        if (progress_)
            progress_(from_ + width_ * fraction);
    }
    // The same flag, reporting nowhere.
    StepControl withoutProgress() const { return StepControl(cancel_); }
    // The same flag, with `fraction` 0 to 1 of the part mapped onto [from, from + width) of this one's.
    StepControl part(double from, double width) const
    {
        StepControl c(*this);
        c.from_ = from_ + width_ * from;
        c.width_ = width_ * width;
        return c;
    }

private:
    const std::atomic<bool> *cancel_ = nullptr;
    Progress progress_;
    double from_ = 0.0;
    double width_ = 1.0;
};

} // namespace tireon
