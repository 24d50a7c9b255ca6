/*
 * Keeps a row of line edits under the header sections, one per model column. updateGeometries
 * reserves a bottom viewport margin for them, and placeEditors lays them over it whenever sections
 * resize or move. Typing restarts a single-shot timer. Its timeout, Enter or setFilterText calls
 * applyNow, which emits filterChanged only for columns whose text differs from m_applied. Editors
 * are only created by rebuildEditors, so it has to run again when the model's columns change.
 */
#include "forms/ui/FilterHeader.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QScrollBar>
#include <QTimer>

FilterHeader::FilterHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_pause(new QTimer(this))
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(true);
    // Index -1 starts with no column shown as sorted.
    setSortIndicator(-1, Qt::AscendingOrder);
    // A pause in typing is the signal to ask the server; each keystroke would be too many.
    m_pause->setSingleShot(true);
    // 600 ms without a keystroke counts as a pause.
    m_pause->setInterval(600);
    connect(m_pause, &QTimer::timeout, this, &FilterHeader::applyNow);
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
}

void FilterHeader::setPlaceholder(const QString &text)
{
    m_placeholder = text;
    for (QLineEdit *e : m_editors)
        e->setPlaceholderText(text);
}

void FilterHeader::rebuildEditors()
{
    // Old editors and their applied texts go together, so after a rebuild every column counts as
    // unfiltered and nothing is emitted until one is typed into.
    qDeleteAll(m_editors);
    m_editors.clear();
    m_applied.clear();
    const int n = model() ? model()->columnCount() : 0;
    for (int i = 0; i < n; ++i) {
        auto *e = new QLineEdit(this);
        e->setPlaceholderText(m_placeholder);
        e->setToolTip(tr("= <> < > <= >=, a~b, =NULL, <>NULL"));
        // Each editor keeps its logical column index, and a moved section keeps that index too, so
        // the number stays right after a move.
        connect(e, &QLineEdit::textEdited, this, [this, i] { editorTextChanged(i); });
        connect(e, &QLineEdit::returnPressed, this, &FilterHeader::applyNow);
        // The header filters its editors' keys for the date stepping in eventFilter.
        e->installEventFilter(this);
        QAction *drop = e->addAction(style()->standardIcon(QStyle::SP_ArrowDown),
            QLineEdit::TrailingPosition);
        drop->setObjectName(QStringLiteral("filterMenu"));
        drop->setToolTip(tr("Operatör ve değer seçimi"));
        connect(drop, &QAction::triggered, this, [this, i] { emit menuRequested(i); });
        m_editors << e;
        m_applied << QString();
    }
    // Tab follows the logical column order, not the order the sections are shown in.
    for (int i = 0; i + 1 < n; ++i)
        setTabOrder(m_editors.at(i), m_editors.at(i + 1));
    updateGeometries();
}

QString FilterHeader::filterText(int column) const
{
    const QLineEdit *e = m_editors.value(column);
    return e ? e->text() : QString();
}

void FilterHeader::clearFilters()
{
    for (int i = 0; i < m_editors.size(); ++i) {
        m_editors.at(i)->clear();
        // Clearing m_applied as well means no filterChanged follows, so the caller has to drop the
        // filters itself.
        m_applied[i].clear();
    }
}

void FilterHeader::editorTextChanged(int)
{
    // Each keystroke restarts the timer, so only the last edit of a burst leads to applyNow.
    m_pause->start();
}

void FilterHeader::applyNow()
{
    m_pause->stop();
    for (int i = 0; i < m_editors.size(); ++i) {
        const QString text = m_editors.at(i)->text();
        // Typing "ab" and then deleting back to the applied text emits nothing.
        if (text == m_applied.at(i))
            continue;
        m_applied[i] = text;
        emit filterChanged(i, text);
    }
}

void FilterHeader::setFilterText(int column, const QString &text)
{
    if (QLineEdit *e = m_editors.value(column)) {
        e->setText(text);
        applyNow();
    }
}

void FilterHeader::setDateColumns(std::function<bool(int)> isDate, std::function<QDate()> today)
{
    m_isDate = std::move(isDate);
    m_today = std::move(today);
}

bool FilterHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_isDate || !m_today)
        return QHeaderView::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // indexOf gives -1 for an object that is not one of the editors.
    const int column = int(m_editors.indexOf(static_cast<QLineEdit *>(watched)));
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || column < 0 || !m_isDate(column))
        return QHeaderView::eventFilter(watched, event);
    // Up is the day before, Down the day after; an empty editor starts from today.
    QLineEdit *e = m_editors.at(column);
    const QString format = QStringLiteral("dd.MM.yyyy");
    // Only bare dd.MM.yyyy text parses; text such as ">=" followed by a date does not.
    QDate day = QDate::fromString(e->text().trimmed(), format);
    if (e->text().trimmed().isEmpty())
        day = m_today();
    else if (day.isValid())
        day = day.addDays(key == Qt::Key_Up ? -1 : 1);
    else
        return true; // an operator or a range is not stepped
    // setText does not emit textEdited, so a stepped date is applied only on Enter or after a
    // later keystroke's pause.
    e->setText(day.toString(format));
    return true;
}

bool FilterHeader::event(QEvent *event)
{
    // The strip of the filter row shows between and under the editors.
    if (event->type() == QEvent::MouseButtonDblClick && !m_editors.isEmpty()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The filter row is the editor height plus 2 pixels at the bottom; clicks on the editors
        // themselves go to the editors.
        if (mouse->position().y() >= height() - m_editors.first()->sizeHint().height() - 2) {
            emit clearRequested();
            return true;
        }
    }
    return QHeaderView::event(event);
}

QSize FilterHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (!m_editors.isEmpty())
        s.setHeight(s.height() + m_editors.first()->sizeHint().height() + 2);
    return s;
}

void FilterHeader::updateGeometries()
{
    if (!m_editors.isEmpty())
        setViewportMargins(0, 0, 0, m_editors.first()->sizeHint().height() + 2);
    else
        setViewportMargins(0, 0, 0, 0);
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::placeEditors()
{
    for (int i = 0; i < m_editors.size(); ++i) {
        QLineEdit *e = m_editors.at(i);
        // A hidden section hides its editor. Otherwise the editor takes the section's current x
        // and width, so a moved or resized section carries its editor.
        if (isSectionHidden(i)) {
            e->hide();
            continue;
        }
        const int h = e->sizeHint().height();
        e->move(sectionViewportPosition(i), height() - h - 1);
        e->resize(sectionSize(i), h);
        e->show();
    }
}
