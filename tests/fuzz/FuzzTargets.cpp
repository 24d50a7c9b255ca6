/*
 * Turns raw fuzzer bytes into calls on the program's serial line pass, report template engine,
 * column filter parser, ini reader, report definition helpers and layout XML. Input hands out
 * bytes front to back, so each target takes its settings from the start of the input and often
 * uses the remainder as the text under test. ensureApplication makes one QCoreApplication the
 * first time it is needed, and every target reaches it before using Qt. linePass keeps one static
 * PassWorld, a temporary folder with a SQLite database, for the whole process and rewrites its
 * parameters for each input. Some targets trap or abort when a rule is broken, so the fuzzer
 * records a crash.
 */
#include "FuzzTargets.h"

#include "data/HomeFolder.h"
#include "data/IniFile.h"
#include "data/ParamStore.h"
#include "data/ScriptedUserInterface.h"
#include "data/TVarneloDB.h"
#include "data/Schema.h"
#include "forms/ColumnFilter.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/LinePass.h"
#include "pipeline/LiveDisplay.h"
#include "reports/LineListOutput.h"
#include "reports/ListReportRows.h"
#include "reports/ReportContext.h"
#include "reports/ReportDefinition.h"
#include "reports/TemplateEngine.h"
#include "reports/layout/AutomaticLayout.h"
#include "reports/layout/LayoutEngine.h"
#include "reports/layout/LayoutXml.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace Fuzz {

