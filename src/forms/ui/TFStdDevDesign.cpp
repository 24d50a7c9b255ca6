// The controls added to a screen in the design mode, re-created from FORMDETAY at every
// opening.
#include "forms/ui/TFStdDev.h"

#include "data/Messages.h"
#include "data/TFSDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace {

enum class Kind { Unknown, Label, Text, Memo, Check, Combo };

Kind kindOf(const QString &className)
{
    static const QHash<QString, Kind> kinds {
        { QStringLiteral("TcxLabel"), Kind::Label },
        { QStringLiteral("TcxDBLabel"), Kind::Label },
        { QStringLiteral("TcxDBTextEdit"), Kind::Text },
        { QStringLiteral("TcxDBDateEdit"), Kind::Text },
        { QStringLiteral("TcxDBMaskEdit"), Kind::Text },
        { QStringLiteral("TcxDBCurrencyEdit"), Kind::Text },
        { QStringLiteral("TcxDBLookupComboBox"), Kind::Text },
        { QStringLiteral("TcxDBMemo"), Kind::Memo },
        { QStringLiteral("TcxDBCheckBox"), Kind::Check },
        { QStringLiteral("TcxDBRadioGroup"), Kind::Combo },
        { QStringLiteral("TcxDBComboBox"), Kind::Combo },
    };
    return kinds.value(className, Kind::Unknown);
}

} // namespace

void TFStdDev::loadDesignedControls()
{
    if (objectName().isEmpty())
        return;
    TDDSet rows(&m_sdm.DB(), m_sdm.ui());
    rows.eTableName = QStringLiteral("FORMDETAY");
    rows.eFilter = QStringLiteral("FORMADI=:FORMADI");
    rows.eOrder = QStringLiteral("SIRALAMA");
    rows.setParam(QStringLiteral("FORMADI"), objectName());
    if (Status s = rows.Open(); !s)
        return m_sdm.messages().StatusMessage(s.error(), 0);

    QWidget *page = m_pages->widget(Kayit);
    QList<QPair<QWidget *, QString>> parents;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        rows.MoveTo(r);
        const auto text = [&rows](const char *field) {
            return rows.FieldByName(QLatin1String(field)).toString();
        };
        const QString name = text("OBJEADI");
        if (name.isEmpty() || findChild<QWidget *>(name))
            continue; // already part of the screen
        const Kind kind = kindOf(text("CLASSNAME"));
        if (kind == Kind::Unknown)
            continue;
        const QString field = text("ALANADI");
        if (kind != Kind::Label && m_set.Active() && !field.isEmpty() && m_set.FieldIndex(field) < 0) {
            m_sdm.messages().ShowError(QStringLiteral("LoadControl Hata :")
                + QStringLiteral("%1 alanı %2 tablosunda yok").arg(field, m_set.eTableName));
            continue;
        }
        QWidget *control = nullptr;
        switch (kind) {
        case Kind::Label: {
            control = new QLabel(text("ALANETIKETI").isEmpty() ? name : text("ALANETIKETI"), page);
            break;
        }
        case Kind::Text: {
            auto *edit = new QLineEdit(page);
            bindRecordEditor(RecordField { field, edit, false });
            control = edit;
            break;
        }
        case Kind::Memo: {
            auto *memo = new QPlainTextEdit(page);
            bindRecordEditor(RecordField { field, nullptr, false, memo });
            control = memo;
            break;
        }
        case Kind::Check: {
            auto *box = new QCheckBox(text("ALANETIKETI"), page);
            connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
                m_recordEdited = true;
                showFailure(m_set.SetFieldValue(field, on ? 1 : 0));
            });
            control = box;
            break;
        }
        case Kind::Combo: {
            auto *combo = new QComboBox(page);
            combo->addItems(text("SECIMLISTESI").split(QLatin1Char('\n'), Qt::SkipEmptyParts));
            combo->setEditable(true);
            connect(combo, &QComboBox::currentTextChanged, this, [this, field, combo](const QString &value) {
                if (!combo->hasFocus())
                    return; // shown, not chosen
                m_recordEdited = true;
                showFailure(m_set.SetFieldValue(field, value));
            });
            control = combo;
            break;
        }
        case Kind::Unknown: break;
        }
        control->setObjectName(name);
        const int width = rows.FieldByName(QStringLiteral("GENISLIK")).toInt();
        const int height = rows.FieldByName(QStringLiteral("YUKSEKLIK")).toInt();
        control->setGeometry(rows.FieldByName(QStringLiteral("SOL")).toInt(),
            rows.FieldByName(QStringLiteral("UST")).toInt(), width > 0 ? width : 120,
            height > 0 ? height : control->sizeHint().height());
        control->setVisible(rows.FieldByName(QStringLiteral("GORUNUR")).isNull()
            || rows.FieldByName(QStringLiteral("GORUNUR")).toBool());
        parents.append({ control, text("PARENT") });
    }
    // Parents after every control exists: one added control may hold another.
    for (const auto &[control, parentName] : parents) {
        auto *parent = parentName.isEmpty() ? nullptr : findChild<QWidget *>(parentName);
        if (parent && parent != control && !control->isAncestorOf(parent)) {
            const QRect at = control->geometry();
            const bool shown = control->isVisibleTo(control->parentWidget());
            control->setParent(parent);
            control->setGeometry(at);
            control->setVisible(shown);
        }
    }
}
