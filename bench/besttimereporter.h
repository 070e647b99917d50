#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Keeps the best time per iteration of each case over the rounds: a case
// registered as "<case>/<round>" (or with more after the first '/') is
// reported under "<case>".
class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const std::string name = run.benchmark_name();
            const std::string key = name.substr(0, name.find('/'));
            const double seconds = run.real_accumulated_time / double(run.iterations);
            auto [it, added] = best.emplace(key, seconds);
            if (!added)
                it->second = std::min(it->second, seconds);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> best;
};
