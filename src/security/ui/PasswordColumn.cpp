/*
 * Stops password cells in a list from opening an in-place editor. createEditor returns null for
 * rows the predicate marks as passwords, or for all rows when no predicate is set.
 */
#include "security/ui/PasswordColumn.h"

#include <QAbstractItemView>

void PasswordColumn::protect(QAbstractItemView *view, int column, IsPassword isPassword)
{
    if (!view || column < 0)
        return;
    auto *guard = view->findChild<PasswordColumn *>(QString(), Qt::FindDirectChildrenOnly);
    if (!guard)
        guard = new PasswordColumn(view);
    // Each view has one guard, so a later call replaces the predicate for every column that guard
    // already covers.
    guard->m_isPassword = std::move(isPassword);
    view->setItemDelegateForColumn(column, guard);
}

QWidget *PasswordColumn::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_isPassword || m_isPassword(index.row()))
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}
