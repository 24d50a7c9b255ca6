/*
 * Turns a design row's class name into a Qt editor, and moves a row's values onto that widget and
 * back again. create picks the editor and marks it with kClass. apply writes a row onto the widget
 * and rowOf reads it back. A value the widget cannot hold itself is stored as a dynamic property
 * under the same constant in both directions, so apply followed by rowOf returns the same row.
 * Captions and item lists use the widget's own text where it has one.
 */
#include "forms/ui/design/DesignedWidget.h"

#include "forms/DesignNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace DesignedWidget {

QWidget *create(const QString &className, QWidget *parent)
{
    // A class that DesignNames rejects returns null before any widget is made.
    if (!DesignNames::isEditorClass(className))
        return nullptr;
    QWidget *w = nullptr;
    // Any accepted class not matched below becomes a line edit.
    if (className == QLatin1String("TcxLabel")) {
        w = new QLabel(parent);
    } else if (className == QLatin1String("TcxDBMemo")) {
        auto *memo = new QPlainTextEdit(parent);
        // Tab moves the focus out of the memo instead of typing a tab character.
        memo->setTabChangesFocus(true);
        w = memo;
    } else if (className == QLatin1String("TcxDBCheckBox")) {
        w = new QCheckBox(parent);
    } else if (className == QLatin1String("TcxDBComboBox")
        || className == QLatin1String("TcxDBRadioGroup")
        || className == QLatin1String("TcxDBLookupComboBox")) {
        auto *combo = new QComboBox(parent);
        // Only a plain combo box can be typed into. Radio groups and look-ups become fixed-list
        // combo boxes.
        combo->setEditable(className == QLatin1String("TcxDBComboBox"));
        w = combo;
    } else {
        auto *edit = new QLineEdit(parent);
        // A data label shows its field and is not typed into.
        if (className == QLatin1String("TcxDBLabel")) {
            edit->setReadOnly(true);
            edit->setFrame(false);
        }
        w = edit;
    }
    // kClass is the marker that isDesigned and className read later.
    w->setProperty(kClass, className);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

bool isDesigned(const QWidget *w)
{
    return w && w->property(kClass).isValid();
}

QString className(const QWidget *w)
{
    return w ? w->property(kClass).toString() : QString();
}

QString caption(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *c = qobject_cast<const QCheckBox *>(w))
        return c->text();
    // Other widgets keep their caption only in the kFieldLabel property. A null widget gives an
    // empty string.
    return w ? w->property(kFieldLabel).toString() : QString();
}

void setCaption(QWidget *w, const QString &text)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
    else if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setText(text);
    // The property is set on every widget, labels and check boxes too.
    w->setProperty(kFieldLabel, text);
}

QString items(const QWidget *w)
{
    // A look-up's entries come from its list source each time, and are not kept.
    if (className(w) == QLatin1String("TcxDBLookupComboBox"))
        return {};
    // A widget that is not a combo box gives an empty string.
    QStringList lines;
    if (auto *c = qobject_cast<const QComboBox *>(w))
        for (int i = 0; i < c->count(); ++i)
            lines << c->itemText(i);
    return lines.join(QLatin1Char('\n'));
}

void setItems(QWidget *w, const QString &lines)
{
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        // Signals are blocked so that clearing and refilling the list does not report a changed
        // current item.
        const QSignalBlocker notChosen(c);
        c->clear();
        QString text = lines;
        // Windows line ends are turned into plain line ends and empty lines are dropped. For
        // example, "A\r\n\r\nB" gives two items, A and B.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        c->addItems(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
}

void apply(QWidget *w, const DesignedControl &row)
{
    w->setProperty(kDataSource, row.dataSource);
    w->setProperty(kDataField, row.field);
    w->setProperty(kFieldType, row.fieldType);
    w->setProperty(kFieldSize, row.fieldSize);
    w->setProperty(kListSource, row.listSource);
    w->setProperty(kListFields, row.listFields);
    w->setProperty(kKeyFields, row.keyFields);
    w->setProperty(kListSql, row.listSql);
    w->setProperty(kTabOrder, row.tabOrder);
    // A label without a text of its own shows its name, so it can be found again.
    setCaption(w, row.fieldLabel.isEmpty() && qobject_cast<QLabel *>(w) ? row.objectName
                                                                        : row.fieldLabel);
    setItems(w, row.items);
    // A width of zero or less becomes 120. A height of zero or less takes the widget's preferred
    // height.
    w->setGeometry(row.left, row.top, row.width > 0 ? row.width : 120,
        row.height > 0 ? row.height : w->sizeHint().height());
    w->setVisible(row.visible);
}

DesignedControl rowOf(const QWidget *w)
{
    DesignedControl row;
    row.objectName = w->objectName();
    row.className = className(w);
    // A widget without a parent stores an empty parent name.
    row.parentName = w->parentWidget() ? w->parentWidget()->objectName() : QString();
    row.dataSource = w->property(kDataSource).toString();
    row.field = w->property(kDataField).toString();
    row.fieldType = w->property(kFieldType).toString();
    row.fieldSize = w->property(kFieldSize).toInt();
    row.fieldLabel = caption(w);
    row.top = w->y();
    row.left = w->x();
    row.height = w->height();
    row.width = w->width();
    // Visibility is measured against the parent, so a control on a page that is not on screen
    // still counts as visible.
    row.visible = w->isVisibleTo(w->parentWidget());
    row.tabOrder = w->property(kTabOrder).toInt();
    row.items = items(w);
    row.listSql = w->property(kListSql).toString();
    row.listFields = w->property(kListFields).toString();
    row.keyFields = w->property(kKeyFields).toString();
    row.listSource = w->property(kListSource).toString();
    return row;
}

} // namespace DesignedWidget
