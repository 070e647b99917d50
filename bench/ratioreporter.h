#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>

// Shows the usual table and keeps each run's real time in seconds, so a
// program can print the ratios of its runs after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime() * factor(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    static double factor(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        default: return 1.0;
        }
    }
    // The time of the first run whose name starts with `prefix`; 0 when none.
    double get(const std::string &prefix) const
    {
        for (const auto &[name, t] : times)
            if (name.rfind(prefix, 0) == 0)
                return t;
        return 0;
    }
    std::map<std::string, double> times;
};
