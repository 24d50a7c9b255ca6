/*
 * A floating property window for the design mode. The combo lists the screen first and then its
 * designable controls; picking one selects it in the designer. showControls stores the selection,
 * and refresh() rebuilds the grid. Each row shows the translated name of a property path common to
 * all selected controls, with an editor chosen by the path's kind. Editors send values to
 * commit(), which sets them on every live selected control and queues a refresh. Source and field
 * combos also offer entries that open the new-data-source and new-field dialogs. m_filling keeps
 * commits out while the grid is rebuilt.
 */
#include "forms/ui/design/TfrmObjectInspector.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/DesignNames.h"
#include "forms/ui/TFStdDev.h"
#include "forms/ui/design/DesignedWidget.h"
#include "forms/ui/design/FormDesignMode.h"
#include "forms/ui/design/FormDesigner.h"
#include "forms/ui/design/TfrmNewDataSource.h"
#include "forms/ui/design/TfrmNewField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Paths edited with a spin box.
bool isNumber(const QString &path)
{
    static const QStringList numbers { QStringLiteral("Left"), QStringLiteral("Top"),
        QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("TabOrder") };
    return numbers.contains(path);
}

// Paths edited with a check box.
bool isFlag(const QString &path)
{
    static const QStringList flags { QStringLiteral("Visible") };
    return flags.contains(path);
}

// Paths naming a data source; their combos list the mode's data sources after the new-source
// entry.
bool isSource(const QString &path)
{
    return path == QLatin1String("DataBinding.DataSource")
        || path == QLatin1String("Properties.ListSource");
}

// Paths naming fields of the dataset behind a source; which source is read from a sibling path in
// makeEditor.
bool isFieldList(const QString &path)
{
    return path == QLatin1String("DataBinding.DataField")
        || path == QLatin1String("Properties.ListFieldNames")
        || path == QLatin1String("Properties.KeyFieldNames");
}

} // namespace

TfrmObjectInspector::TfrmObjectInspector(FormDesignMode &mode, QWidget *form)
    : QWidget(form, Qt::Tool | Qt::WindowStaysOnTopHint), m_mode(mode)
{
    setObjectName(QStringLiteral("frmObjectInspector"));
    setWindowTitle(QStringLiteral("Özellikler"));
    build();
    resize(300, 420);
}

void TfrmObjectInspector::build()
{
    auto *root = new QVBoxLayout(this);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("cmbObjectInspector"));
    root->addWidget(m_combo);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tbcObjectInspector"));
    m_tabs->addTab(QStringLiteral("Özellikler"));
    m_tabs->addTab(QStringLiteral("Olaylar"));
    root->addWidget(m_tabs);
    // Column 0 holds the translated name with the raw path in Qt::UserRole. Column 1 holds an
    // editor widget, or plain text for the screen. NoEditTriggers leaves the cell widgets as the
    // only way to edit.
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("cmpObjectInspector"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(m_grid, 1);
    // activated fires only on a user pick. The screen's entry carries null data, so w is null and
    // the selection is then cleared.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        auto *w = qobject_cast<QWidget *>(m_combo->itemData(index).value<QObject *>());
        m_mode.designer().select(w);
        if (!w)
            m_mode.designer().clearSelection();
    });
    // The screen's controls have no events of their own to set: the events page is empty.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { refresh(); });
}

void TfrmObjectInspector::rebuildComponents()
{
    // Signals are blocked so clearing and refilling does not notify listeners. Entry 0 is always
    // the screen with null data, which showControls relies on.
    const QSignalBlocker quiet(m_combo);
    m_combo->clear();
    m_combo->addItem(m_mode.form().objectName(), QVariant::fromValue<QObject *>(nullptr));
    for (QWidget *w : m_mode.designer().designableControls())
        m_combo->addItem(w->objectName(), QVariant::fromValue<QObject *>(w));
}

void TfrmObjectInspector::showControls(const QList<QWidget *> &controls)
{
    // Kept as QPointer, so a control deleted later reads as null; refresh and commit skip such
    // entries.
    m_controls.clear();
    for (QWidget *w : controls)
        m_controls << w;
    const QSignalBlocker quiet(m_combo);
    // An empty list looks up null and finds the screen at index 0; a control not in the combo
    // gives -1, which is clamped to 0.
    m_combo->setCurrentIndex(
        qMax(0, m_combo->findData(QVariant::fromValue<QObject *>(controls.value(0)))));
    refresh();
}

