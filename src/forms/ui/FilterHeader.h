#pragma once

#include <QHeaderView>
#include <QList>
#include <QStringList>

class QLineEdit;
class QTimer;

// The list grid's header with a filter row under the captions: one line edit per column.
// Typing applies after a short pause, Enter at once; Tab moves between the columns.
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

    QSize sizeHint() const override;

signals:
    void filterChanged(int column, const QString &text);
    // The drop-down button of a column's editor was pressed.
    void menuRequested(int column);

protected:
    void updateGeometries() override;

private:
    void placeEditors();
    void editorTextChanged(int column);

    QList<QLineEdit *> m_editors;
    QStringList m_applied; // text last handed on, per column
    QString m_placeholder;
    QTimer *m_pause;
};
