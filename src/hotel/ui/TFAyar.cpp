/*
 * A settings dialog that binds one line edit per entry of kBoxes to a parameter, plus an editable
 * line-end box. Each box is read from its section and key when the dialog is shown. It is written
 * back under the upper-case spelling only when the dialog is accepted. Edits and table entries are
 * matched by position, so the table's order is the order of m_edits.
 */
#include "hotel/ui/TFAyar.h"

#include "data/ParamStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The box's label, where it is read from and the spelling it is written back under; the
// parameter store compares these without regard to letter case.
struct Box
{
    // Also the edit's object name, which edit() looks it up by.
    const char *label;
    const char *section;
    const char *key;
    // Shown when the parameter has no value.
    const char *defaultValue;
    const char *writeSection;
    const char *writeKey;
    // A hidden row is still loaded and saved, only not shown.
    bool hidden;
};

// Order matters: an entry's position picks its group and its edit.
const Box kBoxes[] = {
    {"Saat", "Alanlar", "Saat", "", "ALANLAR", "SAAT", false},
    {"Tarih", "Alanlar", "Tarih", "", "ALANLAR", "TARIH", false},
    {"Süre", "Alanlar", "Süre", "", "ALANLAR", "SüRE", false},
    {"Yç Hat", "Alanlar", "İç Hat", "", "ALANLAR", "İç HAT", false},
    {"Aranan numara", "Alanlar", "Dış Hat", "", "ALANLAR", "Dış HAT", false},
    {"Kontür", "Alanlar", "Kontür", "", "ALANLAR", "KONTüR", false},
    {"Bilgi satyr(lar)y", "Genel", "Bilgi Satırları", "1", "GENEL", "BILGI SATıRLARı", true},
    {"Kontür Ücreti", "Genel", "Kontür ücreti", "50000", "GENEL", "KONTüR üCRETI", false},
    {"Kontür Limiti", "Genel", "Kontür limiti", "999", "GENEL", "KONTüR LIMITI", false},
    {"Telefon Dep.", "Genel", "Telefon Departman", "", "GENEL", "TELEFON DEPARTMAN", false},
};
// Entries before this index go to the "Alanlar" group, the rest to "Genel".
constexpr int kFieldBoxes = 7; // the first seven belong to the group "Alanlar"

// The table holds non-ASCII UTF-8 text, so every entry goes through this before reaching Qt.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TFAyar::TFAyar(ParamStore &params, QWidget *parent)
    : TFSimple(QStringLiteral("Ayarlar"), parent), m_params(params)
{
    setObjectName(QStringLiteral("FAyar"));
    auto *fields = new QGroupBox(QStringLiteral("Alanlar"), content());
    auto *general = new QGroupBox(QStringLiteral("Genel"), content());
    auto *fieldForm = new QFormLayout(fields);
    auto *generalForm = new QFormLayout(general);
    int index = 0;
    for (const Box &b : kBoxes) {
        auto *edit = new QLineEdit(content());
        edit->setObjectName(u(b.label));
        markDataAware(edit);
        m_edits << edit;
        // The index counts entries, so the first kFieldBoxes entries land in the "Alanlar" form.
        QFormLayout *form = index++ < kFieldBoxes ? fieldForm : generalForm;
        form->addRow(u(b.label), edit);
        if (b.hidden)
            form->setRowVisible(edit, false);
    }
    m_lineEnd = new QComboBox(content());
    m_lineEnd->setObjectName(QStringLiteral("Satyr Sonu"));
    // Because the box is editable, load() can show a stored value that is not one of the three
    // items.
    m_lineEnd->setEditable(true); // a site may keep a character code here
    m_lineEnd->addItems({QStringLiteral("CR"), QStringLiteral("LF"), QStringLiteral("CRLF")});
    markDataAware(m_lineEnd);
    generalForm->addRow(QStringLiteral("Satyr Sonu"), m_lineEnd);
    contentLayout()->addWidget(fields);
    contentLayout()->addWidget(general);
    // Saving is tied to acceptance, so cancelling writes nothing.
    connect(this, &QDialog::accepted, this, &TFAyar::save);
}

QLineEdit *TFAyar::edit(const QString &label) const
{
    for (QLineEdit *e : m_edits)
        if (e->objectName() == label)
            return e;
    return nullptr;
}

void TFAyar::showEvent(QShowEvent *event)
{
    TFSimple::showEvent(event);
    // Runs on every show, so typing that was not saved is replaced by the stored values the next
    // time the dialog appears.
    load();
    if (!m_edits.isEmpty())
        m_edits.first()->setFocus();
}

void TFAyar::load()
{
    // m_edits was filled once per kBoxes entry in table order, so index i names the same entry in
    // both.
    for (int i = 0; i < m_edits.size(); ++i) {
        const Box &b = kBoxes[i];
        m_edits[i]->setText(m_params.ReadParam(u(b.section), u(b.key), u(b.defaultValue)));
    }
    // Falls back to "CR" when the line end was never stored.
    m_lineEnd->setCurrentText(m_params.ReadParam(QStringLiteral("Genel"),
                                                 QStringLiteral("Satır Sonu"),
                                                 QStringLiteral("CR")));
}

void TFAyar::save()
{
    for (int i = 0; i < m_edits.size(); ++i) {
        const Box &b = kBoxes[i];
        m_params.WriteParam(u(b.writeSection), u(b.writeKey), m_edits[i]->text());
    }
    // Written under the upper-case spelling, like the boxes, and read back case-insensitively
    // under "Genel"/"Satır Sonu".
    m_params.WriteParam(QStringLiteral("GENEL"), QStringLiteral("SATıR SONU"),
                        m_lineEnd->currentText());
}