void TfrmObjectInspector::refresh()
{
    // commit() returns at once while this is set, so values placed during the rebuild are not
    // written back.
    m_filling = true;
    m_grid->setRowCount(0);
    m_paths.clear();
    QWidget *first = m_controls.isEmpty() ? nullptr : m_controls.first().data();
    if (m_tabs->currentIndex() == 0) {
        // Rows start from the first control's paths in its order. Each selected control then
        // removes the paths it lacks; with paths Left, Top, Caption and Left, Top, only Left and
        // Top remain.
        if (first)
            m_paths = FormDesignMode::propertyPaths(first);
        else
            m_paths = { QStringLiteral("Name"), QStringLiteral("Width"), QStringLiteral("Height") };
        // With several selected, what they all have.
        for (const QPointer<QWidget> &w : std::as_const(m_controls))
            if (w)
                m_paths.removeIf([&w](const QString &p) {
                    return !FormDesignMode::propertyPaths(w).contains(p);
                });
    }
    m_grid->setRowCount(int(m_paths.size()));
    for (int r = 0; r < m_paths.size(); ++r) {
        auto *name = new QTableWidgetItem(DesignNames::turkishName(m_paths.at(r)));
        name->setData(Qt::UserRole, m_paths.at(r));
        m_grid->setItem(r, 0, name);
        if (first) {
            // The editor reads its value from the first control only, so with several selected it
            // shows the first one's value.
            m_grid->setCellWidget(r, 1, makeEditor(m_paths.at(r)));
        } else {
            // The screen's own values: shown, never changed here.
            QWidget &form = m_mode.form();
            const QString p = m_paths.at(r);
            // For the screen the paths are exactly Name, Width and Height, so any path other than
            // the first two is Height.
            const QString v = p == QLatin1String("Name") ? form.objectName()
                : p == QLatin1String("Width")            ? QString::number(form.width())
                                                         : QString::number(form.height());
            m_grid->setItem(r, 1, new QTableWidgetItem(v));
        }
    }
    m_grid->resizeColumnToContents(0);
    m_filling = false;
}

// The translated names from column 0, not the paths.
QStringList TfrmObjectInspector::shownNames() const
{
    QStringList out;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        out << m_grid->item(r, 0)->text();
    return out;
}

QWidget *TfrmObjectInspector::editorOf(const QString &path) const
{
    // m_paths and the grid rows are filled in the same order, so the index of a path is its row.
    // An unknown path, or any path on the events tab, gives nullptr.
    const int r = int(m_paths.indexOf(path));
    return r < 0 ? nullptr : m_grid->cellWidget(r, 1);
}

QStringList TfrmObjectInspector::choicesOf(const QString &path) const
{
    QStringList out;
    // Empty when the editor is absent or is not a combo.
    if (auto *combo = qobject_cast<QComboBox *>(editorOf(path)))
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
    return out;
}

QWidget *TfrmObjectInspector::makeEditor(const QString &path)
{
    // Called only from refresh() when the first control is live, so first() is valid here.
    QWidget *w = m_controls.first();
    const QVariant value = m_mode.property(w, path);
    if (isNumber(path)) {
        auto *spin = new QSpinBox;
        // Left and Top may go to -5000, sizes and TabOrder start at 0, and all stop at 10000;
        // QSpinBox clamps values outside this range.
        spin->setRange(path == QLatin1String("Left") || path == QLatin1String("Top") ? -5000 : 0,
            10000);
        spin->setValue(value.toInt());
        // Without keyboard tracking, typing 120 commits once when editing finishes, not as 1, 12,
        // 120.
        spin->setKeyboardTracking(false);
        connect(spin, &QSpinBox::valueChanged, this, [this, path](int v) { commit(path, v); });
        return spin;
    }
    if (isFlag(path)) {
        auto *box = new QCheckBox;
        box->setChecked(value.toBool());
        connect(box, &QCheckBox::toggled, this, [this, path](bool on) { commit(path, on); });
        return box;
    }
    if (isSource(path) || isFieldList(path)) {
        auto *combo = new QComboBox;
        // A binding's source and field can only be picked from the list; the list paths can also
        // be typed.
        combo->setEditable(path != QLatin1String("DataBinding.DataSource")
            && path != QLatin1String("DataBinding.DataField"));
        if (isSource(path)) {
            combo->addItem(DesignNames::kNewDataSource);
            combo->addItems(m_mode.dataSourceNames());
        } else {
            // The fields of the dataset behind the source that the binding (or the list)
            // names; nothing without one.
            const QString source = m_mode.property(w,
                path == QLatin1String("DataBinding.DataField") ? QStringLiteral("DataBinding.DataSource")
                                                               : QStringLiteral("Properties.ListSource"))
                                       .toString();
            // A list path with an empty source offers no fields. DataField still lists fields when
            // dataSetOf returns a set for an empty name. Only DataField gets the new-field entry.
            if (TDDSet *set = m_mode.dataSetOf(source); set && (!source.isEmpty()
                || path == QLatin1String("DataBinding.DataField"))) {
                if (path == QLatin1String("DataBinding.DataField"))
                    combo->addItem(DesignNames::kNewField);
                for (const TDDField &f : set->Fields())
                    combo->addItem(f.name);
            }
        }
        // The current index is set quietly. A value not in the list gives -1 and no selection;
        // editable combos then show the raw value as text.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->findText(value.toString()));
        if (combo->isEditable())
            combo->setEditText(value.toString());
        // The two special entries open dialogs instead of being stored as a value.
        connect(combo, &QComboBox::textActivated, this, [this, path](const QString &text) {
            if (text == DesignNames::kNewDataSource)
                chooseNewDataSource(path);
            else if (text == DesignNames::kNewField)
                chooseNewField(path);
            else
                commit(path, text);
        });
        return combo;
    }
    // Items are stored one per line and shown on one line with ';' between them: "A\nB" shows as
    // "A;B", and typed "A;B" is stored as "A\nB".
    auto *edit = new QLineEdit(path == QLatin1String("Properties.Items")
            ? value.toString().split(QLatin1Char('\n')).join(QLatin1Char(';'))
            : value.toString());
    if (path == QLatin1String("Properties.Items"))
        edit->setToolTip(QStringLiteral("Elemanları ; ile ayırınız"));
    connect(edit, &QLineEdit::editingFinished, this, [this, path, edit] {
        const QString text = path == QLatin1String("Properties.Items")
            ? edit->text().split(QLatin1Char(';')).join(QLatin1Char('\n'))
            : edit->text();
        // editingFinished also fires when focus leaves without a change; comparing with the stored
        // value skips a needless commit.
        if (text != m_mode.property(m_controls.value(0), path).toString())
            commit(path, text);
    });
    return edit;
}

