/*
 * Lays the bands of each layout page onto prepared pages. prepare runs one LayoutPass over every
 * layout page in turn, and the pass walks the master dataset record by record: it opens and closes
 * groups, prints master and detail bands, and starts a new page when a band would reach the page
 * footer. Text objects are filled by splitting their text into expressions and evaluating each one
 * against the pass's current records, sums and page number. The page count is written in only by
 * finish, after every page exists, by replacing a marker left in the texts.
 */
#include "reports/layout/LayoutEngine.h"

#include "reports/layout/LayoutExpression.h"
#include "reports/layout/LayoutFormat.h"

#include <QHash>

namespace {

// Stands for the page count until the last page is known.
const QString kTotalPages = QStringLiteral("\x01TotalPages\x01");

QList<const LayoutBand *> bandsOf(const LayoutPage &page, BandKind kind)
{
    QList<const LayoutBand *> out;
    for (const LayoutBand &b : page.bands)
        if (b.kind == kind)
            out << &b;
    return out;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// One run of the pass over a layout page: where the pen is, the current records and sums.
class LayoutPass
{
public:
    LayoutPass(const LayoutEngine &engine) : e(engine) { }

    QVariant evaluate(const QString &expr) const;
    QString fill(const LayoutObject &o) const;
    void run(const LayoutPage &page);
    PreparedReport finish();

    const LayoutEngine &e;
    PreparedReport out;
    const LayoutPage *page = nullptr;
    double y = 0; // below the last band, from the top of the printable area
    double bottom = 0; // where the page footer starts
    double pageTop = 0; // below the page's own headers
    bool onPage = false;
    int pageNumber = 0;
    bool inData = false; // column headings are repeated on a new page
    QString masterSet = QStringLiteral("frDB");
    int masterRecord = 0;
    // Counts printed master records from 1; LINE# shows it outside detail bands, and its parity
    // picks the shaded rows.
    int line = 0;
    QString detailSet;
    int detailRecord = 0;
    int detailLine = 0;
    bool inDetail = false;
    // Set only while group footers print, so SUM reads the group's sums instead of the running
    // totals.
    bool groupFooter = false;
    struct Sum
    {
        QString inner;
        QString band; // empty: the master data band
    };
    QList<Sum> sums;
    QHash<QString, double> groupSums; // by SUM's inner expression
    QHash<QString, double> totalSums;

private:
    void collectSums();
    void accumulate(const QString &bandName);
    void startPage();
    void endPage();
    void place(const LayoutBand &band, bool shaded = false);
    void print(const LayoutBand &band, bool shaded = false);
    void printAll(BandKind kind);
};

QVariant LayoutPass::evaluate(const QString &expr) const
{
    const QString x = expr.trimmed();
    // Special names are matched in any letter case on the trimmed text, before sums, field
    // references and variables.
    if (sameName(x, QStringLiteral("LINE#")))
        return inDetail ? detailLine : line;
    if (sameName(x, QStringLiteral("Page#")))
        return pageNumber;
    if (sameName(x, QStringLiteral("TotalPages#")))
        return kTotalPages;
    if (sameName(x, QStringLiteral("Date")))
        return e.m_now.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (sameName(x, QStringLiteral("Time")))
        return e.m_now.time().toString(QStringLiteral("HH:mm:ss"));
    QString inner, band;
    if (LayoutExpression::sum(x, &inner, &band))
        return (groupFooter ? groupSums : totalSums).value(inner, 0.0);
    QString set, field;
    if (LayoutExpression::fieldReference(x, &set, &field)) {
        const auto d = e.m_data.find(set);
        if (!d)
            return {};
        // A dataset that is neither the master nor the current detail is read at its first record.
        int record = 0;
        if (sameName(set, masterSet))
            record = masterRecord;
        else if (sameName(set, detailSet))
            record = detailRecord;
        const int index = d->indexOf(field);
        if (index < 0)
            return QString(QLatin1Char('[') + expr + QLatin1Char(']'));
        return d->value(record, index);
    }
    // A variable's name may begin with a blank (" 100B" of the older layouts).
    const QString variable = e.m_layout.hasVariable(expr) ? expr : x;
    if (e.m_layout.hasVariable(variable)) {
        QString v = e.m_layout.variable(variable);
        // A value in single quotes, such as 'Total', loses its quotes; any other value is returned
        // as written, not evaluated.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    // Not ours: shown as written, so a mistyped name is seen on the page.
    return QString(QLatin1Char('[') + expr + QLatin1Char(']'));
}

QString LayoutPass::fill(const LayoutObject &o) const
{
    QString text;
    for (const LayoutExpression::Part &p : LayoutExpression::split(o.text)) {
        if (!p.expression) {
            text += p.text;
            continue;
        }
        const QVariant v = evaluate(p.text);
        // The page-count marker passes through unformatted so that finish can still find and
        // replace it.
        text += v.toString() == kTotalPages
            ? kTotalPages
            : LayoutFormat::format(v, o.displayKind, o.displayFormat, e.m_locale);
    }
    return text;
}

void LayoutPass::collectSums()
{
    for (const LayoutBand &b : page->bands)
        for (const LayoutObject &o : b.objects)
            for (const LayoutExpression::Part &p : LayoutExpression::split(o.text)) {
                Sum s;
                if (!p.expression || !LayoutExpression::sum(p.text, &s.inner, &s.band))
                    continue;
                // Each SUM is kept once per inner expression and band (band in any letter case),
                // so the same sum used in several places is added only once per record.
                bool known = false;
                for (const Sum &k : sums)
                    known = known || (k.inner == s.inner && sameName(k.band, s.band));
                if (!known)
                    sums << s;
            }
}

void LayoutPass::accumulate(const QString &bandName)
{
    const bool master = !inDetail;
    for (const Sum &s : sums) {
        // A sum with no band follows master records only; one that names a band adds only when
        // that band prints, e.g. SUM(<frDB."F">,MasterData1) adds on each MasterData1 record.
        if (s.band.isEmpty() ? !master : !sameName(s.band, bandName))
            continue;
        QString inner = s.inner;
        // The angle brackets are dropped only for evaluating; the sums stay keyed by the inner
        // text as written, which is what evaluate looks up.
        if (inner.startsWith(QLatin1Char('<')) && inner.endsWith(QLatin1Char('>')))
            inner = inner.mid(1, inner.size() - 2);
        const double v = evaluate(inner).toDouble();
        groupSums[s.inner] += v;
        totalSums[s.inner] += v;
    }
}

void LayoutPass::startPage()
{
    PreparedPage p;
    p.widthMm = page->width();
    p.heightMm = page->height();
    p.landscape = page->landscape;
    out.pages << p;
    ++pageNumber;
    onPage = true;
    y = 0;
    double footer = 0;
    for (const LayoutBand *b : bandsOf(*page, BandKind::PageFooter))
        footer += b->height;
    // The page footer's height is reserved first, so the other bands fill the page only down to
    // bottom.
    bottom = page->contentHeight() - footer;
    if (pageNumber == 1)
        for (const LayoutBand *b : bandsOf(*page, BandKind::ReportTitle))
            place(*b);
    for (const LayoutBand *b : bandsOf(*page, BandKind::PageHeader))
        place(*b);
    // Headings marked to reprint return on later pages once data has started; on the first page
    // printAll(Header) prints them.
    if (inData)
        for (const LayoutBand *b : bandsOf(*page, BandKind::Header))
            if (b->reprintOnNewPage)
                place(*b);
    // pageTop is where this page's data bands begin, which lets print tell an empty page from a
    // full one.
    pageTop = y;
}

void LayoutPass::endPage()
{
    y = bottom;
    for (const LayoutBand *b : bandsOf(*page, BandKind::PageFooter))
        place(*b);
    onPage = false;
}

void LayoutPass::place(const LayoutBand &band, bool shaded)
{
    PreparedPage &p = out.pages.last();
    // Margins are in millimetres and converted to report units, so objects land in sheet
    // coordinates.
    const double left = page->leftMargin * ReportLayout::UnitsPerMm;
    const double top = page->topMargin * ReportLayout::UnitsPerMm + y;
    // The shade is a filled rectangle the width of the content, added before the band's objects so
    // it lies beneath them.
    if (shaded && !band.evenColor.isEmpty()) {
        PreparedObject shade;
        shade.object.name = band.name;
        shade.object.fillColor = band.evenColor;
        shade.object.geometry = QRectF(left, top, page->contentWidth(), band.height);
        p.objects << shade;
    }
    for (const LayoutObject &o : band.objects) {
        PreparedObject po { o, QString() };
        po.object.geometry.translate(left, top);
        if (o.kind == LayoutObjectKind::Text)
            po.text = fill(o);
        p.objects << po;
    }
    y += band.height;
}

void LayoutPass::print(const LayoutBand &band, bool shaded)
{
    if (!onPage)
        startPage();
    // A band taller than the page goes on a page of its own rather than looping.
    if (y + band.height > bottom && y > pageTop) {
        endPage();
        startPage();
    }
    place(band, shaded);
}

void LayoutPass::printAll(BandKind kind)
{
    for (const LayoutBand *b : bandsOf(*page, kind))
        print(*b);
}

void LayoutPass::run(const LayoutPage &p)
{
    page = &p;
    sums.clear();
    groupSums.clear();
    totalSums.clear();
    collectSums();
    startPage();

    const QList<const LayoutBand *> masters = bandsOf(p, BandKind::MasterData);
    const LayoutBand *master = masters.value(0);
    const QList<const LayoutBand *> groupHeaders = bandsOf(p, BandKind::GroupHeader);
    const LayoutBand *group = groupHeaders.value(0);
    const QList<const LayoutBand *> details = bandsOf(p, BandKind::DetailData);
    std::shared_ptr<LayoutDataset> data;
    if (master) {
        // Only the first master data band and the first group header are used; a master band with
        // no dataset name reads "frDB".
        masterSet = master->dataset.isEmpty() ? QStringLiteral("frDB") : master->dataset;
        data = e.m_data.find(masterSet);
    }
    const int count = data ? data->count() : 0;

    // A group header without a condition never opens a group; its footer never closes one.
    QString condition = group ? group->condition.trimmed() : QString();
    // A condition written as [frDB."F"] loses its brackets so evaluate sees the bare expression.
    if (condition.startsWith(QLatin1Char('[')) && condition.endsWith(QLatin1Char(']')))
        condition = condition.mid(1, condition.size() - 2);
    const bool grouping = !condition.isEmpty();

    printAll(BandKind::Header);
    inData = true;
    QString groupValue;
    for (int r = 0; master && r < count; ++r) {
        masterRecord = r;
        if (grouping) {
            const QString value = evaluate(condition).toString();
            // The first record always opens a group, and later ones open a group only when the
            // condition's text differs, so records must be sorted by the group value for each
            // value to form a single group.
            if (r == 0 || value != groupValue) {
                if (r > 0) {
                    // The footer of the group before shows that group's last record.
                    masterRecord = r - 1;
                    groupFooter = true;
                    printAll(BandKind::GroupFooter);
                    groupFooter = false;
                    masterRecord = r;
                }
                // Group sums restart after the previous footer has shown them and before the new
                // header prints.
                groupSums.clear();
                print(*group);
                groupValue = value;
            }
        }
        ++line;
        accumulate(master->name);
        print(*master, line % 2 == 0);
        for (const LayoutBand *d : details) {
            detailSet = d->dataset;
            inDetail = true;
            detailLine = 0;
            // Detail records are the detail dataset's records whose keys match master record r.
            for (int dr : e.m_data.detailRecords(d->dataset, r)) {
                detailRecord = dr;
                ++detailLine;
                accumulate(d->name);
                print(*d, detailLine % 2 == 0);
            }
            inDetail = false;
        }
    }
    // The last group is closed after the loop with the last record current; an empty dataset opens
    // and closes no group.
    if (grouping && master && count > 0) {
        masterRecord = count - 1;
        groupFooter = true;
        printAll(BandKind::GroupFooter);
        groupFooter = false;
    }
    inData = false;
    printAll(BandKind::Footer);
    if (onPage)
        endPage();
}

PreparedReport LayoutPass::finish()
{
    const QString total = QString::number(out.pages.size());
    for (PreparedPage &p : out.pages)
        for (PreparedObject &o : p.objects)
            o.text.replace(kTotalPages, total);
    return out;
}

LayoutEngine::LayoutEngine(const ReportLayout &layout, const LayoutData &data)
    : m_layout(layout), m_data(data), m_now(QDateTime::currentDateTime())
{
}

Result<PreparedReport> LayoutEngine::prepare()
{
    if (m_layout.pages.isEmpty())
        return Result<PreparedReport>::failure(QStringLiteral("Rapor tasarımında sayfa yok"));
    LayoutPass pass(*this);
    // One pass runs all layout pages, so prepared pages and page numbers carry on from one layout
    // page to the next, while sums restart on each run.
    for (const LayoutPage &p : m_layout.pages)
        pass.run(p);
    return pass.finish();
}

QVariant LayoutEngine::evaluate(const QString &expression, int masterRecord) const
{
    LayoutPass pass(*this);
    // A throwaway pass with only the master record set: no page, group or detail is current, so
    // LINE# gives the record's 1-based line and SUM gives 0.
    pass.masterRecord = masterRecord;
    pass.line = masterRecord + 1;
    return pass.evaluate(expression);
}
