/*
 * Shows a report's rows as a chart. The X list picks the category field and the Y list the number
 * field. draw turns the points into a bar chart when the category is a date-time field and into a
 * pie chart otherwise. The DETAY tab charts the rows already read. The ÖZET tab calls the summary
 * reader, which in showFor re-runs the statement through ChartData::summarySql for the two chosen
 * fields. Changing either field redraws the active tab, and on ÖZET it queries the summary again.
 */
#include "reports/ui/TFGrafik.h"

#include "data/TFSDM.h"
#include "reports/ReportRunContext.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QValueAxis>
#include <QVBoxLayout>

TFGrafik::TFGrafik(ChartData detail, SummaryReader summary, QWidget *parent)
    : QDialog(parent), m_detail(std::move(detail)), m_readSummary(std::move(summary))
{
    setObjectName(QStringLiteral("FGrafik"));
    setWindowTitle(QStringLiteral("Grafik"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    cbXFields = new QComboBox(this);
    cbXFields->setObjectName(QStringLiteral("cbXFields"));
    cbYFields = new QComboBox(this);
    cbYFields->setObjectName(QStringLiteral("cbYFields"));
    // The lists are filled before their change signals are connected, so filling them does not
    // trigger a redraw.
    cbXFields->addItems(m_detail.categoryFields());
    cbYFields->addItems(m_detail.valueFields());
    top->addWidget(new QLabel(QStringLiteral("X Ekseni"), this));
    top->addWidget(cbXFields, 1);
    top->addWidget(new QLabel(QStringLiteral("Y Ekseni"), this));
    top->addWidget(cbYFields, 1);
    auto *prepare = new QPushButton(QString::fromUtf8("&Grafiği Hazırla"), this);
    auto *printButton = new QPushButton(QString::fromUtf8("&Yazdır"), this);
    auto *saveButton = new QPushButton(QString::fromUtf8("Resim Olarak &Kaydet"), this);
    auto *closeButton = new QPushButton(QStringLiteral("&Kapat"), this);
    for (QPushButton *b : { prepare, printButton, saveButton, closeButton }) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    layout->addLayout(top);
    tcDetayOzet = new QTabBar(this);
    tcDetayOzet->setObjectName(QStringLiteral("tcDetayOzet"));
    tcDetayOzet->addTab(QStringLiteral("DETAY"));
    tcDetayOzet->addTab(QString::fromUtf8("ÖZET"));
    layout->addWidget(tcDetayOzet);
    GChart = new QChartView(new QChart, this);
    GChart->setObjectName(QStringLiteral("GChart"));
    GChart->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(GChart, 1);

    connect(prepare, &QPushButton::clicked, this, &TFGrafik::draw);
    connect(printButton, &QPushButton::clicked, this, &TFGrafik::print);
    connect(saveButton, &QPushButton::clicked, this, &TFGrafik::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // On the summary tab, a field change must read the summary again, because its rows depend on
    // both fields.
    connect(cbXFields, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showSummary)
            tabChanged(1);
        else
            draw();
    });
    connect(cbYFields, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showSummary)
            tabChanged(1);
        else
            draw();
    });
    connect(tcDetayOzet, &QTabBar::currentChanged, this, &TFGrafik::tabChanged);
    setWindowState(Qt::WindowMaximized);
    // The first drawing uses the first category field and the first value field.
    draw();
}

Status TFGrafik::showFor(TFSDM &sdm, const QString &sql, QWidget *parent)
{
    // Opens the statement's rows and reads them all into ChartData. It serves both the detail rows
    // and each summary.
    auto readAll = [&sdm](const QString &statement) -> Result<ChartData> {
        Result<std::unique_ptr<SqlReportRows>> rows = openReportRows(sdm, statement);
        if (!rows)
            return Result<ChartData>::failure(rows.error());
        return ChartData::read(**rows);
    };
    Result<ChartData> detail = readAll(sql);
    // A failing detail query is returned without opening the window.
    if (!detail)
        return Status::failure(detail.error());
    TFGrafik chart(std::move(*detail),
        [readAll, sql](const QString &category, const QString &value) {
            return readAll(ChartData::summarySql(sql, category, value));
        },
        parent);
    // Set after construction, because the constructor's first draw needs no messages. For charts
    // built without showFor, m_sdm stays null; they show no errors and cannot print.
    chart.m_sdm = &sdm;
    chart.exec();
    // Reports success once the window closes; summary errors were already shown inside it.
    return {};
}

void TFGrafik::tabChanged(int index)
{
    m_showSummary = index == 1;
    if (m_showSummary && m_readSummary) {
        Result<ChartData> summary
            = m_readSummary(cbXFields->currentText(), cbYFields->currentText());
        // A failed summary is shown and the tab goes back to DETAY. Signals are blocked so the
        // reset does not call tabChanged again.
        if (!summary) {
            if (m_sdm)
                m_sdm->messages().ShowError(summary.error());
            m_showSummary = false;
            tcDetayOzet->blockSignals(true);
            tcDetayOzet->setCurrentIndex(0);
            tcDetayOzet->blockSignals(false);
        } else {
            m_summary = std::move(*summary);
        }
    }
    draw();
}

