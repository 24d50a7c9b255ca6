/*
 * The design mode's floating tool window. Commands are QActions on this widget; those still
 * visible become a grid of buttons, each forwarding to FormDesignMode or FormDesigner. A palette
 * of control classes sets the designer's placement class, with the arrow meaning none. A list
 * shows added components and selects them on click. A context menu repeats the editing commands
 * with keyboard shortcuts. Closing the window stops the design mode.
 */
#include "forms/ui/design/TfrmToolForm.h"

#include "data/TFSDM.h"
#include "forms/DesignNames.h"
#include "forms/ui/TFStdDev.h"
#include "forms/ui/design/FormDesignMode.h"
#include "forms/ui/design/FormDesigner.h"
#include "forms/ui/design/TfrmObjectInspector.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The glyph text of a palette button: the class without its kit's prefix.
QString shortName(const QString &className)
{
    // "TcxLabel" becomes "Label"; names without the prefix are kept whole.
    return className.startsWith(QLatin1String("Tcx")) ? className.mid(3) : className;
}

} // namespace

TfrmToolForm::TfrmToolForm(FormDesignMode &mode, QWidget *form)
    : QWidget(form, Qt::Tool | Qt::WindowStaysOnTopHint), m_mode(mode)
{
    setObjectName(QStringLiteral("frmToolForm"));
    setWindowTitle(QStringLiteral("Form Tasarımı"));
    auto *root = new QVBoxLayout(this);
    auto *buttons = new QGridLayout;
    root->addLayout(buttons);

    FormDesigner &d = mode.designer();
    // Only failures that carry a message are shown; a failed status with an empty error stays
    // silent.
    const auto show = [&mode](const Status &s) {
        if (!s && !s.error().isEmpty())
            mode.sdm().messages().ShowError(s.error());
    };
    addCommand(QStringLiteral("Load from file"), QStringLiteral("Yükle"),
        [&mode] { mode.loadFromFile(); });
    addCommand(QStringLiteral("Save to file"), QStringLiteral("Kaydet"),
        [&mode, show] { show(mode.save()); });
    addCommand(QStringLiteral("Align to grid"), QStringLiteral("Izgara"), [&d] { d.alignToGrid(); });
    // No run of its own: toggling reaches lock() through toggled, so the menu's Lock item, which
    // toggles this action, locks too.
    m_lock = addCommand(QStringLiteral("Lock/unlock"), QStringLiteral("Kilit"), {});
    m_lock->setCheckable(true);
    connect(m_lock, &QAction::toggled, this, &TfrmToolForm::lock);
    addCommand(QStringLiteral("Cut (Shift+Del)"), QStringLiteral("Kes"), [&mode] { mode.cut(); });
    addCommand(QStringLiteral("Copy (Ctrl+Ins)"), QStringLiteral("Kopyala"),
        [&mode] { mode.copy(); });
    addCommand(QStringLiteral("Paste (Shift+Ins)"), QStringLiteral("Yapıştır"),
        [&mode] { mode.paste(); });
    addCommand(QStringLiteral("Delete (Del)"), QStringLiteral("Sil"),
        [&d] { d.deleteSelection(); });
    addCommand(QStringLiteral("Select All"), QStringLiteral("Tümü"), [&d] { d.selectAll(); });
    QAction *align = addCommand(QStringLiteral("Align"), QStringLiteral("Hizala"), {});
    auto *alignMenu = new QMenu(this);
    // Plain char literals holding non-ASCII text, hence the fromUtf8 below.
    const struct
    {
        const char *text;
        FormDesigner::Align how;
    } aligns[] = { { "Sollar", FormDesigner::Align::Lefts },
        { "Sağlar", FormDesigner::Align::Rights }, { "Üstler", FormDesigner::Align::Tops },
        { "Altlar", FormDesigner::Align::Bottoms },
        { "Yatay Ortalar", FormDesigner::Align::HorizontalCentres },
        { "Dikey Ortalar", FormDesigner::Align::VerticalCentres } };
    for (const auto &a : aligns)
        alignMenu->addAction(QString::fromUtf8(a.text), this, [&d, how = a.how] { d.align(how); });
    align->setMenu(alignMenu);
    QAction *size = addCommand(QStringLiteral("Size"), QStringLiteral("Boyut"), {});
    auto *sizeMenu = new QMenu(this);
    sizeMenu->addAction(QStringLiteral("Aynı Genişlik"), this,
        [&d] { d.align(FormDesigner::Align::SameWidth); });
    sizeMenu->addAction(QStringLiteral("Aynı Yükseklik"), this,
        [&d] { d.align(FormDesigner::Align::SameHeight); });
    size->setMenu(sizeMenu);
    // The alignment palette is the same choice, kept open beside the form.
    addCommand(QStringLiteral("Show alignment palette"), QStringLiteral("Hizalama"),
        [alignMenu, this] { alignMenu->popup(mapToGlobal(rect().bottomLeft())); });
    addCommand(QStringLiteral("Object Inspector"), QStringLiteral("Özellikler"), [&mode] {
        // Does nothing when the mode has no inspector.
        if (mode.inspector()) {
            mode.inspector()->show();
            mode.inspector()->raise();
        }
    });
    // Created but hidden, so they get no button yet still exist as actions in m_commands.
    for (const char *none : { "Properties", "About", "Tab order" })
        addCommand(QLatin1String(none), QLatin1String(none), {})->setVisible(false);
    // Seven buttons per row: the ninth visible action (at 8) goes to row 1, column 1. The 13
    // visible commands fill rows 0 and 1.
    int at = 0;
    for (QAction *a : actions()) {
        if (!a->isVisible())
            continue;
        auto *b = new QToolButton(this);
        b->setDefaultAction(a);
        // Align and Size open their menus on the first click; buttons without a menu trigger their
        // action.
        b->setPopupMode(QToolButton::InstantPopup);
        buttons->addWidget(b, at / 7, at % 7);
        ++at;
    }

    buildPalette();
    root->addWidget(m_pages);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("cmpList"));
    root->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemClicked, this, [&d](QListWidgetItem *item) {
        if (auto *w = qobject_cast<QWidget *>(item->data(Qt::UserRole).value<QObject *>()))
            d.select(w);
    });
    // Built after the button loop: the menu's shortcut actions are also added to this widget and
    // would otherwise become buttons.
    buildMenu();
    resize(460, 360);
}

