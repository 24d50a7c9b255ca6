#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

// A list column that holds passwords: its password cells open no editor in the list, since
// an editor there would start with the stored hash. The record page's PasswordEditor
// changes them.
class PasswordColumn : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using IsPassword = std::function<bool(int row)>;

    // Puts the guard on the view's column (once per view); isPassword none: every row.
    static void protect(QAbstractItemView *view, int column, IsPassword isPassword = {});

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    explicit PasswordColumn(QObject *parent) : QStyledItemDelegate(parent) { }

    IsPassword m_isPassword;
};
