// The last lines of a benchmark program: each of our benchmarks beside its
// peer, the ratio of their times (ours over the peer's, so below 1 is
// faster) by wall-clock time and by CPU time. A benchmark and its peer are
// paired by their arguments: BM_Check/10000 with BM_CheckPeer/10000. A
// benchmark run in repetitions counts by the median of its repetitions.
#pragma once

#include <string>
#include <vector>

namespace PeerRatio {

struct Pair
{
    // The benchmarks' names without their arguments.
    std::string ours;
    std::string peer;
};

// Runs the registered benchmarks (after benchmark::Initialize) with the
// console's report, then prints a ratio line for every run of `ours` whose
// peer ran with the same arguments, in the order of the pairs.
void RunAndPrint(const std::vector<Pair> &pairs);

} // namespace PeerRatio
