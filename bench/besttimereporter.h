#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Keeps the time per iteration of each case in every round: a case
// registered as "<case>/<round>" (or with more after the first '/') is
// reported under "<case>", its best round in `best`.
class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            const std::string key = name.substr(0, slash);
            const double seconds = run.real_accumulated_time / double(run.iterations);
            auto [it, added] = best.emplace(key, seconds);
            if (!added)
                it->second = std::min(it->second, seconds);
            rounds[key][slash == std::string::npos ? std::string() : name.substr(slash + 1)] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median over the rounds of engine / baseline within one round: how
    // far apart the two are when a round's load falls on both.
    double medianRoundRatio(const std::string &engine, const std::string &baseline) const
    {
        const auto e = rounds.find(engine), b = rounds.find(baseline);
        if (e == rounds.end() || b == rounds.end())
            return 0;
        std::vector<double> ratios;
        for (const auto &[round, t] : e->second)
            if (const auto other = b->second.find(round); other != b->second.end() && other->second > 0)
                ratios.push_back(t / other->second);
        if (ratios.empty())
            return 0;
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        return n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    }
    std::map<std::string, double> best;
    std::map<std::string, std::map<std::string, double>> rounds;   // case -> round -> seconds per iteration
};
