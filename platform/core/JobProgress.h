// How a long job (a backup, a carry-over, a calculation, an exchange file)
// tells the operator how far it is and learns that the operator wants it
// stopped. The job calls start() once with the number of steps it will
// take, setText() whenever it turns to something new and step() after
// each step; a false answer from step() asks it to stop, leaving stored
// data as it was.
//
// The wait box and the progress controls of dialogs implement it; a job
// that is given none reports to none(), which shows nothing and never
// cancels. Called on the thread that runs the job; implementations that
// draw are called from the GUI thread only.
#pragma once

#include <QString>

class JobProgress
{
public:
    virtual ~JobProgress() = default;

    // The job will take this many steps; 0 when it cannot tell.
    virtual void start(int steps) = 0;
    // What the job is doing now.
    virtual void setText(const QString &text) = 0;
    // One step is done; false when the operator asked to stop.
    virtual bool step() = 0;

    // The progress that shows nothing and never asks to stop.
    static JobProgress &none();
};
