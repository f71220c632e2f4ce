// What the operator sees while the program waits for a database that
// another workstation is writing (SqlLockWait, installed by the
// application): a box (StopWaitDialog) saying "数据库正被其他工作站使用，正在等待……" with the
// seconds waited and a button "取消" (also Esc, or closing the box) that
// stops the wait, after which the action fails and says that the database
// is busy. Like the wait box it appears only once the wait has lasted the
// delay, so that the short waits of everyday work show nothing, and the
// wait ends by itself after kLongestWait. While the box shows, the
// program's other windows take no input. GUI thread only.
#pragma once

#include "CWaitBox.h"
#include "StopWaitDialog.h"
#include "sql/SqlLockWait.h"

#include <memory>

class CLockWaitBox final : public SqlLockWait
{
public:
    static constexpr std::chrono::milliseconds kLongestWait{30000};

    explicit CLockWaitBox(std::chrono::milliseconds delay = CWaitBox::kDelay);
    ~CLockWaitBox() override;
    CLockWaitBox(const CLockWaitBox &) = delete;
    CLockWaitBox &operator=(const CLockWaitBox &) = delete;

    bool waiting(std::chrono::milliseconds waited) override;
    void over() override;

    // The box while it shows, else null (for tests).
    QDialog *Window() const { return m_box.get(); }

private:
    void Present();

    std::chrono::milliseconds m_delay;
    std::unique_ptr<StopWaitDialog> m_box;
};
