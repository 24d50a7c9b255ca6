#pragma once

#include "forms/DesignedControl.h"

#include <QString>

class QWidget;

// The widget side of a FORMDETAY row: which Qt editor stands for a row's class, and the
// row's values put on and read back from the widget. What a widget cannot hold itself
// (binding, field definition, look-up settings) rides on it as properties named as the
// inspector shows them.
namespace DesignedWidget {

inline constexpr char kClass[] = "designClass";
inline constexpr char kDataSource[] = "DataBinding.DataSource";
inline constexpr char kDataField[] = "DataBinding.DataField";
inline constexpr char kListSource[] = "Properties.ListSource";
inline constexpr char kListFields[] = "Properties.ListFieldNames";
inline constexpr char kKeyFields[] = "Properties.KeyFieldNames";
inline constexpr char kTabOrder[] = "TabOrder";
inline constexpr char kFieldType[] = "fieldType";
inline constexpr char kFieldSize[] = "fieldSize";
inline constexpr char kFieldLabel[] = "fieldLabel";
inline constexpr char kListSql[] = "listSql";

// A new, empty editor of the class; null for a class no row may name.
QWidget *create(const QString &className, QWidget *parent);
// Whether the widget was made from a row or placed in the design mode.
bool isDesigned(const QWidget *w);
QString className(const QWidget *w);

// Puts a row's values on the widget (not its name and parent).
void apply(QWidget *w, const DesignedControl &row);
// The row that keeps the widget as it stands now.
DesignedControl rowOf(const QWidget *w);

// A label's or check box's text, a combo box's item lines.
QString caption(const QWidget *w);
void setCaption(QWidget *w, const QString &text);
QString items(const QWidget *w);
void setItems(QWidget *w, const QString &lines);

} // namespace DesignedWidget
