#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The names the design mode gives and shows: the palette's editor classes, new components'
// names, and the inspector's filter of properties with their Turkish names.
namespace DesignNames {

// The "Standart" palette, in its order.
const QStringList &paletteClasses();
// Every editor class a FORMDETAY row may name (the palette's and the date editor).
bool isEditorClass(const QString &className);
// The editor classes bound to a field through a data binding.
bool isBoundClass(const QString &className);

// The class name without its first letter and the lowest number from 1 to 32768 that
// names no component yet (TcxDBTextEdit: cxDBTextEdit1, cxDBTextEdit2 ...); empty when
// every number is taken.
QString uniqueName(const QString &className, const std::function<bool(const QString &)> &taken);
constexpr int kMaxNameNumber = 32768;

// Whether the inspector shows a property; a nested one ("DataBinding.DataField") only when
// every part of its path is in the filter.
bool shownProperty(const QString &path);
// The Turkish display name of a property, part by part ("VeriBağı.VeriAlanı").
QString turkishName(const QString &path);

// The choices that open the new data source and new field windows.
inline const QString kNewDataSource = QStringLiteral("<Yeni Veri Kaynağı>");
inline const QString kNewField = QStringLiteral("<Yeni Alan>");

} // namespace DesignNames