void TfrmObjectInspector::commit(const QString &path, const QVariant &value)
{
    if (m_filling)
        return;
    QStringList failures;
    // A copy is iterated, so a change to m_controls while properties are set does not disturb the
    // loop.
    const QList<QPointer<QWidget>> controls = m_controls;
    for (const QPointer<QWidget> &w : controls) {
        if (!w)
            continue;
        // All failures are collected; if two of three controls refuse, both messages appear in one
        // dialog, one per line.
        if (Status s = m_mode.setProperty(w, path, value); !s)
            failures << s.error();
        if (path == QLatin1String("Name"))
            break; // a name belongs to one control
    }
    if (!failures.isEmpty())
        m_mode.sdm().messages().ShowError(failures.join(QLatin1Char('\n')));
    // The field list follows the data source; the rest shows what was taken.
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void TfrmObjectInspector::chooseNewDataSource(const QString &path)
{
    TfrmNewDataSource dialog(m_mode, this);
    // On cancel the combo still shows the chosen special entry; refresh() puts back the stored
    // value.
    if (dialog.exec() != QDialog::Accepted) {
        refresh();
        return;
    }
    const Result<QString> made = m_mode.newDataSource(dialog.sql());
    if (!made) {
        // A failure with an empty message stays silent and only restores the editors.
        if (!made.error().isEmpty())
            m_mode.sdm().messages().ShowError(made.error());
        refresh();
        return;
    }
    commit(path, *made);
}

void TfrmObjectInspector::chooseNewField(const QString &path)
{
    // The new field goes to the dataset behind the first control's binding; without such a dataset
    // nothing is asked.
    QWidget *w = m_controls.value(0);
    const QString source = m_mode.property(w, QStringLiteral("DataBinding.DataSource")).toString();
    if (!m_mode.dataSetOf(source)) {
        refresh();
        return;
    }
    TfrmNewField dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        refresh();
        return;
    }
    if (Status s = m_mode.newField(source, dialog.fieldName(), dialog.fieldClass()); !s) {
        m_mode.sdm().messages().ShowError(s.error());
        refresh();
        return;
    }
    // Every live selected control is marked with the field's class and a size: 100 for
    // TStringField and TBlobField, 0 for the other classes, for example TIntegerField.
    for (const QPointer<QWidget> &c : std::as_const(m_controls))
        if (c) {
            c->setProperty(DesignedWidget::kFieldType, dialog.fieldClass());
            c->setProperty(DesignedWidget::kFieldSize,
                dialog.fieldClass() == QLatin1String("TStringField")
                        || dialog.fieldClass() == QLatin1String("TBlobField")
                    ? 100
                    : 0);
        }
    // The field is created with the name as typed, but the binding stores it upper-cased, so
    // "musteri" is bound as "MUSTERI".
    commit(path, dialog.fieldName().toUpper());
}
