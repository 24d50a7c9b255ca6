#include "forms/ui/ScreenLanguage.h"

#include "data/MessageTranslator.h"
#include "data/ShippedTranslations.h"
#include "data/TFSDM.h"
#include "forms/FormCaptions.h"
#include "forms/ui/StdGrid.h"
#include "security/ui/OpenableForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {

// One text of a window: where its designed wording is kept and how it is shown.
struct Text
{
    QObject *owner;
    QByteArray key; // names the text on its owner: the kept wording and the one shown
    QString name; // the component's name in the caption table, when it has one
    QString current;
    std::function<void(const QString &)> show;
};

QList<Text> textsOf(QWidget *window)
{
    QList<Text> out;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    QList<QAction *> actions = window->findChildren<QAction *>();
    QSet<QAction *> seen(actions.cbegin(), actions.cend());
    for (QWidget *w : widgets)
        for (QAction *a : w->actions())
            if (!seen.contains(a)) {
                seen.insert(a);
                actions << a;
            }
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        out << Text { a, "Caption", a->objectName(), a->text(),
                      [a](const QString &t) { a->setText(t); } };
        // The hint of a tool-bar button and of the status bar.
        out << Text { a, "ToolTip", QString(), a->toolTip(),
                      [a](const QString &t) { a->setToolTip(t); } };
        if (!a->statusTip().isEmpty())
            out << Text { a, "StatusTip", QString(), a->statusTip(),
                          [a](const QString &t) { a->setStatusTip(t); } };
    }
    for (QWidget *w : widgets) {
        if (auto *l = qobject_cast<QLabel *>(w)) {
            out << Text { l, "Caption", l->objectName(), l->text(),
                          [l](const QString &t) { l->setText(t); } };
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A tool button showing an action takes the action's caption.
            const auto *tool = qobject_cast<QToolButton *>(b);
            if (!tool || !tool->defaultAction())
                out << Text { b, "Caption", tool ? QString() : b->objectName(), b->text(),
                              [b](const QString &t) { b->setText(t); } };
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            out << Text { g, "Caption", g->objectName(), g->title(),
                          [g](const QString &t) { g->setTitle(t); } };
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                out << Text { bar, "Tab" + QByteArray::number(i), QString(), bar->tabText(i),
                              [bar, i](const QString &t) { bar->setTabText(i, t); } };
        } else if (auto *grid = qobject_cast<StdGrid *>(w)) {
            // Named as the table screens name their columns in the caption table.
            for (int c = 0; !grid->fieldAt(c).isEmpty(); ++c) {
                const QString field = grid->fieldAt(c);
                out << Text { grid, "Column:" + field.toUtf8(), QStringLiteral("DBG") + field,
                              grid->caption(field),
                              [grid, field](const QString &t) { grid->setCaption(field, t); } };
            }
        } else if (auto *table = qobject_cast<QTableView *>(w); table && table->model()) {
            QAbstractItemModel *model = table->model();
            for (int s = 0; s < model->columnCount(); ++s)
                out << Text { table, "Section" + QByteArray::number(s), QString(),
                              model->headerData(s, Qt::Horizontal).toString(),
                              [model, s](const QString &t) {
                                  model->setHeaderData(s, Qt::Horizontal, t);
                              } };
        }
        if (!w->toolTip().isEmpty())
            out << Text { w, "ToolTip", QString(), w->toolTip(),
                          [w](const QString &t) { w->setToolTip(t); } };
    }
    return out;
}

// A window, or a screen opened in a tab of the main window (not a page of a screen).
bool isScreen(QObject *o)
{
    if (!o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    // A tool tip shows a hint its widget already gives translated.
    if (w->isWindow())
        return w->windowType() != Qt::ToolTip;
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    return stack && qobject_cast<QTabWidget *>(stack->parentWidget())
        && dynamic_cast<OpenableForm *>(w);
}

} // namespace

ScreenLanguage::ScreenLanguage(TFSDM &sdm, QObject *parent) : QObject(parent), m_sdm(sdm)
{
    qApp->installEventFilter(this);
}

ScreenLanguage::~ScreenLanguage()
{
    qApp->removeEventFilter(this);
}

bool ScreenLanguage::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
        && isScreen(watched) && m_sdm.translator().active()) {
        // After the screen's own showing has filled and translated what it shows.
        QPointer<QWidget> window = static_cast<QWidget *>(watched);
        QTimer::singleShot(0, window, [this, window] {
            if (window && window->isVisible())
                translate(m_sdm, window);
        });
    }
    return QObject::eventFilter(watched, event);
}

void ScreenLanguage::translate(TFSDM &sdm, QWidget *window)
{
    const int language = FormCaptions::languageId(sdm.translator().language());
    if (!sdm.translator().active() || language == 0)
        return;
    const ShippedTranslations &shipped
        = ShippedTranslations::of(FormCaptions::languageName(language));

    const QList<Text> texts = textsOf(window);
    QList<FormCaptions::Component> components;
    QList<bool> leave;
    QSet<QString> names;
    for (int i = 0; i < texts.size(); ++i) {
        const Text &t = texts.at(i);
        // Kept apart from the "designedCaption" of the menu and the table screens, which
        // name the same text for their own translations.
        const QByteArray keptKey = "languageDesigned" + t.key;
        const QVariant kept = t.owner->property(keptKey.constData());
        const QVariant shown = t.owner->property(QByteArray("languageShown" + t.key).constData());
        const bool ours = kept.isValid()
            && (t.current == kept.toString() || t.current == shown.toString());
        // Unchanged since the last pass, or shown as that pass left it; else newly written.
        const QString designed = ours ? kept.toString() : t.current;
        const QVariant own = t.key == "Caption" ? t.owner->property("designedCaption") : QVariant();
        // The screen's own rows or the menu file have translated it already.
        const bool others = !ours && own.isValid() && own.toString() != t.current;
        t.owner->setProperty(keptKey.constData(), designed);
        leave << (others || designed.trimmed().isEmpty());
        QString name = t.name;
        if (name.isEmpty() || names.contains(name))
            name = QStringLiteral("#%1").arg(i);
        names.insert(name);
        components << FormCaptions::Component { name, designed };
    }

    const Result<QHash<QString, QString>> fromTable
        = FormCaptions::captions(sdm.DB(), window->objectName(), components, language);
    for (int i = 0; i < texts.size(); ++i) {
        const Text &t = texts.at(i);
        const FormCaptions::Component &c = components.at(i);
        QString caption = t.current;
        if (!leave.at(i)) {
            // Without the database the shipped wording still shows.
            const QString found
                = fromTable ? fromTable->value(c.name)
                            : shipped.findCaption(c.caption, window->objectName());
            if (!found.isEmpty() && found != c.caption)
                caption = found;
            else
                caption = c.caption;
            if (caption != t.current)
                t.show(caption);
        }
        t.owner->setProperty(QByteArray("languageShown" + t.key).constData(), caption);
    }
    for (QHeaderView *header : window->findChildren<QHeaderView *>())
        header->viewport()->update();

    // The title stays the screen's designed caption, because rights, layouts and record
    // history are kept under it; only the title bar shows the translation.
    const QString title = shipped.findCaption(window->windowTitle());
    if (title.isEmpty())
        return;
    if (window->isWindow()) {
        if (QWindow *handle = window->windowHandle())
            handle->setTitle(title);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(window->parentWidget()->parentWidget())) {
        tabs->setTabText(tabs->indexOf(window), title);
    }
}
