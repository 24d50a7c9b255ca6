/*
 * Finds layout files under the home folder and supplies the base layout for automatic reports. The
 * base is a copy of "Sablon.FR3" kept in "FR3", installed from the shipped resource or, when there
 * is none, written from a layout built in code. That built-in layout also serves whenever the copy
 * cannot be installed or read.
 */
#include "reports/layout/LayoutFiles.h"

#include "data/HomeFolder.h"
#include "reports/layout/LayoutXml.h"

#include <QFile>

#include <cmath>
#include <QFileInfo>

namespace {

const QString kShippedBase = QStringLiteral(":/FR3/Sablon.FR3");

// Text objects made here default to size 8 with no word wrap.
LayoutObject text(const QString &name, QRectF geometry, const QString &value, double size = 8)
{
    LayoutObject o;
    o.name = name;
    o.geometry = geometry;
    o.text = value;
    o.fontSize = size;
    o.wordWrap = false;
    return o;
}

LayoutBand band(BandKind kind, const QString &name, double height)
{
    LayoutBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    return b;
}

} // namespace

QString LayoutFiles::fr3Path(const HomeFolder &home, const QString &name)
{
    return home.filePath(QStringLiteral("FR3/") + name);
}

QString LayoutFiles::frfPath(const HomeFolder &home, const QString &name)
{
    return home.filePath(QStringLiteral("FRF/") + name);
}

QString LayoutFiles::screenFolder(const HomeFolder &home, const QString &formName)
{
    return home.filePath(QStringLiteral("RPRTSR/") + formName);
}

// The name is cut at the first ".RPR" or ".LST" found anywhere in it, in any case, e.g.
// "Rap\SATIS.RPR.BAK" with ".FR3" gives "SATIS.FR3"; other names lose only their last extension.
QString LayoutFiles::layoutNameOf(const QString &definitionName, const QString &extension)
{
    // Backslashes become slashes so that QFileInfo finds the file name on any platform.
    QString name = QFileInfo(QString(definitionName).replace(QLatin1Char('\\'), QLatin1Char('/')))
                       .fileName();
    for (const QString &ext : { QStringLiteral(".RPR"), QStringLiteral(".LST") }) {
        const qsizetype at = name.indexOf(ext, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return name.left(at) + extension;
    }
    return QFileInfo(name).completeBaseName() + extension;
}

ReportLayout LayoutFiles::builtIn()
{
    LayoutPage page;
    // Whole units, as a designer would place them (718 on portrait A4).
    const double width = std::floor(page.contentWidth());

    LayoutBand title = band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 64);
    LayoutObject memo = text(QStringLiteral("Memo1"), QRectF(0, 0, width, 26),
        QStringLiteral("Report"), 14);
    memo.bold = true;
    memo.align = LayoutAlign::Center;
    memo.color = QStringLiteral("#ffffff");
    memo.fillColor = QStringLiteral("#000080");
    title.objects << memo;
    title.objects << text(QStringLiteral("Unvan1"), QRectF(0, 28, 400, 32), QString());
    // Right-aligned in the last 200 units of the content width, like the page number below.
    LayoutObject when = text(QStringLiteral("Tarih"), QRectF(width - 200, 28, 200, 16),
        QStringLiteral("[Date] [Time]"));
    when.align = LayoutAlign::Right;
    title.objects << when;

    LayoutBand header = band(BandKind::PageHeader, QStringLiteral("PageHeader1"), 20);
    header.objects << text(QStringLiteral("Kosullar"), QRectF(0, 2, width, 16), QString());

    LayoutBand columns = band(BandKind::Header, QStringLiteral("Header1"), 20);

    // The group header carries one empty, bold, shaded text across the page; the columns band,
    // group footer and footer start with no objects.
    LayoutBand groupHeader = band(BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 22);
    LayoutObject gmemo = text(QStringLiteral("GMemo"), QRectF(0, 2, width, 17), QString(), 9);
    gmemo.bold = true;
    gmemo.fillColor = QStringLiteral("#d3d3d3");
    groupHeader.objects << gmemo;

    LayoutBand data = band(BandKind::MasterData, QStringLiteral("MasterData1"), 19);
    data.dataset = QStringLiteral("frDB");
    // The pass shades even master records with this colour.
    data.evenColor = QStringLiteral("#eeeeee");

    LayoutBand groupFooter = band(BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 22);
    LayoutBand footer = band(BandKind::Footer, QStringLiteral("Footer1"), 22);

    LayoutBand pageFooter = band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 26);
    LayoutObject rule;
    rule.kind = LayoutObjectKind::Line;
    rule.name = QStringLiteral("Cizgi1");
    // A zero-height line across the content width, 1 unit below the footer's top.
    rule.geometry = QRectF(0, 1, width, 0);
    pageFooter.objects << rule;
    pageFooter.objects << text(QStringLiteral("Yetkili"), QRectF(0, 5, 300, 16), QString());
    LayoutObject number = text(QStringLiteral("SayfaNo"), QRectF(width - 200, 5, 200, 16),
        QStringLiteral("[Page#]"));
    number.align = LayoutAlign::Right;
    pageFooter.objects << number;

    page.bands = { title, header, columns, groupHeader, data, groupFooter, footer, pageFooter };
    ReportLayout layout;
    layout.pages << page;
    return layout;
}

bool LayoutFiles::installBase(const HomeFolder &home)
{
    const QString path = fr3Path(home, QStringLiteral("Sablon.FR3"));
    // An existing copy is kept as it is, so changes made to it in the designer survive.
    if (QFileInfo::exists(path))
        return true;
    home.ensureFolder(QStringLiteral("FR3"));
    if (QFile::exists(kShippedBase)) {
        if (!QFile::copy(kShippedBase, path))
            return false;
        // Resource files are read-only; the site restyles its copy in the designer.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        return true;
    }
    // With no shipped resource, the built-in layout is written in its place, and the result is
    // whether that save succeeded.
    return bool(LayoutXml::save(builtIn(), path));
}

ReportLayout LayoutFiles::automaticBase(const HomeFolder &home)
{
    // A base that cannot be written or read is passed over: the built-in layout serves.
    if (!installBase(home))
        return builtIn();
    // A copy that exists but cannot be loaded also falls back to the built-in layout, leaving the
    // file as it is.
    const Result<ReportLayout> base = LayoutXml::load(fr3Path(home, QStringLiteral("Sablon.FR3")));
    return base ? *base : builtIn();
}
