#pragma once

#include "data/Result.h"
#include "reports/layout/LayoutData.h"
#include "reports/layout/LayoutEngine.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

class HomeFolder;
class Messages;

// The windows a layout run may open: the show/print/design question, the preview, the
// printer and the designer.
class LayoutRunHost
{
public:
    // The answers of the show/print/design question.
    enum Answer { Show = 11, Cancel = 12, Design = 13, Print = 14 };

    virtual ~LayoutRunHost() = default;
    virtual int askShowPrintDesign() = 0;
    virtual void preview(const PreparedReport &report) = 0;
    // An empty printer name asks for one.
    virtual Status print(const PreparedReport &report, const QString &printerName) = 0;
    // The designer on the layout file; the data lets it show real values.
    virtual Status design(const QString &path, const LayoutData &data) = 0;
};

// What a run needs from the program: the user, the rights, the texts of the report dialog.
struct LayoutRunContext
{
    const HomeFolder *home = nullptr;
    Messages *messages = nullptr;
    int userLevel = 0;
    QString userName; // the user row's ADI, "YetkiliAdi"
    QString branchId; // the older engine's logo "LOGO/LOGO" + branch + ".JPG"
    bool reportDialogOpen = false;
    // "Menudeki Raporlar Liste Yetkisi Ile Sinirli": the list right of the layout's name.
    bool listRightRequired = false;
    std::function<bool(const QString &layoutName)> canList;
    std::function<bool(const QString &passwordName)> askPassword;
    QString organisation; // "Unvan1", empty in this system
    QString title2; // "Unvan2": "Raporda Standart Unvan2"
    // Handed over by the report dialog and cleared after every run of the newer engine.
    QString conditionText;
    QString title;
    // The "SQLD" detail query, run on the main connection.
    std::function<Result<std::shared_ptr<LayoutDataset>>(const QString &sql)> openQuery;
    std::shared_ptr<LayoutDataset> branches; // "frDB6", when the branch table is open
    QLocale locale;
};

// Running a layout by name on datasets: the layouts of report definitions in "FR3/" (the
// older engine's in "FRF/"), record layouts, and the designer on a definition's layout.
class LayoutRun
{
public:
    enum class Engine { Fr3, Frf };

    LayoutRun(LayoutRunContext &context, LayoutRunHost &host);

    // RunFastReport3Layout / RunFastReport2Layout: show the layout; a missing one is made
    // from the built-in layout when the user wants, and opened in the designer.
    Status runLayout(Engine engine, const QString &name, std::shared_ptr<LayoutDataset> data);
    // PrintRecordLayout: datasets bound "frDB", "frDB2" … in order; a missing layout is made
    // and opened in the designer without asking.
    Status printRecordLayout(Engine engine, const QString &designName,
        const QList<std::shared_ptr<LayoutDataset>> &datasets, bool printDirectly);
    // DesignDefinitionLayout: the designer on a report definition's layout.
    Status designDefinitionLayout(const QString &definitionName, std::shared_ptr<LayoutDataset> data);

    // The objects the program fills by name: the logo, the organisation, the conditions,
    // the title and the user's name (the newer engine only).
    void fillNamedObjects(ReportLayout &layout, Engine engine) const;
    // The "SQLD" variable's detail query bound as "frDB2" under "frDB".
    void bindDetailQuery(const ReportLayout &layout, LayoutData &data) const;
    // The named objects filled (and the older engine's variable " 100B" = 1111 that its
    // layouts reckon with), the pages prepared, then previewed or printed.
    Status show(Engine engine, ReportLayout layout, const LayoutData &data, bool print,
        const QString &printer);

private:
    Status permitted(const QString &name) const;
    QString pathOf(Engine engine, const QString &name) const;
    Status createFromBuiltIn(Engine engine, const QString &path) const;
    Status designWithPassword(const QString &path, const LayoutData &data);
    void clearDialogTexts();

    LayoutRunContext &m_context;
    LayoutRunHost &m_host;
};
