// A sign of life from long work on a thread: the data layer pulses as it
// reads and writes rows and archive blocks, and a listener on the same
// thread (the wait box) can act once the work has lasted a while, although
// the work never returns to the event loop meanwhile.
//
// Each thread has its own listener, so that work on another thread never
// reaches a window. A pulse without a listener costs a test.
#pragma once

class WorkPulse
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void onPulse() = 0;
    };

    // Makes `listener` this thread's listener (null: none) and returns the
    // one before, for the caller to put back when it goes.
    static Listener *listen(Listener *listener);
    static void pulse();
};
