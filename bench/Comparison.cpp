/*
 * Runs the registered rows and prints their ratios as a table. The constructor of a Comparison
 * only hands a lambda to Google Benchmark; once main starts the benchmarks, each iteration is a
 * round that runs both cases, every run in a forked child that leaves its Sample in shared memory.
 * The medians travel to RatioTable as counters. A failed run counts as infinity, so it cannot pass
 * for a fast one.
 */
#include "Comparison.h"

#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Temporary.h"
#include "platform/Utf8.h"
#include "qkt/Format.h"
#include "qkt/osdep/Directories.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

constexpr double kFailed = std::numeric_limits<double>::infinity();

struct Sample {
    double seconds = kFailed;
    double megabytes = kFailed;
};

// The path is chosen once and kept. main asks for it before anything forks, so all children
// inherit the same folder.
const std::u16string& WorkFolder()
{
    static const std::u16string folder = ov::platform::UnusedPath(ov::platform::TemporaryFolder() + u"tvpAtf-bench");
    return folder;
}

/// The parsers' traces to standard output are dropped there.
bool RunInChild(const std::function<void()>& action)
{
    // Text still buffered at the fork would be in both processes and could be written twice.
    ov::platform::FlushStandardOutput();
    if (fork() == 0) {
        if (std::freopen("/dev/null", "w", stdout))
            action();
        // Skips static destructors and the rest of main, which belong to the parent; otherwise the
        // child would go on to delete the work folder.
        _exit(0);
    }
    int status = 0;
    // If fork fails there is no child, wait returns -1 and the result is false. A child that a
    // signal or an uncaught exception ended has a status other than 0. Each process has one child
    // at a time, so wait cannot pick up a wrong one.
    return wait(&status) > 0 && status == 0;
}

// Reads a line such as "VmHWM:   204800 kB": stod skips the blanks and stops at the unit, and
// 204800 / 1024 gives 200 MB.
double StatusMegabytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stod(line.substr(field.size())) / 1024;
    return kFailed;
}

Sample Take(const std::function<void()>& action)
{
    // The temporary stream closes at the end of this statement, so the reset takes effect before
    // VmRSS is read. The peak then starts from the memory in use now, and the difference below is
    // the growth caused by `action` alone.
    std::ofstream("/proc/self/clear_refs") << "5"; // Resets the peak.
    const double before = StatusMegabytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    action();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), StatusMegabytes("VmHWM:") - before};
}

double Run(const Case& run, Quantity quantity)
{
    // The mapping is made once and shared across fork, so what the child stores is visible here
    // after it has ended. An ordinary variable would change only in the child's copy.
    static auto* const shared =
        static_cast<Sample*>(mmap(nullptr, sizeof(Sample), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    *shared = {};
    if (!RunInChild([&] { run([](const std::function<void()>& action) { *shared = Take(action); }); }))
        return kFailed;
    return quantity == Quantity::Time ? shared->seconds : shared->megabytes;
}

/// The sum of `times` runs.
double Run(const Case& run, int times)
{
    double sum = 0;
    for (int time = 0; time < times; ++time)
        sum += Run(run, Quantity::Time);
    return sum;
}

/// How often the baseline runs in a round to last `least` seconds, judged by the faster of two runs.
int TimesToLast(const Case& baseline, double least)
{
    constexpr int kMost = 1000;
    double once = least > 0 ? Run(baseline, Quantity::Time) : kFailed;
    // A baseline that seems too short runs once more, so that one slow start does not lead to too
    // few repetitions.
    if (once < least)
        once = std::min(once, Run(baseline, Quantity::Time));
    if (once >= least || once == kFailed)
        return 1;
    // With least = 0.3 and once = 0.08 this is ceil(3.75) = 4. The inner maximum avoids a division
    // by zero and holds the quotient near kMost; the outer minimum catches what rounds up past it.
    return std::min(kMost, static_cast<int>(std::ceil(least / std::max(once, least / kMost))));
}

// Needs at least one value, and takes a copy because nth_element reorders it. For an even count
// the lower middle is the largest value in front of `middle`: 4, 1, 3, 2 gives (3 + 2) / 2 = 2.5.
double Median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

class RatioTable final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override
    {
        Print("Comparison", "Measured", "Baseline", "Ratio", "Limit", "");
        Print(std::string(kTitleWidth, '-'), "---------:", "---------:", "-----:", "-----:", "");
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const double ratio = run.counters.at("ratio");
            const double limit = run.counters.at("limit");
            const char* amount = run.counters.contains("memory") ? "%.0f MB" : "%.3f s";
            // An infinite or undefined ratio counts as missed. The mark is printed behind the last
            // bar, outside the columns.
            const bool met = std::isfinite(ratio) && ratio <= limit;
            Print(run.report_label, ov::Format(amount, double{run.counters.at("measured")}),
                  ov::Format(amount, double{run.counters.at("baseline")}), ov::Format("%.2f", ratio),
                  ov::Format("%g", limit), met ? "" : " missed");
        }
    }

private:
    static constexpr int kTitleWidth = 88;

    template <class... Cells>
    static void Print(std::string_view title, const Cells&... cells)
    {
        ov::platform::WriteStandardOutput(
            ov::Format("| %-*s | %10s | %10s | %6s | %6s |%s\n", kTitleWidth, title, cells...).view());
    }
};

} // namespace

