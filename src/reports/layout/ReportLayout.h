#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>

// A banded report layout: pages of bands, bands of text, picture and line objects. Units
// are report units, 96 to the inch (a portrait A4 page with 10 mm margins is 718 wide),
// page sizes and margins millimetres. Plain values only, so the core keeps it without Gui;
// colours are "#rrggbb" texts (empty: none), fonts a family, a size in points and a style.

enum class LayoutObjectKind { Text, Picture, Line };
enum class LayoutAlign { Left, Right, Center };

// How a text's value is shown: as it is, as a number ("%2.0f", "%2.2f") or as a date/time
// ("HH:MM", "dd.mm.yyyy"), the formats written the way the layouts carry them.
enum class DisplayKind { Text, Numeric, DateTime };

struct LayoutObject
{
    LayoutObjectKind kind = LayoutObjectKind::Text;
    QString name; // "Memo1", "Unvan1", "Kosullar", "LOGO" … unique in the layout
    QRectF geometry; // relative to its band's top left
    QString text; // with expressions in brackets: [frDB."FIELD"], [LINE#], [SUM(…)]
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    QString color = QStringLiteral("#000000");
    QString fillColor; // background; empty is transparent
    bool wordWrap = true;
    LayoutAlign align = LayoutAlign::Left;
    bool frame = false; // a thin frame around the object
    DisplayKind displayKind = DisplayKind::Text;
    QString displayFormat;
    QByteArray picture; // a picture object's image file contents (JPEG, PNG …)

    bool operator==(const LayoutObject &) const = default;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    Header, // column headings above the master data
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    Footer, // totals below the master data
    PageFooter,
};

struct LayoutBand
{
    BandKind kind = BandKind::MasterData;
    QString name; // "ReportTitle1", "Header1", "MasterData1", "GroupHeader1" …
    double height = 20;
    QString dataset; // master and detail data: "frDB" … "frDB6"
    QString condition; // group header: the expression whose change opens a group
    QString evenColor; // master data: background of every second line; empty: none
    bool reprintOnNewPage = true; // headers: again at the top of every page
    QList<LayoutObject> objects;

    bool operator==(const LayoutBand &) const = default;
};

struct LayoutPage
{
    QString name = QStringLiteral("Page1");
    bool landscape = false;
    double paperWidth = 210; // of the portrait sheet, mm
    double paperHeight = 297;
    double leftMargin = 10;
    double topMargin = 10;
    double rightMargin = 10;
    double bottomMargin = 10;
    QList<LayoutBand> bands; // in the order they print on a page

    // The sheet as it lies (landscape swaps the sides), mm.
    double width() const { return landscape ? paperHeight : paperWidth; }
    double height() const { return landscape ? paperWidth : paperHeight; }
    // The printable area in report units.
    double contentWidth() const;
    double contentHeight() const;

    bool operator==(const LayoutPage &) const = default;
};

class ReportLayout
{
public:
    static constexpr double UnitsPerMm = 96.0 / 25.4;
    // The datasets a layout may name, master first.
    static const QStringList &datasetNames();

    QList<LayoutPage> pages;
    // Report variables in their order ("SQLD", "MFIELD", "DFIELD" …): name, value.
    QList<QPair<QString, QString>> variables;

    bool hasVariable(const QString &name) const;
    QString variable(const QString &name) const;
    void setVariable(const QString &name, const QString &value);

    // Look-ups by name, without regard to letter case; null when missing.
    LayoutObject *findObject(const QString &name);
    const LayoutObject *findObject(const QString &name) const;
    LayoutBand *findBand(const QString &name);
    const LayoutBand *findBand(const QString &name) const;
    LayoutPage *findPage(const QString &name);
    // The band holding the object; null when missing.
    LayoutBand *bandOf(const QString &objectName);
    const LayoutBand *bandOf(const QString &objectName) const;

    bool removeBand(const QString &name);
    bool removeObject(const QString &name);
    // A name of the form prefix + n not yet used by a band or an object.
    QString freeName(const QString &prefix) const;

    bool operator==(const ReportLayout &) const = default;
};

QString bandKindName(BandKind kind);
bool bandKindFromName(const QString &name, BandKind *kind);
