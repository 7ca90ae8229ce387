#pragma once

#include <QString>

// What a long computation tells its progress window: the number of steps, a caption, and each
// step as it is done.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    virtual void SetMaximum(int steps) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void StepProgress() = 0;
};
