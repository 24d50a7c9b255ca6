#pragma once

#include "data/Result.h"
#include "reports/ChartData.h"

#include <QDialog>

class QComboBox;
class QTabBar;
class TFSDM;

class QChart;
class QChartView;

// The chart of a report query "Grafik": a category field and a value field drawn as a bar
// chart over dates or as a pie chart otherwise, the rows as they are ("DETAY") or summed per
// category ("ÖZET"); printed or saved as an image.
class TFGrafik : public QDialog
{
    Q_OBJECT
public:
    // summary reads the query summed per category; it may fail (a database without
    // sub-queries in FROM), and then the rows stay as they are.
    using SummaryReader = std::function<Result<ChartData>(
        const QString &category, const QString &value)>;

    TFGrafik(ChartData detail, SummaryReader summary, QWidget *parent = nullptr);

    // Reads the prepared statement on the main connection and shows the chart modally.
    static Status showFor(TFSDM &sdm, const QString &sql, QWidget *parent);

    // Drawing, as the show, "&Grafiği Hazırla", the lists and the tabs run it.
    void draw();
    bool isBar() const;
    bool isPie() const;
    int pointCount() const;
    bool saveImage(const QString &path);

    QComboBox *cbXFields = nullptr;
    QComboBox *cbYFields = nullptr;
    QTabBar *tcDetayOzet = nullptr;
    QChartView *GChart = nullptr;

public slots:
    void print();
    void save();

private:
    void tabChanged(int index);

    ChartData m_detail;
    ChartData m_summary;
    bool m_showSummary = false;
    SummaryReader m_readSummary;
    TFSDM *m_sdm = nullptr;
};
