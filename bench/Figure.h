#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Keeps each benchmark's time per iteration, so that a figure line can set ours beside the
// same work done by SQLite alone in the same run.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / run.iterations;
        ConsoleReporter::ReportRuns(runs);
    }

    // "figure NAME ours=X baseline=Y ratio=R target=T met|missed"; nothing when either run
    // was filtered out or failed.
    void printFigure(const char *figure, const std::string &ours, const std::string &baseline,
        double target) const
    {
        const auto o = seconds.find(ours);
        const auto b = seconds.find(baseline);
        if (o == seconds.end() || b == seconds.end())
            return;
        const double ratio = o->second / b->second;
        std::printf("figure %s ours=%.6fs baseline=%.6fs ratio=%.2f target=%g %s\n", figure,
            o->second, b->second, ratio, target, ratio <= target ? "met" : "missed");
    }

    std::map<std::string, double> seconds;
};