Comparison::Comparison(std::string name, std::string title, double limit, Case measured, Case baseline,
                       Quantity quantity, int runs, double leastBaseline)
{
    const auto compare = [=](benchmark::State& state) {
        // Settled once before the rounds and used for both cases, so their sums cover equally many
        // runs. Memory is never summed.
        const int times = quantity == Quantity::Time ? TimesToLast(baseline, leastBaseline) : 1;
        const auto take = [&](const Case& run) { return times == 1 ? Run(run, quantity) : Run(run, times); };
        std::vector<double> measuredRounds;
        std::vector<double> baselineRounds;
        std::vector<double> ratios;
        for ([[maybe_unused]] auto iteration : state) {
            // Neither case always runs on the heels of the other.
            const bool baselineFirst = ratios.size() % 2 == 0;
            const double first = take(baselineFirst ? baseline : measured);
            const double second = take(baselineFirst ? measured : baseline);
            const double measuredRound = baselineFirst ? second : first;
            const double baselineRound = baselineFirst ? first : second;
            measuredRounds.push_back(measuredRound);
            baselineRounds.push_back(baselineRound);
            // Dividing by an infinite baseline would give 0 and pass the limit. The row shows the
            // median of these ratios, which need not equal the quotient of the two medians beside
            // it.
            ratios.push_back(baselineRound == kFailed ? kFailed : measuredRound / baselineRound);
        }
        state.SetLabel(times == 1 ? title : ov::Format("%s, %d times", title, times).c_str());
        state.counters = {{"measured", Median(measuredRounds)},
                          {"baseline", Median(baselineRounds)},
                          {"ratio", Median(ratios)},
                          {"limit", limit}};
        if (quantity == Quantity::PeakMemory)
            state.counters["memory"] = 1;
    };
    // The iteration count is the number of rounds; without it the library would choose one itself.
    // A memory row has a single round, whatever `runs` says.
    benchmark::RegisterBenchmark(name.c_str(), compare)->Iterations(quantity == Quantity::Time ? runs : 1);
}

// Linear work gives a ratio near 4 and quadratic work one near 16, so the limit of 5 tells them
// apart.
Scaling::Scaling(std::string name, const std::string& title, int size,
                 const std::function<void(const Measure&, int)>& run, int runs)
    : Comparison(
          std::move(name), ov::Format("%s: %d against %d", title, 4 * size, size).c_str(), 5,
          [=](const Measure& measure) { run(measure, 4 * size); }, [=](const Measure& measure) { run(measure, size); },
          Quantity::Time, runs, kLeastScalingBaseline)
{}

std::u16string WorkFile(std::string_view name)
{
    return WorkFolder() + u'/' + ov::platform::FromUtf8(name);
}

std::u16string InputFile(std::string_view name, const std::function<void(const std::u16string&)>& make)
{
    std::u16string path = WorkFile(name);
    // An existing file is reused unread, so the name must spell out everything its content depends
    // on.
    if (!ov::platform::Exists(path) && !RunInChild([&] { make(path); }))
        throw std::runtime_error("cannot make " + std::string(name));
    return path;
}

} // namespace bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    // Must precede the benchmarks, whose children write into this folder. Unrecognized arguments
    // return earlier and leave nothing to delete.
    ov::platform::MakeDirectory(bench::WorkFolder());
    bench::RatioTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    ov::qkt::osdep::DeleteTree(bench::WorkFolder());
}