void TFGrafik::draw()
{
    QChart *chart = GChart->chart();
    // Each draw starts from an empty chart, removing the previous series and axes before adding
    // new ones.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    const ChartData &data = m_showSummary ? m_summary : m_detail;
    const QString category = cbXFields->currentText();
    const QString value = cbYFields->currentText();
    const ChartData::Field *field = data.field(category);
    if (!field || !data.field(value)) {
        chart->legend()->hide();
        return; // nothing to draw: no category or no number field
    }
    const QList<ChartData::Point> points = data.points(category, value);
    // Date-time categories give one bar per row, labelled with the day and short month name. Other
    // categories give a pie with one slice per point.
    if (field->dateTime) {
        auto *set = new QBarSet(value);
        set->setColor(QColor(0, 128, 255));
        QStringList labels;
        double top = 0;
        for (const ChartData::Point &p : points) {
            *set << p.value;
            top = qMax(top, p.value);
            QString label = QLocale().toString(p.category.toDate(), QStringLiteral("dd MMM"));
            // Every row is its own bar; the axis merges equal labels, so repeated days are
            // told apart by invisible marks.
            while (labels.contains(label))
                label += QChar(0x200B);
            labels << label;
        }
        auto *series = new QBarSeries;
        series->append(set);
        series->setLabelsVisible(true); // the value marks
        series->setLabelsFormat(QStringLiteral("@value"));
        series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
        set->setLabelColor(Qt::white);
        chart->addSeries(series);
        auto *x = new QBarCategoryAxis;
        x->append(labels);
        auto *y = new QValueAxis;
        // Leaves 15% headroom above the tallest bar; for example, a top of 200 makes the axis run
        // to 230. With no positive value, the axis runs from 0 to 1.
        y->setRange(0, top > 0 ? top * 1.15 : 1);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        chart->legend()->hide();
    } else {
        auto *series = new QPieSeries;
        for (const ChartData::Point &p : points)
            series->append(p.category.toString(), p.value);
        const double sum = series->sum();
        for (QPieSlice *slice : series->slices()) {
            // Each slice label gets its share with one decimal; for example, values 30 and 10
            // become 75.0% and 25.0%. A zero sum gives 0.0% instead of dividing by zero.
            const double percent = sum != 0 ? slice->value() * 100.0 / sum : 0;
            slice->setLabel(QStringLiteral("%1 %2%").arg(slice->label()).arg(percent, 0, 'f', 1));
            slice->setLabelVisible(true);
        }
        chart->addSeries(series);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->show();
    }
    chart->setTitle(value + QStringLiteral(" / ") + category);
    GChart->update();
}

bool TFGrafik::isBar() const
{
    const QList<QAbstractSeries *> s = GChart->chart()->series();
    // Judged by the first series, which is the only one draw adds.
    return !s.isEmpty() && s.first()->type() == QAbstractSeries::SeriesTypeBar;
}

bool TFGrafik::isPie() const
{
    const QList<QAbstractSeries *> s = GChart->chart()->series();
    return !s.isEmpty() && s.first()->type() == QAbstractSeries::SeriesTypePie;
}

int TFGrafik::pointCount() const
{
    const QList<QAbstractSeries *> s = GChart->chart()->series();
    if (s.isEmpty())
        return 0;
    // Pie points are slices and bar points are the values of the single bar set; an empty chart
    // counts 0.
    if (auto *pie = qobject_cast<QPieSeries *>(s.first()))
        return int(pie->count());
    if (auto *bar = qobject_cast<QBarSeries *>(s.first()))
        return bar->barSets().isEmpty() ? 0 : int(bar->barSets().first()->count());
    return 0;
}

bool TFGrafik::saveImage(const QString &path)
{
    // Saves the chart view as it appears on screen. The format follows the file extension, and
    // false means the image could not be written.
    return GChart->grab().save(path);
}

void TFGrafik::save()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Grafik"),
        QStringLiteral("Grafik.png"), QStringLiteral("PNG (*.png);;JPEG (*.jpg)"));
    if (path.isEmpty())
        return;
    // Without m_sdm, a failed save gives no message.
    if (!saveImage(path) && m_sdm)
        m_sdm->messages().ShowError(path + QString::fromUtf8(" kaydedilemedi"));
}

void TFGrafik::print()
{
    // The confirmation goes through messages, so without m_sdm printing does nothing.
    if (!m_sdm
        || !m_sdm->messages().AskYesNo(
            QString::fromUtf8("Grafik Yazdırılacaktır. Emin misiniz ?")))
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Uses 5 mm margins on every side. The chart view is rendered onto the printer chosen in the
    // print dialog.
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    GChart->render(&painter);
}
