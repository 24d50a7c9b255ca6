// The controls added to a screen in the design mode, re-created from FORMDETAY at every
// opening, and the way into the design mode.
#include "forms/ui/TFStdDev.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "forms/DesignNames.h"
#include "forms/DesignedControl.h"
#include "forms/ui/design/DesignedWidget.h"
#include "forms/ui/design/FormDesignMode.h"
#include "security/SystemPasswords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

// The record page, used as the default parent of designed controls.
QWidget *TFStdDev::recordPage() const
{
    return m_pages->widget(Kayit);
}

// A name counts as taken when it is the form's own name or the name of any object under it,
// searched recursively. An empty result means no free name was found.
QString TFStdDev::uniqueComponentName(const QString &className) const
{
    return DesignNames::uniqueName(className, [this](const QString &name) {
        return objectName() == name || findChild<QObject *>(name) != nullptr;
    });
}

// An empty name or "dsDBG" means the screen's own data set. Any other name finds only direct
// children marked as design data sources, so other data sets of the form are never returned.
TDDSet *TFStdDev::designDataSet(const QString &sourceName)
{
    if (sourceName.isEmpty() || sourceName == QLatin1String("dsDBG"))
        return &m_set;
    auto *set = findChild<TDDSet *>(sourceName, Qt::FindDirectChildrenOnly);
    return set && set->property("designDataSource").toBool() ? set : nullptr;
}

// The statement is journaled before it runs. The set is closed before its connection and command
// text change, and then reopened with the new statement.
Status TFStdDev::runDesignStatement(TDDSet &set, const QString &sql)
{
    // What runs of the user's own SQL is on record.
    m_sdm.journal().JournalStatement(m_sdm.ProgramDate(), m_sdm.login().userCode, sql);
    set.Close();
    set.setConnection(&m_sdm.DB());
    set.eNotClrCT = true;
    set.setCommandText(sql);
    return set.Open();
}

// The new set belongs to the form. On failure it is deleted, so its name becomes free again. An
// empty error means no name could be made.
Result<QString> TFStdDev::addDesignDataSource(const QString &sql)
{
    const QString name = uniqueComponentName(QStringLiteral("TDataSource"));
    if (name.isEmpty())
        return Result<QString>::failure(QString()); // no free name: nothing is made
    auto *set = new TDDSet(&m_sdm.DB(), m_sdm.ui(), this);
    set->setObjectName(name);
    set->setProperty("designDataSource", true);
    if (Status s = runDesignStatement(*set, sql); !s) {
        delete set;
        return Result<QString>::failure(s.error());
    }
    return name;
}

QWidget *TFStdDev::createDesignedControl(const DesignedControl &row, QWidget *parent)
{
    // Without a parent, the control goes on the record page; an unknown class makes nothing.
    QWidget *control = DesignedWidget::create(row.className, parent ? parent : recordPage());
    if (!control)
        return nullptr;
    control->setObjectName(row.objectName);
    DesignedWidget::apply(control, row);
    bindDesignedControl(control);
    return control;
}

// Earlier bindings and connections are removed first, so binding the same control again does not
// stack them.
void TFStdDev::bindDesignedControl(QWidget *control)
{
    m_binder.unbind(control);
    disconnect(control, nullptr, this, nullptr);
    const QString className = DesignedWidget::className(control);
    // Lookup combos are filled before the bound-class check, so they get their items whatever
    // their data source.
    if (className == QLatin1String("TcxDBLookupComboBox"))
        fillLookup(control);
    const QString field = control->property(DesignedWidget::kDataField).toString();
    const QString source = control->property(DesignedWidget::kDataSource).toString();
    // Only the screen's own data source edits the record; another name finds nothing to
    // bind to when the screen is opened again.
    const bool onMainSet = source.isEmpty() || source == QLatin1String("dsDBG");
    if (!DesignNames::isBoundClass(className) || field.isEmpty() || !onMainSet)
        return;
    m_binder.bind(field, control, className == QLatin1String("TcxDBLabel"));
    updateRecordPage();
}

