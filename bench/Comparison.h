#pragma once

#include <functional>
#include <string>

/// Speed is stated as ratios: a case against its baseline, on one machine and in one run.
///
///     const bench::Comparison load{"atf/load", "Load, against inline ATFX", 1.5, LoadAtf, LoadAtfx};
namespace bench {

/// Runs what it is handed and takes its time and the growth of the peak memory.
using Measure = std::function<void(const std::function<void()>&)>;

/// Prepares, then calls `measure` once. Every run has a process of its own, so none inherits a warm heap.
using Case = std::function<void(const Measure& measure)>;

enum class Quantity { Time, PeakMemory };

/// How many rounds a row of times has. Each round runs both cases, in turns of order, and gives one ratio; the row's
/// ratio is the median of those, so that one round that other programs slowed down moves no verdict.
constexpr int kRuns = 3;

/// Defining one, at namespace scope, adds its row to the table. With `leastBaseline`, in seconds, a round runs each
/// case as often as it takes the baseline to last that long, every time in a process of its own, and the table gives
/// the sum: a short row would otherwise measure the machine.
struct Comparison {
    Comparison(std::string name, std::string title, double limit, Case measured, Case baseline,
               Quantity quantity = Quantity::Time, int runs = kRuns, double leastBaseline = 0);
};

/// Four times the work may take five times as long. The baseline of a round lasts at least `kLeastScalingBaseline`.
constexpr double kLeastScalingBaseline = 0.3;
struct Scaling : Comparison {
    Scaling(std::string name, const std::string& title, int size, const std::function<void(const Measure&, int)>& run,
            int runs = kRuns);
};

/// The path of a file in a folder that lasts for the whole run.
std::u16string WorkFile(std::string_view name);

/// The same, after `make(path)` has run unless the file exists. It runs in yet another process.
std::u16string InputFile(std::string_view name, const std::function<void(const std::u16string&)>& make);

} // namespace bench
