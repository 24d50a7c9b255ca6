#pragma once

#include "data/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One line of the summary: our figure beside the same work done by the engine alone in the
// same run. Printed as "figure NAME ours=X baseline=Y ratio=R target=T met|missed", which
// scripts/bench gathers into its table.
struct Figure
{
    Figure(std::string name, double ours, double baseline, std::string unit)
        : name(std::move(name)), ours(ours), baseline(baseline), unit(std::move(unit)),
          ratio(baseline > 0 ? ours / baseline : 0)
    {
    }

    std::string name;
    double ours = 0;
    double baseline = 0;
    std::string unit; // of ours and baseline
    double ratio = 0;
    std::string target;
    bool met = false;

    void print() const
    {
        std::printf("figure %s ours=%.6g%s baseline=%.6g%s ratio=%.2f target=%s %s\n",
            name.c_str(), ours, unit.c_str(), baseline, unit.c_str(), ratio, target.c_str(),
            met ? "met" : "missed");
        std::fflush(stdout);
    }
};

// Keeps each benchmark's time per iteration and its counters, so that figures can be made
// from runs after they are reported.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    // Without colours: the output is read back for the figure lines.
    FigureReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const std::string &name = run.run_name.function_name;
            seconds[name] = run.real_accumulated_time / double(run.iterations);
            for (const auto &[counter, value] : run.counters)
                counters[name][counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    bool has(const std::string &run) const { return seconds.count(run) > 0; }

    double counter(const std::string &run, const std::string &name) const
    {
        const auto r = counters.find(run);
        if (r == counters.end())
            return 0;
        const auto c = r->second.find(name);
        return c == r->second.end() ? 0 : c->second;
    }

    // Time per iteration of `ours` over that of `baseline`, met at or below `target`.
    std::vector<Figure> timeRatio(
        const char *figure, const std::string &ours, const std::string &baseline, double target) const
    {
        if (!has(ours) || !has(baseline))
            return {};
        Figure f { figure, seconds.at(ours), seconds.at(baseline), "s" };
        f.target = number(target);
        f.met = f.ratio <= target;
        return { f };
    }

    static std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    std::map<std::string, double> seconds;
    std::map<std::string, std::map<std::string, double>> counters;
};

// The main of every benchmark program: registers our run under `ours` and the engine's alone
// under `baseline`, both on `shared` and alike in `settings`, runs them, then prints the
// figures made from the runs (none for a run filtered out or failed).
template <class Shared>
int runFigures(int argc, char **argv, const char *ours,
    void (*oursRun)(benchmark::State &, Shared &), const char *baseline,
    void (*baselineRun)(benchmark::State &, Shared &), Shared &shared,
    const std::function<void(benchmark::internal::Benchmark *)> &settings,
    const std::function<std::vector<Figure>(const FigureReporter &)> &figures)
{
    nameLocalTimeZone(); // as the program's start does
    benchmark::Initialize(&argc, argv);
    settings(benchmark::RegisterBenchmark(ours, oursRun, std::ref(shared)));
    settings(benchmark::RegisterBenchmark(baseline, baselineRun, std::ref(shared)));
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<Figure> made;
    if (reporter.has(ours) && reporter.has(baseline))
        made = figures(reporter);
    for (const Figure &f : made)
        f.print();
    return 0;
}

// The same with SQLite alone, under "sqlite", as the baseline.
template <class Shared>
int runFigures(int argc, char **argv, const char *ours,
    void (*oursRun)(benchmark::State &, Shared &), void (*sqliteRun)(benchmark::State &, Shared &),
    Shared &shared, const std::function<void(benchmark::internal::Benchmark *)> &settings,
    const std::function<std::vector<Figure>(const FigureReporter &)> &figures)
{
    return runFigures(argc, argv, ours, oursRun, "sqlite", sqliteRun, shared, settings, figures);
}
