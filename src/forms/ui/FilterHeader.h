#pragma once

#include <QDate>
#include <QHeaderView>
#include <QList>
#include <QStringList>

#include <functional>

class QLineEdit;
class QTimer;

// The list grid's header with a filter row under the captions: one line edit per column.
// Typing applies after a short pause, Enter at once; Tab moves between the columns. In a
// date column's editor Up and Down step the date by a day; a double-click on the filter
// row outside the editors asks for every filter to be removed.
class FilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit FilterHeader(QWidget *parent = nullptr);

    // Recreates one editor per column of the model, empty.
    void rebuildEditors();
    QLineEdit *editor(int column) const { return m_editors.value(column); }
    int editorCount() const { return int(m_editors.size()); }
    QString filterText(int column) const;
    void setPlaceholder(const QString &text);
    void clearFilters();
    // Hands every pending change on at once (what Enter does).
    void applyNow();
    // Puts a choice from the column's drop-down into its editor and applies it.
    void setFilterText(int column, const QString &text);
    // Which columns hold dates, and the day an empty date editor starts from.
    void setDateColumns(std::function<bool(int)> isDate, std::function<QDate()> today);

    QSize sizeHint() const override;

signals:
    void filterChanged(int column, const QString &text);
    // The drop-down button of a column's editor was pressed.
    void menuRequested(int column);
    // A double-click on the filter row outside its editors.
    void clearRequested();

protected:
    void updateGeometries() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeEditors();
    void editorTextChanged(int column);

    QList<QLineEdit *> m_editors;
    QStringList m_applied; // text last handed on, per column
    QString m_placeholder;
    std::function<bool(int)> m_isDate;
    std::function<QDate()> m_today;
    QTimer *m_pause;
};
