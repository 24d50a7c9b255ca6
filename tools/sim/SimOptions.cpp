/*
 * Turns the simulator's command line into `SimOptions`. `parse` walks the arguments in order, so a
 * later option overwrites an earlier one. `number` converts values and rejects negatives, and
 * `usage` is the help text shown on `--help` or after an error.
 */
#include "SimOptions.h"

namespace {

template <typename T>
bool number(const QString &text, T &out)
{
    bool ok = false;
    if constexpr (std::is_same_v<T, double>)
        out = text.toDouble(&ok);
    else if constexpr (std::is_same_v<T, quint32>)
        out = text.toUInt(&ok);
    else
        out = static_cast<T>(text.toLongLong(&ok));
    // Negative values are rejected. For example, "--count -5" converts successfully to -5 but
    // fails this test. For `quint32` a negative text already fails inside `toUInt`.
    return ok && out >= 0;
}

} // namespace

QString SimOptions::usage()
{
    return QStringLiteral(
        "usage: santral-sim [--rate N] [--count N] [--to DEVICE|tcp:HOST:PORT|-]\n"
        "                   [--line-end cr|lf|crlf] [--seed N] [--baud N] [--layout]\n"
        "  --rate N      lines per second, 0 as fast as possible (default 0)\n"
        "  --count N     lines to print, 0 until stopped (default 100)\n"
        "  --to TARGET   serial device or pseudo-terminal, COM1..COM4, a file,\n"
        "                tcp:HOST:PORT, or - for standard output (default -)\n"
        "  --line-end E  cr, lf or crlf (default cr)\n"
        "  --seed N      the same seed prints the same lines\n"
        "  --baud N      serial speed (default 38400)\n"
        "  --layout      print the column definitions to copy into \"SANTRAL ALANLAR\"\n"
        "  --pms PORT    play the hotel system on 127.0.0.1:PORT (0: any free port, printed)\n"
        "  --pms-script FILE  guest records (GI|, GO|, GC|) and \"bekle MS\" lines to send\n"
        "                once the link has started\n");
}

Result<SimOptions> SimOptions::parse(const QStringList &arguments)
{
    SimOptions o;
    auto fail = [](const QString &text) { return Result<SimOptions>::failure(text); };
    // The loop starts at 1 to skip the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"--layout") {
            o.layout = true;
            continue;
        }
        if (a == u"--help" || a == u"-h") {
            o.help = true;
            continue;
        }
        // Every option other than the two flags takes the next argument, so an unknown option at
        // the end of the line is reported here rather than as unknown.
        if (i + 1 >= arguments.size())
            return fail(QStringLiteral("%1 needs a value, or is unknown").arg(a));
        const QString v = arguments[++i];
        bool ok = true;
        if (a == u"--rate") {
            ok = number(v, o.rate);
        } else if (a == u"--count") {
            ok = number(v, o.count);
        } else if (a == u"--to") {
            o.to = v;
        } else if (a == u"--seed") {
            quint32 seed = 0;
            ok = number(v, seed);
            // `o.seed` is set even when conversion failed, but the failure return just below
            // discards `o`.
            o.seed = seed;
        } else if (a == u"--pms") {
            quint32 port = 0;
            // 0 is accepted and asks for any free port. Values of 65536 and above are refused
            // before the narrowing cast.
            ok = number(v, port) && port < 65536;
            o.pms = quint16(port);
        } else if (a == u"--pms-script") {
            o.pmsScript = v;
        } else if (a == u"--baud") {
            ok = number(v, o.baud) && o.baud > 0;
        } else if (a == u"--line-end") {
            if (v == u"cr")
                o.lineEnd = "\r";
            else if (v == u"lf")
                o.lineEnd = "\n";
            else if (v == u"crlf")
                o.lineEnd = "\r\n";
            else
                ok = false;
        } else {
            return fail(QStringLiteral("unknown option %1").arg(a));
        }
        if (!ok)
            return fail(QStringLiteral("%1: \"%2\" is not understood").arg(a, v));
    }
    return o;
}