namespace {

// Reads the input front to back; past its end every read gives zero or nothing.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    // Past the end this gives 0 and does not advance.
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    QByteArray bytes(size_t n)
    {
        // m_at never passes m_size, so the subtraction cannot wrap; asking for more than remains
        // gives what remains, e.g. 24 asked with 10 left gives 10.
        n = std::min(n, m_size - m_at);
        QByteArray out(reinterpret_cast<const char *>(m_data + m_at), qsizetype(n));
        m_at += n;
        return out;
    }
    QByteArray rest() { return bytes(m_size - m_at); }
    // Every read advances at most to the end, so this turns true once the input is used up and
    // stays true.
    bool atEnd() const { return m_at >= m_size; }
    // A short text: its length in the first byte.
    QString text(size_t longest = 24) { return QString::fromLatin1(bytes(byte() % (longest + 1))); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

void ensureApplication()
{
    // Static because QCoreApplication keeps argc and argv and needs them valid for its whole life.
    static int argc = 1;
    static char name[] = "santral-fuzz";
    static char *argv[] = {name, nullptr};
    // Never deleted, so later calls find the instance and do nothing.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// One SQLite database for the whole run: the parameters the pass reads live there.
struct PassWorld
{
    // Built once, on the first linePass call.
    PassWorld()
    {
        ensureApplication();
        ConnectionSettings file;
        file.engine = Dialect::Engine::Sqlite;
        file.filePath = dir.path() + "/fuzz.db";
        file.newFile = true;
        db.BuildConnectionString(file);
        QFile(dir.path() + "/fuzz.db").open(QIODevice::WriteOnly);
        if (db.open()) {
            QSqlDatabase sql = db.database();
            // Parameters are written for every input; the disk need not see them.
            QSqlQuery(sql).exec(QStringLiteral("PRAGMA synchronous=OFF"));
            QSqlQuery(sql).exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
            Schema::create(sql, db.dialect());
        }
    }
    // Declared before home and db so it exists when their initializers read its path.
    QTemporaryDir dir;
    HomeFolder home{dir.path()};
    TVarneloDB db{QStringLiteral("fuzz")};
};

} // namespace

void linePass(const uint8_t *data, size_t size)
{
    // Static, so the database and folder are shared by every input of the run.
    static PassWorld world;
    Input in(data, size);
    ScriptedUserInterface ui;
    ParamStore params(&world.db, &ui, &world.home);
    params.setCacheEnabled(true);
    // Seven choices, the last made from an input byte that is read before the index byte on the
    // next line; e.g. an index byte of 9 gives 9 % 7 = 2, "CRLF".
    const QString lineEnds[] = {"CR", "LF", "CRLF", "0", "38", "x", QString::number(in.byte())};
    params.WriteParam("Genel", "Satır Sonu", lineEnds[in.byte() % 7]);
    // Each flag takes the low bit of one byte.
    params.WriteParam("Okuma", "Riva Diva Çoklu Satır", in.byte() & 1 ? "1" : "0");
    params.WriteParam("Okuma", "Klassis G satiri uyarla", in.byte() & 1 ? "1" : "0");
    // in.text is read only when the low bit is 0, so how many bytes this uses depends on the
    // input.
    params.WriteParam("Santrallere Uyum", "Marka", in.byte() & 1 ? "TELESIS" : in.text(8));
    params.WriteParam("Genel", "WakeUp", in.text(3));
    params.WriteParam("Okuma", "Gördüğün Satırı İptal Et !", in.text(6));
    params.WriteParam("Sistem", "Telefonla Komut Sistemini Kullan", in.byte() & 1 ? "1" : "0");
    // Each of the six fields gets a start and end column of a byte minus 20, from -20 to 235, so
    // negative and reversed ranges are written.
    for (const char *field : {"ICHAT", "ARANANNO", "ARANAN", "SURE", "KONTUR", "NOTE"}) {
        params.WriteParam("SANTRAL ALANLAR", QString::fromLatin1(field) + " Bas Kolon No",
                          QString::number(int(in.byte()) - 20));
        params.WriteParam("SANTRAL ALANLAR", QString::fromLatin1(field) + " Bitis Kolon No",
                          QString::number(int(in.byte()) - 20));
    }

    LiveDisplay display;
    FieldExtractor fields(&params, &display);
    LinePass pass(&params, &ui, &display);
    pass.loadStartupValues();
    pass.loadLineEnd();
    // Does a line's work at once: every field cut at the columns given, the commands' look.
    struct CuttingKeeper : LineKeeper
    {
        FieldExtractor &fields;
        int seen = 0;
        explicit CuttingKeeper(FieldExtractor &f) : fields(f) {}
        // Columns are read again for every line, so they follow the parameters written above.
        Status keep(const QString &line, bool store, bool phoneCommand) override
        {
            const FieldColumns columns = fields.readColumns();
            if (store)
                seen += int(FieldExtractor::parse(line, columns).items.dialledNumber.size());
            if (phoneCommand)
                seen += int(fields.ExtractField(line, QStringLiteral("ARANAN")).size());
            // Fails when the count after the increment is a multiple of 7; because the lengths add
            // to seen too, this is not every seventh line. E.g. seen 6 becomes 7 and fails.
            return ++seen % 7 ? Status() : Status::failure("keep failed");
        }
        // Lines are dealt with in keep, so nothing is left to do here.
        void process() override {}
    } keeper(fields);
    pass.setKeeper(&keeper);
    while (!in.atEnd()) {
        // Product of two bytes, from 1 to 1 + 255 * 8 = 2041; e.g. 10 and 3 give 1 + 10 * 4 = 41.
        // Near the end, bytes gives fewer.
        const size_t chunk = 1 + in.byte() * (1 + in.byte() % 8);
        // One byte in five values calls with no data.
        if (in.byte() % 5 == 0)
            pass.ComPortRxFlag();
        else
            pass.ComPortRxFlag(in.bytes(chunk));
    }
    // Ends every run with a carriage return, whatever line end was chosen.
    pass.ComPortRxFlag(QByteArrayLiteral("\r"));
    if (display.count() > LinePass::kDisplayLines + 1)
        __builtin_trap(); // the display is trimmed after every pass
}

void templateEngine(const uint8_t *data, size_t size)
{
    ensureApplication();
    Input in(data, size);
    ScriptedUserInterface ui;
    ReportContext context;
    context.ui = &ui;
    // Fixed dates and the C locale keep a run's result dependent on the input alone.
    context.programDate = QDate(2024, 3, 15);
    context.now = [] { return QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)); };
    context.locale = QLocale::c();
    context.programDateLiteral = QStringLiteral("'2024-03-15'");
    // Four queued answers, each picked by a byte modulo 3.
    for (int i = 0; i < 4; ++i)
        ui.answers.enqueue(UserInterface::Answer(in.byte() % 3));

    QStringList fieldNames;
    // Zero to five fields, each named F<i> or a short text.
    const int fieldCount = in.byte() % 6;
    for (int i = 0; i < fieldCount; ++i)
        fieldNames << (in.byte() & 1 ? QStringLiteral("F%1").arg(i) : in.text(6));
    QList<QVariantList> records;
    // Zero to four records, each holding one value per field, its kind picked by a byte modulo 4.
    const int recordCount = in.byte() % 5;
    for (int r = 0; r < recordCount; ++r) {
        QVariantList record;
        for (int f = 0; f < fieldCount; ++f) {
            switch (in.byte() % 4) {
            case 0: record << in.text(12); break;
            // int8_t gives -128 to 127, so values run from -160 to 158.75.
            case 1: record << double(int8_t(in.byte())) * 1.25; break;
            // Month 1 to 12 and day 1 to 28, so the date is valid in every month.
            case 2: record << QDate(2024, 1 + in.byte() % 12, 1 + in.byte() % 28); break;
            default: record << QVariant(); break;
            }
        }
        records << record;
    }
    const QString name = in.byte() & 1 ? QStringLiteral("LISTE.TXT") : in.text(12);
    // Empty parts are kept, so n newlines give n + 1 lines, and an empty rest gives one empty
    // line.
    const QStringList layout =
        QString::fromLatin1(in.rest()).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    ListReportRows rows(fieldNames, records);
    // A second ListReportRows over the same data serves as the header source.
    ListReportRows header(fieldNames, records);
    struct NoOutputs : ReportOutputs
    {
        std::unique_ptr<ReportOutput> create(ReportDestination) override
        {
            // Every destination gets a LineListOutput.
            return std::make_unique<LineListOutput>();
        }
    } outputs;
    TemplateEngine engine(context, outputs);
    LineListOutput out;
    const ReportJob job{name, ReportDestination::Window, {}};
    engine.runLines(name, layout, &header, &rows, out, job);
}

