// How the C library's heap treats the memory the program frees. Opening a
// large report makes and drops tens of megabytes at a time (the rows read
// from the engine, the values gathered from them, the image itself); by
// default the heap hands big blocks back to the system as soon as they are
// freed, and each page of the next block faults in afresh, which cost
// opening a 5,000 x 50 report about a third of its time. install() keeps
// freed memory in the heap for the next use instead. It runs at start-up,
// before the first large allocation; the benchmarks that measure what
// the program does install it too.
#pragma once

class ProgramMemory
{
public:
    static void install();
};