QAction *TfrmToolForm::addCommand(const QString &hint, const QString &text, std::function<void()> run)
{
    auto *a = new QAction(text, this);
    a->setToolTip(hint);
    a->setObjectName(hint);
    // Without run the action only shows, as Lock and the menu holders need.
    if (run)
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    addAction(a);
    m_commands.insert(hint, a);
    return a;
}

void TfrmToolForm::buildPalette()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcMain"));
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    // Exclusive, so checking one button unchecks the rest; the arrow starts checked to match an
    // empty placement class.
    m_palette = new QButtonGroup(this);
    m_palette->setExclusive(true);
    auto *arrow = new QToolButton(page);
    arrow->setObjectName(QStringLiteral("Arrow"));
    arrow->setText(QStringLiteral("↖"));
    arrow->setToolTip(QStringLiteral("Seçim"));
    arrow->setCheckable(true);
    arrow->setChecked(true);
    m_palette->addButton(arrow);
    row->addWidget(arrow);
    for (const QString &className : DesignNames::paletteClasses()) {
        auto *b = new QToolButton(page);
        b->setObjectName(className);
        b->setText(shortName(className));
        b->setToolTip(className);
        b->setCheckable(true);
        m_palette->addButton(b);
        row->addWidget(b);
    }
    row->addStretch();
    connect(m_palette, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) {
        const QString cls = b->objectName() == QLatin1String("Arrow") ? QString() : b->objectName();
        // Clicking the chosen class again is the arrow.
        if (!cls.isEmpty() && m_mode.designer().placementClass() == cls) {
            resetPalette();
            return;
        }
        m_mode.designer().setPlacementClass(cls);
    });
    m_pages->addTab(page, QStringLiteral("Standart"));
}