void columnFilter(const uint8_t *data, size_t size)
{
    ensureApplication();
    // Invalid UTF-8 still yields a string, with replacement characters.
    const QString typed =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same text is parsed as each of the eleven column types.
    for (ColumnType type :
         {ColumnType::Identity, ColumnType::Integer, ColumnType::BigInt, ColumnType::Float,
          ColumnType::Text, ColumnType::Memo, ColumnType::Bool, ColumnType::Date,
          ColumnType::Time, ColumnType::DateTime, ColumnType::Blob}) {
        const Result<ColumnFilter> f = ColumnFilter::parse(typed, type);
        // A Between filter must carry exactly two values.
        if (f && f->op == ColumnFilter::Op::Between && f->values.size() != 2)
            __builtin_trap();
        if (f)
            (void)ColumnFilter::sqlOperator(f->op);
    }
}

void iniFile(const uint8_t *data, size_t size)
{
    ensureApplication();
    // Static and reused; the file is truncated for each input.
    static QTemporaryDir dir;
    const QString path = dir.path() + "/fuzz.ini";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    IniFile ini(path);
    // Input that does not load ends the run.
    if (!ini.load())
        return;
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            (void)ini.value(section, key);
    // Only the first 64 bytes at most, read as Latin-1, go through oneLineValue.
    ini.setValue(QStringLiteral("Liste"), QStringLiteral("anahtar"),
                 IniFile::oneLineValue(QString::fromLatin1(
                     reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 64)))));
    if (!ini.save())
        return;
    // What was written is read again. (It need not read back the same: a file holding a
    // section of an empty name or a line without "=" is not written back as it came.)
    IniFile again(path);
    // The load result is not checked, since a re-read need not match the original.
    again.load();
}

void reportDefinition(const uint8_t *data, size_t size)
{
    ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReportDefinition d = ReportDefinition::parse(QStringLiteral("FUZZ.RPR"), text);
    // Each helper below gets the same text and its result is dropped; only a crash or hang
    // matters.
    const QStringList lines = ReportDefinition::splitLines(text);
    (void)ReportDefinition::titleOf(lines);
    (void)ReportDefinition::fieldNamesOf(lines, true);
    (void)ReportDefinition::fieldNamesOf(lines, false);
    (void)ReportDefinition::isQuery(text);
    (void)ReportDefinition::prepareSql(text, QStringLiteral("'2024-03-15'"));
    (void)ReportDefinition::addConditions(text, QStringLiteral("A=1"));
    (void)d;
}

void reportLayout(const uint8_t *data, size_t size)
{
    ensureApplication();
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    const Result<ReportLayout> layout = LayoutXml::read(xml);
    // Unreadable layouts end the run.
    if (!layout)
        return;
    // Whatever reads must write back into something that reads again.
    if (!LayoutXml::read(LayoutXml::write(*layout)))
        abort();
    // One dataset named frDB with two columns and two rows is bound for the engine and the
    // automatic layout.
    LayoutData bound;
    bound.bind(QStringLiteral("frDB"), std::make_shared<LayoutDataset>(
        QStringList { QStringLiteral("ICHAT"), QStringLiteral("FIYAT") },
        QList<QVariantList> { { QStringLiteral("101"), 1.5 }, { QStringLiteral("102"), 2.5 } }));
    // find below returns the dataset bound just above.
    LayoutEngine engine(*layout, bound);
    (void)engine.prepare();
    (void)AutomaticLayout::build(*layout,
        AutomaticLayout::parse({ QStringLiteral("{[^ICHAT][$FIYAT]}") }, { QStringLiteral("ICHAT") }),
        *bound.find(QStringLiteral("frDB")), {});
}

} // namespace Fuzz
