// The program's connections that hold a write transaction open, and the
// boxes that wait for them to end.
//
// While a transaction is open its locks keep other workstations' writes
// waiting (on SQLite the whole year file): no box may keep them held while
// the operator reads it. So, on the application's thread, a box that only
// tells something (an OK button alone) is kept back while any transaction
// is open and shown once the last one has ended, the boxes kept in the
// order they came; a refusal or a failure of a writer is thus shown after
// its rollback, whoever wrote it. A question cannot wait for its answer:
// it is asked before the transaction begins, or after it ends. The watch
// installed (the tests install one that fails the test) hears of every
// box that opens while a transaction is open, but of a question asked so
// on purpose (AskedUnderLock).
//
// The connections count themselves (CDatabase) from the moment their
// transaction begins until it has ended; connections on any thread count.
#pragma once

#include "MessageBox.h"

class WriteTransactions
{
public:
    static void opened();
    // Shows the boxes kept back once none is open any more (on the
    // application's thread).
    static void closed();
    static bool anyOpen();

    class Watch
    {
    public:
        virtual ~Watch() = default;
        // A box opens while a write transaction is open.
        virtual void boxUnderLock(const MessageRequest &request) = 0;
    };
    // Null: none. Gives the one installed before.
    static Watch *installWatch(Watch *watch);

    // While one lives, the questions asked are asked under the lock on
    // purpose: SQL maintenance asks whether to keep what its batch did while
    // the batch's transaction holds what it wrote. Nothing else.
    class AskedUnderLock
    {
    public:
        AskedUnderLock();
        ~AskedUnderLock();
        AskedUnderLock(const AskedUnderLock &) = delete;
        AskedUnderLock &operator=(const AskedUnderLock &) = delete;
    };

private:
    friend class MessageBoxService;
    // Whether `request`, on its way to `service`, is kept back for later;
    // tells the watch of a box that opens under the lock.
    static bool keepBack(const MessageRequest &request);
};