void TfrmToolForm::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmnMain"));
    FormDesigner &d = m_mode.designer();
    // Items with keys are also added to this window with a WidgetWithChildrenShortcut context, so
    // the keys work while focus is in this window; items without keys work only from the menu.
    const auto item = [this](const QString &text, const QString &keys, std::function<void()> run) {
        QAction *a = m_menu->addAction(text, this, std::move(run));
        if (!keys.isEmpty()) {
            a->setShortcut(QKeySequence(keys));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        return a;
    };
    item(QStringLiteral("Align to &Grid"), {}, [&d] { d.alignToGrid(); });
    // Goes through m_lock so its checked state, its button and the locked names stay in step.
    item(QStringLiteral("&Lock"), {}, [this] { m_lock->toggle(); });
    m_menu->addSeparator();
    item(QStringLiteral("Cu&t"), QStringLiteral("Shift+Del"), [this] { m_mode.cut(); });
    item(QStringLiteral("&Copy"), QStringLiteral("Ctrl+Ins"), [this] { m_mode.copy(); });
    item(QStringLiteral("&Paste"), QStringLiteral("Shift+Ins"), [this] { m_mode.paste(); });
    item(QStringLiteral("&Delete"), QStringLiteral("Del"), [&d] { d.deleteSelection(); });
    item(QStringLiteral("Select &All"), {}, [&d] { d.selectAll(); });
    m_menu->addSeparator();
    item(QStringLiteral("Bring to &Front"), {}, [&d] { d.bringToFront(); });
    item(QStringLiteral("Send to &Back"), {}, [&d] { d.sendToBack(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { m_menu->popup(mapToGlobal(at)); });
}

void TfrmToolForm::lock(bool on)
{
    FormDesigner &d = m_mode.designer();
    // Each name is removed before it is re-added, so locking twice leaves one entry, and unlocking
    // removes every copy.
    for (QWidget *w : d.selection()) {
        d.lockedNames.removeAll(w->objectName());
        if (on)
            d.lockedNames << w->objectName();
    }
    d.refresh();
}

QAbstractButton *TfrmToolForm::paletteButton(const QString &className) const
{
    // Matches the object name: "Arrow" or a class name; null if none matches.
    for (QAbstractButton *b : m_palette->buttons())
        if (b->objectName() == className)
            return b;
    return nullptr;
}

void TfrmToolForm::resetPalette()
{
    m_mode.designer().setPlacementClass({});
    if (QAbstractButton *arrow = paletteButton(QStringLiteral("Arrow")))
        arrow->setChecked(true);
}

void TfrmToolForm::addComponent(QWidget *control)
{
    // A control already listed is not added twice.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).value<QObject *>() == control)
            return;
    auto *item = new QListWidgetItem(control->objectName(), m_list);
    item->setData(Qt::UserRole, QVariant::fromValue<QObject *>(control));
    // The list is the connection's context, so the connection ends with the list. The loop runs
    // backwards so takeItem does not shift indices not yet visited.
    connect(control, &QObject::destroyed, m_list, [this, control] {
        for (int i = m_list->count() - 1; i >= 0; --i)
            if (m_list->item(i)->data(Qt::UserRole).value<QObject *>() == control)
                delete m_list->takeItem(i);
    });
}

// The list does not follow renames by itself; this must be called after a control's name changes.
void TfrmToolForm::renameComponent(QWidget *control)
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).value<QObject *>() == control)
            m_list->item(i)->setText(control->objectName());
}

QList<QWidget *> TfrmToolForm::components() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *w = qobject_cast<QWidget *>(m_list->item(i)->data(Qt::UserRole).value<QObject *>()))
            out << w;
    return out;
}

void TfrmToolForm::closeEvent(QCloseEvent *event)
{
    // Every close event that reaches here stops the design mode, after the base handler.
    QWidget::closeEvent(event);
    m_mode.stop();
}
