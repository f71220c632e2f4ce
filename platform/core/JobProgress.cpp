/*
 * Supplies the silent progress as one shared static object, made on the first call of none().
 */
#include "JobProgress.h"

namespace {

class NoProgress final : public JobProgress
{
public:
    void start(int) override {}
    void setText(const QString &) override {}
    bool step() override { return true; }
};

} // namespace

JobProgress &JobProgress::none()
{
    static NoProgress progress;
    return progress;
}