// Signals are blocked while the items are replaced, so refilling does not count as a user's
// choice.
void TFStdDev::fillLookup(QWidget *control)
{
    auto *combo = qobject_cast<QComboBox *>(control);
    if (!combo)
        return;
    const QSignalBlocker shownNotChosen(combo);
    combo->clear();
    QString source = control->property(DesignedWidget::kListSource).toString();
    TDDSet *list = source.isEmpty() ? nullptr : designDataSet(source);
    const QString sql = control->property(DesignedWidget::kListSql).toString();
    if (!list && !sql.isEmpty()) {
        // The list's data source was made in the design mode: it comes back from its SQL.
        const Result<QString> made = addDesignDataSource(sql);
        if (!made) {
            if (!made.error().isEmpty())
                m_sdm.messages().ShowError(QStringLiteral("LoadControl Hata :") + made.error());
            return;
        }
        source = *made;
        control->setProperty(DesignedWidget::kListSource, source);
        list = designDataSet(source);
    }
    if (!list || !list->Active())
        return;
    // The list's current statement is written back to the control, so the list can be rebuilt from
    // it when the screen opens again.
    if (list != &m_set)
        control->setProperty(DesignedWidget::kListSql, list->commandText());
    // Several names are written with ";" between them; the first is shown.
    const QString shown = control->property(DesignedWidget::kListFields).toString()
                              .section(QLatin1Char(';'), 0, 0).trimmed();
    const QString key = control->property(DesignedWidget::kKeyFields).toString()
                            .section(QLatin1Char(';'), 0, 0).trimmed();
    // Each of the display and key fields falls back to the other: a list field "ADI;SOYADI" with
    // no key field shows ADI and stores ADI. Either field missing from the list leaves the combo
    // empty.
    const int shownAt = list->FieldIndex(shown.isEmpty() ? key : shown);
    const int keyAt = list->FieldIndex(key.isEmpty() ? shown : key);
    if (shownAt < 0 || keyAt < 0)
        return;
    for (int r = 0; r < list->RecordCount(); ++r)
        combo->addItem(list->value(r, shownAt).toString(), list->value(r, keyAt).toString());
}

// Adds the controls stored for this screen. Names already present, classes that are not editors,
// and bound controls whose field is missing from the open main set are skipped, the last with an
// error.
void TFStdDev::loadDesignedControls()
{
    if (objectName().isEmpty())
        return;
    const Result<QList<DesignedControl>> rows
        = DesignedControl::read(m_sdm.DB(), m_sdm.ui(), objectName());
    if (!rows)
        return m_sdm.messages().StatusMessage(rows.error(), 0);

    QList<QPair<QWidget *, QString>> parents;
    for (const DesignedControl &row : *rows) {
        if (row.objectName.isEmpty() || findChild<QWidget *>(row.objectName))
            continue; // already part of the screen
        if (!DesignNames::isEditorClass(row.className))
            continue;
        if (DesignNames::isBoundClass(row.className) && m_set.Active() && !row.field.isEmpty()
            && m_set.FieldIndex(row.field) < 0
            && (row.dataSource.isEmpty() || row.dataSource == QLatin1String("dsDBG"))) {
            m_sdm.messages().ShowError(QStringLiteral("LoadControl Hata :")
                + QStringLiteral("%1 alanı %2 tablosunda yok").arg(row.field, m_set.eTableName));
            continue;
        }
        if (QWidget *control = createDesignedControl(row, recordPage()))
            parents.append({ control, row.parentName });
    }
    // Parents after every control exists: one added control may hold another.
    for (const auto &[control, parentName] : parents) {
        auto *parent = parentName.isEmpty() ? nullptr : findChild<QWidget *>(parentName);
        if (parent && parent != control && parent != control->parentWidget()
            && !control->isAncestorOf(parent)) {
            const QRect at = control->geometry();
            const bool shown = control->isVisibleTo(control->parentWidget());
            control->setParent(parent);
            control->setGeometry(at);
            control->setVisible(shown);
        }
    }
}

void TFStdDev::AFormDizayn()
{
    // The design mode runs statements the user writes: only who knows the system password.
    if (!SystemPasswords(m_sdm.params(), m_sdm.messages()).AskSystemPassword())
        return;
    FormDesignMode::start(*this);
}
