// What libFuzzer calls. The target is named by the environment, as the command line is libFuzzer's own.
//
// It also prints the memory that the process holds, in lines that begin "memory:" and that tools/fuzz/run reads: at the
// start, after the first minute, each minute after that, and at the end. A target that grows with every input would
// reach libFuzzer's limit in a run long enough, so what counts is its growth for each input after the first minute,
// by when the corpus and the sanitizer's quarantine have mostly filled.

#include <fmt/format.h>
#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz/targets.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSettlingTime = std::chrono::minutes(1);
constexpr auto kTimeBetweenReports = std::chrono::minutes(1);

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// What the program has allocated and not yet freed, without what the sanitizer keeps for itself.
double HeapMegabytes() {
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1 << 20);
}

class MemoryRecord {
public:
    MemoryRecord() { fmt::print(stderr, "memory: {:.1f} MB at the start\n", ResidentMegabytes()); }

    void CountInput() {
        ++inputs;
        if (Clock::now() < nextReport) return;
        nextReport += kTimeBetweenReports;
        if (settledInputs == 0) {
            settledInputs = inputs;
            settledMegabytes = ResidentMegabytes();
            fmt::print(stderr, "memory: {:.1f} MB (heap {:.3f}) after the first minute, at input {}\n",
                       settledMegabytes, HeapMegabytes(), inputs);
        } else {
            Report("at input");
        }
    }

    void ReportEnd() {
        if (settledInputs > 0 && inputs > settledInputs) Report("at the end, input");
    }

private:
    void Report(const char* when) const {
        const double megabytes = ResidentMegabytes(), growth = megabytes - settledMegabytes;
        const double kilobytesEach = growth * 1024 / static_cast<double>(inputs - settledInputs);
        fmt::print(stderr,
                   "memory: {:.1f} MB (heap {:.3f}) {} {}; {:.1f} MB, {:.4f} KB an input since the first minute\n",
                   megabytes, HeapMegabytes(), when, inputs, growth, kilobytesEach);
    }

    std::int64_t inputs = 0, settledInputs = 0;
    double settledMegabytes = 0;
    Clock::time_point nextReport = Clock::now() + kSettlingTime;
};

// Never destroyed: libFuzzer's own statics may be gone before it at exit.
MemoryRecord* const memory = new MemoryRecord;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit([] { memory->ReportEnd(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t count) {
    const char* name = std::getenv("QUORVEL_FUZZ_TARGET");
    // Never destroyed: at exit, the statics that an application needs would be gone before it.
    static fuzz::Target* const target = fuzz::MakeTarget(name ? name : "").release();
    target->Feed({reinterpret_cast<const char*>(bytes), count});
    memory->CountInput();
    return 0;
}
