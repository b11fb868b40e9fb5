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

/// How often each case of a row of times runs, alternating with the other. The best run counts, as other programs can
/// only add time.
constexpr int kRuns = 3;

/// Defining one, at namespace scope, adds its row to the table.
struct Comparison {
    Comparison(std::string name, std::string title, double limit, Case measured, Case baseline,
               Quantity quantity = Quantity::Time, int runs = kRuns);
};

/// Four times the work may take five times as long.
struct Scaling : Comparison {
    Scaling(std::string name, const std::string& title, int size, const std::function<void(const Measure&, int)>& run,
            int runs = kRuns);
};

/// The path of a file in a folder that lasts for the whole run.
std::u16string WorkFile(std::string_view name);

/// The same, after `make(path)` has run unless the file exists. It runs in yet another process.
std::u16string InputFile(std::string_view name, const std::function<void(const std::u16string&)>& make);

} // namespace bench
