/*
 * Runs one design session over a screen's record page. start keeps at most one session alive
 * through a guarded pointer. begin opens the inspector and tool windows and wires up
 * FormDesigner's signals. stop puts the title and page back and deletes the session. Controls are
 * placed, pasted, renamed and edited through DesignedWidget properties. save walks the tool form's
 * component list, writes one FORMDETAY row for each designed control and its designed children,
 * and removes the rows of names gathered in m_deleted. Rows that are cut or copied go into a
 * clipboard shared by the whole run, so they can be pasted on another screen. Data-source and
 * field requests are passed on to the screen.
 */
#include "forms/ui/design/FormDesignMode.h"

#include "data/TFSDM.h"
#include "data/TableColumns.h"
#include "forms/DesignNames.h"
#include "forms/FormRecord.h"
#include "forms/ui/TFStdDev.h"
#include "forms/ui/design/DesignedWidget.h"
#include "forms/ui/design/FormDesigner.h"
#include "forms/ui/design/TfrmObjectInspector.h"
#include "forms/ui/design/TfrmToolForm.h"

#include <QHash>
#include <QStackedWidget>
#include <QWidget>

namespace {

// The guarded pointer becomes null once the session is deleted by stop's deleteLater, so current()
// then returns null.
QPointer<FormDesignMode> s_current;
// Cut or copied controls, for pasting on this or another screen during the run.
QList<DesignedControl> s_clipboard;

bool isIdentifier(const QString &name)
{
    // A name must start with a letter or an underscore, and the rest may only be letters, digits
    // or underscores. For example, "_x2" is accepted and "1Ad" is refused.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace

FormDesignMode *FormDesignMode::start(TFStdDev &form)
{
    // Starting on the same screen returns the running session. A session on another screen is
    // stopped first.
    if (s_current) {
        if (&s_current->form() == &form)
            return s_current;
        s_current->stop();
    }
    auto *mode = new FormDesignMode(form);
    s_current = mode;
    mode->begin();
    return mode;
}

FormDesignMode *FormDesignMode::current()
{
    return s_current;
}

// The session is a child of the screen, so it is deleted together with it.
FormDesignMode::FormDesignMode(TFStdDev &form) : QObject(&form), m_form(&form)
{
    m_designer = new FormDesigner(&form, this);
    // Only widgets carrying the kClass marker can be selected, moved or deleted.
    m_designer->setDesignable([](const QWidget *w) { return DesignedWidget::isDesigned(w); });
    m_designer->setSurface(form.recordPage());
}

TFSDM &FormDesignMode::sdm() const
{
    return m_form->sdm();
}

FormDesignMode::~FormDesignMode()
{
    delete m_tool;
    delete m_inspector;
}

void FormDesignMode::begin()
{
    TFStdDev &f = *m_form;
    m_title = f.windowTitle();
    // The title and page are kept so that stop can put them back.
    m_page = f.currentPage();
    // The designed controls live on the record page, which the screen may not show yet.
    f.m_pages->setCurrentIndex(TFStdDev::Kayit);
    // PCChange runs after the page index is set, so the screen does its usual page-change work for
    // the record page.
    f.PCChange();

    m_inspector = new TfrmObjectInspector(*this, &f);
    m_tool = new TfrmToolForm(*this, &f);
    m_designer->setActive(true);
    // A screen closed while it is designed ends the mode.
    connect(&f, &TFStdDev::closed, this, &FormDesignMode::stop);
    connect(m_designer, &FormDesigner::selectionChanged, this, &FormDesignMode::selectionChanged);
    connect(m_designer, &FormDesigner::controlMovedOrSized, this, &FormDesignMode::controlChanged);
    connect(m_designer, &FormDesigner::placeRequested, this,
        [this](const QString &className, QWidget *container, const QPoint &at) {
            place(className, container, at);
        });
    connect(m_designer, &FormDesigner::placementEnded, m_tool, &TfrmToolForm::resetPalette);
    connect(m_designer, &FormDesigner::controlDoubleClicked, this, [this](QWidget *w) {
        m_form->sdm().messages().ShowInfo(QStringLiteral("Double-click on ") + w->objectName());
    });
    connect(m_designer, &FormDesigner::aboutToDelete, this, [this](QWidget *w) {
        if (!w->objectName().isEmpty())
            m_deleted << w->objectName();
    });
    connect(m_designer, &FormDesigner::cutRequested, this, &FormDesignMode::cut);
    connect(m_designer, &FormDesigner::copyRequested, this, &FormDesignMode::copy);
    connect(m_designer, &FormDesigner::pasteRequested, this, &FormDesignMode::paste);
    // What was designed earlier is part of the design being saved.
    for (QWidget *w : m_designer->designableControls())
        listControl(w);
    m_tool->show();
    // The inspector's component list is built after the tool form has listed every control.
    m_inspector->rebuildComponents();
    m_inspector->showControls({});
    m_inspector->show();
    selectionChanged();
}

void FormDesignMode::stop()
{
    // m_stopping blocks a second run, since the screen's closed signal and start can both call
    // stop.
    if (m_stopping)
        return;
    m_stopping = true;
    m_designer->setActive(false);
    delete m_inspector;
    if (m_tool)
        m_tool->deleteLater();
    if (m_form) {
        m_form->setWindowTitle(m_title);
        // The page that was in front before designing began is shown again.
        m_form->setPage(TFStdDev::Page(m_page));
    }
    emit ended();
    deleteLater();
}

QString FormDesignMode::uniqueName(const QString &className) const
{
    return m_form->uniqueComponentName(className);
}

QWidget *FormDesignMode::place(const QString &className, QWidget *container, const QPoint &at)
{
    // An empty name means no free name was found.
    const QString name = uniqueName(className);
    if (name.isEmpty())
        return nullptr; // no free name: nothing is placed
    DesignedControl row;
    row.objectName = name;
    row.className = className;
    row.left = at.x();
    row.top = at.y();
    // A new label shows its own name, and a bound class starts on the main data source.
    row.fieldLabel = className == QLatin1String("TcxLabel") ? name : QString();
    if (DesignNames::isBoundClass(className))
        row.dataSource = QStringLiteral("dsDBG");
    QWidget *control = m_form->createDesignedControl(row, container);
    if (!control)
        return nullptr;
    control->show();
    listControl(control);
    m_inspector->rebuildComponents();
    // Selecting the new control sends selectionChanged, which fills the inspector with it.
    m_designer->select(control);
    return control;
}

void FormDesignMode::listControl(QWidget *control)
{
    m_tool->addComponent(control);
}

void FormDesignMode::selectionChanged()
{
    if (!m_form)
        return;
    m_inspector->showControls(m_designer->selection());
    m_form->setWindowTitle(selectionDescription());
}

void FormDesignMode::controlChanged(QWidget *control)
{
    // The title follows every move or resize, but the inspector is refreshed only when the changed
    // control is selected.
    m_form->setWindowTitle(selectionDescription());
    if (m_designer->selection().contains(control))
        m_inspector->refresh();
}

QString FormDesignMode::selectionDescription() const
{
    const QList<QWidget *> &sel = m_designer->selection();
    if (sel.isEmpty())
        return QStringLiteral("[no selected controls]");
    const QWidget *w = sel.first();
    // Only the first selected control is described.
    return QStringLiteral("Name: %1; Class: %2; Left: %3; Top: %4; Width: %5; Height: %6")
        .arg(w->objectName(), DesignedWidget::className(w))
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

void FormDesignMode::saveControl(QWidget *control, QStringList &saved, QStringList &failures)
{
    // The saved list stops a control from being written twice when it is reached both from the
    // tool list and as the child of another control.
    if (!control || control == m_form || control->objectName().isEmpty()
        || saved.contains(control->objectName()) || !control->parentWidget())
        return;
    saved << control->objectName();
    TFSDM &sdm = m_form->sdm();
    if (Status s = DesignedControl::write(sdm.DB(), sdm.ui(), m_form->objectName(),
            DesignedWidget::rowOf(control));
        !s)
        failures << control->objectName() + QStringLiteral(": ") + s.error();
    // Only direct children carrying the marker are followed, so each container is written before
    // the controls inside it.
    for (QWidget *child : control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (DesignedWidget::isDesigned(child))
            saveControl(child, saved, failures);
}

Status FormDesignMode::save()
{
    if (m_form->objectName().isEmpty())
        return Status::failure(QStringLiteral("Adı olmayan formun tasarımı kaydedilemez"));
    TFSDM &sdm = m_form->sdm();
    QStringList failures;
    // A control deleted here must not come back at the next opening.
    for (const QString &name : std::as_const(m_deleted))
        if (!m_form->findChild<QWidget *>(name))
            if (Status s = DesignedControl::remove(sdm.DB(), sdm.ui(), m_form->objectName(), name);
                !s)
                failures << name + QStringLiteral(": ") + s.error();
    m_deleted.clear();
    QStringList saved;
    for (QWidget *control : m_tool->components())
        saveControl(control, saved, failures);
    // The window's size and maximized state are stored with the design.
    const bool maximized = m_form->windowState().testFlag(Qt::WindowMaximized);
    if (Status s = FormRecord::storeWindow(sdm.DB(), sdm.ui(), m_form->objectName(), maximized,
            m_form->width(), m_form->height());
        !s)
        failures << s.error();
    // All failures are gathered and returned together, one per line, after every step has been
    // tried.
    if (!failures.isEmpty())
        return Status::failure(QStringLiteral("Form tasarımı kaydedilemedi:\n")
            + failures.join(QLatin1Char('\n')));
    return {};
}

void FormDesignMode::loadFromFile()
{
    // After the screen loads its stored controls, each designable control is shown and listed, and
    // the inspector and designer catch up.
    m_form->loadDesignedControls();
    for (QWidget *w : m_designer->designableControls()) {
        w->show();
        listControl(w);
    }
    m_inspector->rebuildComponents();
    m_designer->refresh();
}

void FormDesignMode::copy()
{
    QList<DesignedControl> rows;
    for (QWidget *w : m_designer->selection())
        rows << DesignedWidget::rowOf(w);
    // An empty selection leaves the clipboard as it was.
    if (!rows.isEmpty())
        s_clipboard = rows;
}

void FormDesignMode::cut()
{
    copy();
    // The designer deletes the controls and sends aboutToDelete for each one, which adds its name
    // to m_deleted.
    m_designer->deleteSelection();
}

void FormDesignMode::paste()
{
    QList<QWidget *> pasted;
    // Each row is taken by value, so renaming it here leaves the clipboard unchanged and the rows
    // can be pasted again.
    for (DesignedControl row : std::as_const(s_clipboard)) {
        // A copy beside its original takes a name of its own and steps aside.
        if (row.objectName.isEmpty() || m_form->findChild<QObject *>(row.objectName)) {
            row.objectName = uniqueName(row.className);
            row.left += m_designer->gridSize;
            row.top += m_designer->gridSize;
        }
        if (row.objectName.isEmpty())
            continue;
        QWidget *parent = m_form->findChild<QWidget *>(row.parentName);
        // The control goes on the record page when its old parent is missing from this screen or
        // is neither the record page nor a designable container.
        if (!parent || !(parent == m_form->recordPage() || m_designer->isDesignable(parent)))
            parent = m_form->recordPage();
        if (QWidget *w = m_form->createDesignedControl(row, parent)) {
            w->show();
            listControl(w);
            pasted << w;
        }
    }
    m_inspector->rebuildComponents();
    m_designer->setSelection(pasted);
}

QStringList FormDesignMode::propertyPaths(const QWidget *control)
{
    // What a FORMDETAY row keeps: a setting the next opening would forget is not offered.
    QStringList paths { QStringLiteral("Name"), QStringLiteral("Left"), QStringLiteral("Top"),
        QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Visible"),
        QStringLiteral("TabOrder") };
    const QString cls = DesignedWidget::className(control);
    if (cls == QLatin1String("TcxLabel") || cls == QLatin1String("TcxDBCheckBox"))
        paths << QStringLiteral("Caption");
    if (DesignNames::isBoundClass(cls))
        paths << QStringLiteral("DataBinding.DataSource") << QStringLiteral("DataBinding.DataField");
    if (cls == QLatin1String("TcxDBComboBox") || cls == QLatin1String("TcxDBRadioGroup"))
        paths << QStringLiteral("Properties.Items");
    if (cls == QLatin1String("TcxDBLookupComboBox"))
        paths << QStringLiteral("Properties.ListSource") << QStringLiteral("Properties.ListFieldNames")
              << QStringLiteral("Properties.KeyFieldNames");
    // Paths that DesignNames does not show are removed at the end, whichever class added them.
    paths.removeIf([](const QString &p) { return !DesignNames::shownProperty(p); });
    return paths;
}

QVariant FormDesignMode::property(const QWidget *w, const QString &path) const
{
    if (path == QLatin1String("Name"))
        return w->objectName();
    if (path == QLatin1String("Left"))
        return w->x();
    if (path == QLatin1String("Top"))
        return w->y();
    if (path == QLatin1String("Width"))
        return w->width();
    if (path == QLatin1String("Height"))
        return w->height();
    if (path == QLatin1String("Visible"))
        return w->isVisibleTo(w->parentWidget());
    if (path == QLatin1String("Caption"))
        return DesignedWidget::caption(w);
    if (path == QLatin1String("Properties.Items"))
        return DesignedWidget::items(w);
    // Any other path is read as the dynamic property of the same name, which matches the binding
    // and list constants in DesignedWidget.
    return w->property(path.toLatin1().constData());
}

Status FormDesignMode::setProperty(QWidget *w, const QString &path, const QVariant &value)
{
    // The screen's own widgets do not carry the marker, so they cannot be changed.
    if (!m_designer->isDesignable(w))
        return Status::failure(QStringLiteral("Formun kendi bileşenleri değiştirilemez"));
    const QString text = value.toString();
    if (path == QLatin1String("Name")) {
        // Setting the current name again is accepted and changes nothing.
        if (text == w->objectName())
            return {};
        if (!isIdentifier(text))
            return Status::failure(QStringLiteral("Geçersiz bileşen adı: ") + text);
        // A name is refused if any object under the screen, or the screen itself, already has it.
        if (m_form->findChild<QObject *>(text) || m_form->objectName() == text)
            return Status::failure(QStringLiteral("Bu adda bir bileşen zaten var: ") + text);
        // The row under the old name goes at the next save; the new name gets its own.
        m_deleted << w->objectName();
        w->setObjectName(text);
        m_tool->renameComponent(w);
        m_inspector->rebuildComponents();
    } else if (path == QLatin1String("Left") || path == QLatin1String("Top")) {
        const int v = value.toInt();
        // Only the named coordinate changes and the other stays where it is.
        w->move(path == QLatin1String("Left") ? v : w->x(), path == QLatin1String("Top") ? v : w->y());
    } else if (path == QLatin1String("Width") || path == QLatin1String("Height")) {
        // Sizes have a floor of 4 pixels, so a width of 0 becomes 4.
        const int v = qMax(4, value.toInt());
        w->resize(path == QLatin1String("Width") ? v : w->width(),
            path == QLatin1String("Height") ? v : w->height());
    } else if (path == QLatin1String("Visible")) {
        w->setVisible(value.toBool());
    } else if (path == QLatin1String("Caption")) {
        DesignedWidget::setCaption(w, text);
    } else if (path == QLatin1String("Properties.Items")) {
        DesignedWidget::setItems(w, text);
    } else if (path == QLatin1String("TabOrder")) {
        w->setProperty(DesignedWidget::kTabOrder, value.toInt());
    } else if (path == QLatin1String("DataBinding.DataSource")
        || path == QLatin1String("DataBinding.DataField")) {
        // A field is checked only against an active dataset that can be found. An empty field name
        // is always accepted.
        if (path == QLatin1String("DataBinding.DataField") && !text.isEmpty()) {
            TDDSet *set = dataSetOf(w->property(DesignedWidget::kDataSource).toString());
            if (set && set->Active() && set->FieldIndex(text) < 0)
                return Status::failure(QStringLiteral("Veri kaynağında böyle bir alan yok: ") + text);
        }
        w->setProperty(path.toLatin1().constData(), text);
        // The control is bound again at once, so a changed source or field shows its data.
        m_form->bindDesignedControl(w);
    } else if (path.startsWith(QLatin1String("Properties.List"))
        || path == QLatin1String("Properties.KeyFieldNames")) {
        w->setProperty(path.toLatin1().constData(), text);
        if (path == QLatin1String("Properties.ListSource"))
            w->setProperty(DesignedWidget::kListSql, QString()); // taken from the new source
        m_form->bindDesignedControl(w);
    } else {
        // Any other path stores the value as a dynamic property without conversion.
        w->setProperty(path.toLatin1().constData(), value);
    }
    // The inspector shows the new value when it is done with its editor (it made the change).
    m_form->setWindowTitle(selectionDescription());
    m_designer->refresh();
    return {};
}

QStringList FormDesignMode::dataSourceNames() const
{
    // The main data source always comes first, followed by direct child datasets marked as design
    // data sources.
    QStringList names { QStringLiteral("dsDBG") };
    for (TDDSet *set : m_form->findChildren<TDDSet *>(Qt::FindDirectChildrenOnly))
        if (set->property("designDataSource").toBool())
            names << set->objectName();
    return names;
}

TDDSet *FormDesignMode::dataSetOf(const QString &sourceName) const
{
    return m_form->designDataSet(sourceName);
}

Status FormDesignMode::runStatement(TDDSet &set, const QString &sql)
{
    return m_form->runDesignStatement(set, sql);
}

Result<QString> FormDesignMode::newDataSource(const QString &sql)
{
    return m_form->addDesignDataSource(sql);
}

const QStringList &FormDesignMode::fieldClasses()
{
    static const QStringList classes { QStringLiteral("TStringField"),
        QStringLiteral("TIntegerField"), QStringLiteral("TFloatField"),
        QStringLiteral("TDateTimeField"), QStringLiteral("TBlobField") };
    return classes;
}

Status FormDesignMode::newField(
    const QString &sourceName, const QString &field, const QString &fieldClass)
{
    TDDSet *set = dataSetOf(sourceName);
    if (!set)
        return Status::failure(QStringLiteral("Veri kaynağının tablosu yok"));
    if (!isIdentifier(field))
        return Status::failure(QStringLiteral("Geçersiz alan adı: ") + field);
    // A field that already exists counts as success, and nothing is changed.
    if (set->FieldIndex(field) >= 0)
        return {};
    if (set->eTableName.isEmpty())
        return Status::failure(QStringLiteral("Yeni alan yalnız bir tablonun veri kaynağına eklenir"));
    static const QHash<QString, ColumnDef> kinds {
        { QStringLiteral("TStringField"), { {}, ColumnType::Text, 100 } },
        { QStringLiteral("TIntegerField"), { {}, ColumnType::Integer } },
        { QStringLiteral("TFloatField"), { {}, ColumnType::Float } },
        { QStringLiteral("TDateTimeField"), { {}, ColumnType::DateTime } },
        { QStringLiteral("TBlobField"), { {}, ColumnType::Memo } },
    };
    // An unknown field class falls back to a text column of size 100, the same as TStringField.
    ColumnDef def = kinds.value(fieldClass, { {}, ColumnType::Text, 100 });
    // Column names are stored in upper case. For example, "tutar" becomes TUTAR.
    def.name = field.toUpper();
    // The table gets the column, and the dataset reads it from then on.
    TDDSet probe(set->connection(), set->userInterface());
    probe.eTableName = set->eTableName;
    probe.AddFieldDef(def);
    if (Status s = EnsureTableColumns(probe); !s)
        return s;
    // Any other dataset is simply reopened. The main dataset goes through a post, a close and a
    // list refresh so that the grid picks up the new column.
    if (set != &m_form->tDBG())
        return ReopenDataSet(*set);
    // The record being edited is kept before the list is read again with the new column.
    if (set->state() == TDDSet::dsEdit || set->state() == TDDSet::dsInsert)
        if (Status s = set->Post(); !s)
            return s;
    set->Close();
    return m_form->RefreshList();
}
