/*
 * Writes a report query's records into an .xlsx workbook with libxlsxwriter. The sheet gets a
 * header block, a row of field names, one row of typed cells per record and a sum row. Both public
 * exports go through write and differ only in the sheet name and in whether the columns are sized.
 * The workbook is written to OutputFile's part path and committed only after every write and the
 * close succeed. A column counts as numeric when the first record says so or when any value in it
 * reads as a number.
 */
#include "reports/ExcelExport.h"

#include "data/OutputFile.h"
#include "reports/ReportRows.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

// The design colours, given as the desktop's blue-green-red values and turned around here.
constexpr lxw_color_t rgbOf(unsigned bgr)
{
    // Swaps the low and high bytes, leaving the middle byte as it is; for example, 0x0000FF
    // becomes 0xFF0000.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
const lxw_color_t kTitleBackground = rgbOf(8404992);
const lxw_color_t kDataBackground = rgbOf(13434879);
const lxw_color_t kSumBackground = rgbOf(4194432);
const lxw_color_t kHeadingColour = rgbOf(8388608);
const lxw_color_t kWhite = 0xFFFFFF;
const lxw_color_t kBlack = 0x000000;

// libxlsxwriter counts rows from 0, so the field names go in sheet row 5 and the data starts in
// row 6.
constexpr int kTitleRow = 4; // row 5
constexpr int kFirstDataRow = 5; // row 6
constexpr double kMaxWidth = 60;

// Sheet names hold at most 31 characters and none of []:*?/\.
QString sheetNameOf(const QString &title)
{
    // The name is cut to 30 characters and each forbidden character becomes a blank. When the name
    // starts or ends with an apostrophe, every apostrophe in it becomes a blank. An empty result
    // falls back to "Varnelo".
    QString name = title.left(30);
    for (QChar &c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char(' ');
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        name.replace(QLatin1Char('\''), QLatin1Char(' '));
    return name.trimmed().isEmpty() ? QStringLiteral("Varnelo") : name.trimmed();
}

struct Formats
{
    lxw_format *small = nullptr;
    lxw_format *smallRight = nullptr;
    lxw_format *heading = nullptr;
    lxw_format *title = nullptr;
    lxw_format *data = nullptr;
    lxw_format *dataDate = nullptr;
    lxw_format *dataDateTime = nullptr;
    lxw_format *dataTime = nullptr;
    lxw_format *sum = nullptr;
};

lxw_format *arial(lxw_workbook *wb, double size)
{
    lxw_format *f = workbook_add_format(wb);
    format_set_font_name(f, "Arial");
    format_set_font_size(f, size);
    return f;
}

Formats makeFormats(lxw_workbook *wb, bool colours)
{
    // White text on a white background would hide the titles, so without colours they are
    // written in black.
    Formats f;
    f.small = arial(wb, 8);
    f.smallRight = arial(wb, 8);
    format_set_align(f.smallRight, LXW_ALIGN_RIGHT);
    f.heading = arial(wb, 14);
    format_set_font_color(f.heading, kHeadingColour);
    format_set_align(f.heading, LXW_ALIGN_CENTER);
    format_set_align(f.heading, LXW_ALIGN_VERTICAL_CENTER);

    f.title = arial(wb, 10);
    format_set_bold(f.title);
    format_set_font_color(f.title, colours ? kWhite : kBlack);
    format_set_bg_color(f.title, colours ? kTitleBackground : kWhite);
    format_set_border(f.title, LXW_BORDER_THIN);

    // The data formats share the size, background and hair border, and differ only in their number
    // format.
    auto data = [&](const char *numberFormat) {
        lxw_format *d = arial(wb, 8);
        format_set_bg_color(d, colours ? kDataBackground : kWhite);
        format_set_border(d, LXW_BORDER_HAIR);
        if (numberFormat)
            format_set_num_format(d, numberFormat);
        return d;
    };
    f.data = data(nullptr);
    f.dataDate = data("dd.mm.yyyy");
    f.dataDateTime = data("dd.mm.yyyy hh:mm:ss");
    f.dataTime = data("hh:mm:ss");

    f.sum = arial(wb, 11);
    format_set_bold(f.sum);
    format_set_text_wrap(f.sum);
    format_set_font_color(f.sum, colours ? kWhite : kBlack);
    format_set_bg_color(f.sum, colours ? kSumBackground : kWhite);
    format_set_border(f.sum, LXW_BORDER_DOUBLE);
    return f;
}

lxw_datetime toLxw(const QDate &d, const QTime &t)
{
    // The structure starts zeroed, so a time-only value keeps year, month and day at 0.
    lxw_datetime x {};
    if (d.isValid()) {
        x.year = d.year();
        x.month = d.month();
        x.day = d.day();
    }
    x.hour = t.hour();
    x.min = t.minute();
    // The milliseconds are kept as a fraction of the second.
    x.sec = t.second() + t.msec() / 1000.0;
    return x;
}

QString errorOf(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

// Two-letter names: 27 gives "AA", 52 gives "AZ" (26 divides it, so the first letter is 52/26 - 1
// = 1), and 53 gives "BA". Values below 1 give "A" and values above 702 give "ZZ".
QString ExcelColumnName(int n)
{
    auto letter = [](int position) { return QChar(QLatin1Char('A').unicode() + position - 1); };
    if (n <= 0)
        return QStringLiteral("A");
    if (n >= 703)
        return QStringLiteral("ZZ");
    if (n <= 26)
        return QString(letter(n));
    const bool whole = n % 26 == 0;
    const int first = whole ? n / 26 - 1 : n / 26;
    return QString(letter(first)) + (whole ? QChar(QLatin1Char('Z')) : letter(n % 26));
}

Status ExcelExport::ExportToExcel(
    ReportRows &rows, const QString &title, const QString &path, const Settings &settings)
{
    // The titled export names its sheet after the title and sizes its columns; the export of all
    // fields uses a fixed sheet name and default widths.
    return write(rows, title, path, settings, sheetNameOf(title), true);
}

Status ExcelExport::ExportAllFieldsToExcel(
    ReportRows &rows, const QString &title, const QString &path, const Settings &settings)
{
    return write(rows, title, path, settings, QStringLiteral("Varnelo"), false);
}

Status ExcelExport::write(ReportRows &rows, const QString &title, const QString &path,
    const Settings &settings, const QString &sheetName, bool fitColumns)
{
    // The rows are rewound when they were read before or are at their end.
    if (rows.row() >= 0 || rows.atEnd()) {
        if (Status s = rows.rewind(); !s)
            return s;
    }
    const int n = rows.fieldCount();
    // A failed or stopped export leaves an earlier file of the same name as it was.
    OutputFile output(path);
    if (Status s = output.open(); !s)
        return s;
    const QByteArray file = QFile::encodeName(output.partPath());
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb)
        return Status::failure(path + QStringLiteral(" yaratılamadı"));
    const QByteArray sheetUtf8 = sheetName.toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetUtf8.constData());
    const Formats f = makeFormats(wb, settings.backgroundColours);

    // The header block.
    const QDateTime now = settings.now.isValid() ? settings.now : QDateTime::currentDateTime();
    // The header's right-hand column is clamped to 1..702 fields, so zero fields still put the
    // date and time in column A.
    const lxw_col_t last = lxw_col_t(std::clamp(n, 1, 702) - 1);
    worksheet_set_row(ws, 0, LXW_DEF_ROW_HEIGHT, f.small);
    worksheet_set_row(ws, 1, LXW_DEF_ROW_HEIGHT, f.small);
    worksheet_write_string(ws, 0, 0, "Varnelo", f.small);
    worksheet_write_string(ws, 1, 0, settings.organisationTitle.toUtf8().constData(), f.small);
    worksheet_write_string(
        ws, 0, last, now.date().toString(settings.dateFormat).toUtf8().constData(), f.smallRight);
    worksheet_write_string(
        ws, 1, last, now.time().toString(settings.timeFormat).toUtf8().constData(), f.smallRight);
    const QByteArray heading = title.trimmed().toUtf8();
    worksheet_set_row(ws, 2, 20, nullptr);
    // A merge needs at least two cells; a single column takes the heading as plain text.
    if (last > 0)
        worksheet_merge_range(ws, 2, 0, 2, last, heading.constData(), f.heading);
    else
        worksheet_write_string(ws, 2, 0, heading.constData(), f.heading);

    // Each column starts 8 wide with no sum and not numeric.
    QList<double> widths(n, 8);
    QList<double> sums(n, 0);
    QList<bool> numeric(n, false);
    auto fit = [&](int col, const QString &text) {
        // The width is the text length + 2, never below the current width and never above 60.
        widths[col] = std::min(kMaxWidth, std::max(widths[col], double(text.size()) + 2));
    };
    // Which fields hold numbers may only be known at a record.
    bool more = rows.next();
    // The first record has already been read here, so isNumeric can answer. The field names are
    // written whether or not there is a record.
    for (int c = 0; c < n; ++c) {
        numeric[c] = rows.isNumeric(c);
        const QString name = rows.fieldName(c);
        worksheet_write_string(ws, kTitleRow, lxw_col_t(c), name.toUtf8().constData(), f.title);
        fit(c, name);
    }

    int count = 0;
    lxw_error error = LXW_NO_ERROR;
    for (; error == LXW_NO_ERROR && more; more = rows.next()) {
        // The check comes before the write, so MaxDataRows records fit and one more fails. The
        // workbook is closed, but the output is not committed.
        if (count == MaxDataRows) {
            workbook_close(wb);
            return Status::failure(
                QStringLiteral("Excel sayfasına sığmayacak kadar çok kayıt var"));
        }
        const lxw_row_t r = lxw_row_t(kFirstDataRow + count);
        for (int c = 0; c < n && error == LXW_NO_ERROR; ++c) {
            const QVariant v = rows.value(c);
            const lxw_col_t col = lxw_col_t(c);
            bool isNumber = false;
            const double d = rows.isNumericValue(c, v) && !v.isNull() ? v.toDouble(&isNumber) : 0;
            // Nulls and empty strings become blank cells, and this is checked before the number
            // case.
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
                error = worksheet_write_blank(ws, r, col, f.data);
            } else if (isNumber) {
                sums[c] += d;
                // Any value that is a number makes its column numeric, even when the first record
                // said otherwise.
                numeric[c] = true;
                error = worksheet_write_number(ws, r, col, d, f.data);
                // A number's width is judged by its text with two decimals.
                fit(c, QString::number(d, 'f', 2));
            } else if (v.typeId() == QMetaType::QDate) {
                lxw_datetime x = toLxw(v.toDate(), QTime(0, 0));
                error = worksheet_write_datetime(ws, r, col, &x, f.dataDate);
                fit(c, QStringLiteral("00.00.0000"));
            } else if (v.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = v.toDateTime();
                lxw_datetime x = toLxw(dt.date(), dt.time());
                error = worksheet_write_datetime(ws, r, col, &x, f.dataDateTime);
                fit(c, QStringLiteral("00.00.0000 00:00:00"));
            } else if (v.typeId() == QMetaType::QTime) {
                lxw_datetime x = toLxw(QDate(), v.toTime());
                error = worksheet_write_datetime(ws, r, col, &x, f.dataTime);
                fit(c, QStringLiteral("00:00:00"));
            } else {
                const QString text = v.toString();
                error = worksheet_write_string(ws, r, col, text.toUtf8().constData(), f.data);
                fit(c, text);
            }
        }
        ++count;
    }

    // A cancellation ends the loop through next() returning false; it is reported here, and
    // nothing is committed.
    if (rows.cancelled()) {
        workbook_close(wb);
        return Status::failure(QStringLiteral("İşlem iptal Edildi"));
    }

    // The sum row: formulas, with their values stored so a reader need not calculate.
    const lxw_row_t sumRow = lxw_row_t(kFirstDataRow + count);
    for (int c = 0; c < n && error == LXW_NO_ERROR; ++c) {
        if (!numeric[c]) {
            worksheet_write_blank(ws, sumRow, lxw_col_t(c), f.sum);
            continue;
        }
        char name[LXW_MAX_COL_NAME_LENGTH] = {};
        lxw_col_to_name(name, lxw_col_t(c), 0);
        const QString column = QString::fromLatin1(name);
        // With no records, the formula is "=0". With three records in column C, it is
        // "=SUM(C6:C8)", since the data rows are 6..8 counted from 1.
        const QString formula = count == 0 ? QStringLiteral("=0")
                                           : QStringLiteral("=SUM(%1%2:%1%3)")
                                                 .arg(column)
                                                 .arg(kFirstDataRow + 1)
                                                 .arg(kFirstDataRow + count);
        error = worksheet_write_formula_num(
            ws, sumRow, lxw_col_t(c), formula.toUtf8().constData(), f.sum, sums[c]);
    }
    // Only the titled export sets the widths; the other keeps the default widths.
    if (fitColumns)
        for (int c = 0; c < n; ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);

    // The workbook is always closed. An earlier write error is reported in place of the close
    // result.
    const lxw_error closed = workbook_close(wb);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR)
        return Status::failure(path + QStringLiteral(" yazılamadı: ") + errorOf(error));
    // Only now is the part file moved over the target path.
    return output.commit();
}
