/*
 * Turns the argument list into a CommandLine in two passes. A loop reads options and their values
 * and stops at the first error. The flags it collected are then checked against each other and
 * reduced to one Mode. Words that do not start with "--" become databaseArgs, except "-h". Help
 * and Version skip the later checks when no error occurred while reading.
 */
#include "main/CommandLine.h"

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine cl;
    bool newDatabase = false;
    bool headless = false;
    bool demo = false;
    bool report = false;
    bool reprice = false;
    // A day as the program writes it (31.12.2026) or as ISO (2026-12-31).
    const auto day = [&cl](const QString &text, QDate *out) {
        *out = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (!out->isValid())
            *out = QDate::fromString(text, Qt::ISODate);
        if (!out->isValid())
            cl.error = QStringLiteral("--reprice için geçerli bir tarih yazılmalıdır "
                                      "(GG.AA.YYYY): ")
                       + text;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // An option's value is the next argument unless there is none or it begins with "--". In
        // that case the error is set and out is left untouched, so "--to --format xlsx" fails at
        // --to. Taking a value moves i past it.
        auto value = [&](QString *out) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                cl.error = QStringLiteral("%1 seçeneğinden sonra bir değer yazılmalıdır.").arg(a);
                return;
            }
            *out = arguments[++i];
        };
        if (a == QLatin1String("--home"))
            value(&cl.home);
        else if (a == QLatin1String("--headless"))
            headless = true;
        else if (a == QLatin1String("--feed"))
            value(&cl.feed);
        else if (a == QLatin1String("--new-database"))
            newDatabase = true;
        else if (a == QLatin1String("--demo"))
            demo = true;
        else if (a == QLatin1String("--report")) {
            report = true;
            value(&cl.reportDefinition);
        } else if (a == QLatin1String("--reprice")) {
            reprice = true;
            QString from;
            QString to;
            // Each step runs only if the previous one succeeded, so the error names the first
            // problem; "--reprice FROM" with nothing after it fails on the missing second value.
            value(&from);
            if (cl.error.isEmpty())
                value(&to);
            if (cl.error.isEmpty())
                day(from, &cl.repriceFrom);
            if (cl.error.isEmpty())
                day(to, &cl.repriceTo);
        } else if (a == QLatin1String("--to"))
            value(&cl.reportOutput);
        else if (a == QLatin1String("--format"))
            value(&cl.reportFormat);
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            cl.mode = Mode::Help;
        else if (a == QLatin1String("--version"))
            cl.mode = Mode::Version;
        else if (a.startsWith(QLatin1String("--")))
            cl.error = QStringLiteral("Bilinmeyen seçenek: ") + a;
        else
            cl.databaseArgs << a;
        // Parsing stops at the first error, and later arguments are never examined.
        if (!cl.error.isEmpty())
            return cl;
    }
    if (cl.mode == Mode::Help || cl.mode == Mode::Version)
        return cl;
    // At most one of the five mode flags may be given; a pair such as --demo with --report is an
    // error.
    if (int(newDatabase) + int(headless) + int(demo) + int(report) + int(reprice) > 1) {
        cl.error = QStringLiteral("--headless, --new-database, --demo, --report ve --reprice "
                                  "birlikte kullanılamaz.");
        return cl;
    }
    if (!cl.feed.isEmpty() && !headless) {
        cl.error = QStringLiteral("--feed yalnızca --headless ile kullanılır.");
        return cl;
    }
    if (newDatabase) {
        cl.mode = Mode::NewDatabase;
        // Exactly one word (a file) or four words (database, server, user, password) are accepted.
        if (cl.databaseArgs.size() != 1 && cl.databaseArgs.size() != 4)
            cl.error = QStringLiteral("--new-database bir dosya adı (DOSYA.db) ya da VERİTABANI "
                                      "SUNUCU KULLANICI ŞİFRE ister.");
    } else if (headless) {
        cl.mode = Mode::Headless;
    } else if (demo) {
        cl.mode = Mode::Demo;
    } else if (report) {
        cl.mode = Mode::Report;
        if (cl.reportOutput.isEmpty())
            cl.error = QStringLiteral("--report için --to ÇIKTI yazılmalıdır.");
    } else if (reprice) {
        cl.mode = Mode::Reprice;
        // Equal dates are allowed and reprice a single day.
        if (cl.repriceTo < cl.repriceFrom)
            cl.error = QStringLiteral("--reprice: bitiş tarihi başlangıçtan önce olamaz.");
    }
    // Two or three database words are refused in every mode. --new-database reaches this check
    // only with one or four words, because any other count already set an error.
    if (cl.error.isEmpty() && cl.databaseArgs.size() > 1 && cl.databaseArgs.size() != 4)
        cl.error = QStringLiteral("Veritabanı için tek bir dosya adı ya da dört kelime "
                                  "(VERİTABANI SUNUCU KULLANICI ŞİFRE) yazılmalıdır: ")
                   + cl.databaseArgs.join(QLatin1Char(' '));
    return cl;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Kullanım:\n"
        "  santral [DOSYA.db | VERİTABANI SUNUCU[:PORT] KULLANICI ŞİFRE]\n"
        "      masaüstü programı (ŞİFRE '-' ise PGPASSWORD ya da ~/.pgpass kullanılır)\n"
        "  santral --headless [veritabanı]           pencere açmadan santral kaydı\n"
        "  santral --headless --feed YOL|- [veritabanı]\n"
        "      YOL dosyasının (ya da standart girişin) baytlarını santral hattı gibi işler\n"
        "  santral --new-database DOSYA.db | VERİTABANI SUNUCU KULLANICI ŞİFRE\n"
        "      boş bir veritabanı yaratır\n"
        "  santral --demo                            örnek verilerle deneme\n"
        "  santral --report TANIM --to ÇIKTI [--format txt|xlsx|xml|pdf] [veritabanı]\n"
        "  santral --reprice BAŞLANGIÇ BİTİŞ [veritabanı]\n"
        "      tarihler arasındaki çağrıları hedef tarifesinden yeniden fiyatlar\n"
        "  santral --home KLASÖR ...                 programın dosyalarının klasörü\n"
        "      (yoksa $SANTRAL_HOME, programın klasörü ya da ~/.local/share/santral)\n");
}
