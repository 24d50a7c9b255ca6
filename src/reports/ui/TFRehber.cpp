/*
 * Builds the phone book page on the TFStdDao base: a dataset on the REHBER table, ordered by name,
 * is fetched 100 records at a time and numbers each new row through its OnNewRecord hook. The
 * constructor then adds the grid columns, the personal fields, two choice fields and a note. Last,
 * it adds a row holding two group boxes, one for the business address and one for the home
 * address, to Panel3's form layout. addChoiceField turns the editor returned by addRecordField
 * into a ChoiceBox. addGroupField skips addRecordField: it builds its own labelled edit inside a
 * group box and ties it to the record through bindRecordEditor.
 */
#include "reports/ui/TFRehber.h"

#include "data/SqlExecutor.h"
#include "data/TFSDM.h"
#include "forms/ui/ChoiceBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A column name with its caption: the name is read as Latin-1 and the caption as UTF-8, because
// the captions contain Turkish letters.
struct Field
{
    const char *field;
    const char *caption;
};

} // namespace

TFRehber::TFRehber(TFSDM &sdm, QWidget *parent)
    : TFStdDao(sdm, parent), m_book(&sdm.DB(), sdm.ui())
{
    setObjectName(QStringLiteral("FRehber"));
    setWindowTitle(QStringLiteral("Rehber"));
    m_book.eTableName = QStringLiteral("REHBER");
    m_book.eOrder = QStringLiteral("ADISOYADI");
    m_book.ePacketRecords = 100;
    // A new row takes the next record number.
    m_book.events.OnNewRecord = [&sdm](TDDSet &s) {
        // qMax sets a floor of 1 on the query result, so a result of 0 or less gives 1. When the
        // highest counter is 41, the new row gets 42.
        s.SetFieldValue(QStringLiteral("COUNTER"),
            qint64(qMax(1.0, sdm.sql().SQLNumber(QStringLiteral("SELECT (MAX(COUNTER)+1) FROM REHBER")))));
    };
    setDataSet(&m_book);
    addColumn(QStringLiteral("ADISOYADI"), QStringLiteral("AdiSoyadi"), 180);
    addColumn(QStringLiteral("ISTEL"), QStringLiteral("I. Tel"), 110);
    addColumn(QStringLiteral("CEPTEL"), QStringLiteral("CepTel"), 110);
    addColumn(QStringLiteral("EVTEL"), QStringLiteral("Tel"), 110);
    addColumn(QStringLiteral("FIRMA"), QStringLiteral("Firma"), 120);
    addColumn(QStringLiteral("GRUBU"), QStringLiteral("Grubu"));

    // These fields are added in the array's order.
    const Field person[] = {
        {"ADISOYADI", "AdiSoyadi"}, {"CINSIYETI", "Cinsiyeti"}, {"DYERI", "DYeri"},
        {"DTARIHI", "DTarihi"}, {"BABAADI", "BabaAdi"},
    };
    for (const Field &f : person)
        addRecordField(QLatin1String(f.field), QString::fromUtf8(f.caption));
    addChoiceField(QStringLiteral("GRUBU"), QStringLiteral("Grubu"),
        {QStringLiteral("BASIN"), QStringLiteral("PROTOKOL"), QStringLiteral("YURTDISI"),
            QStringLiteral("YONETICI"), QStringLiteral("VIP"), QStringLiteral("BLACK"),
            QStringLiteral("SAHIBI")});
    addChoiceField(QStringLiteral("YAZISMA"), QString::fromUtf8("Yazışma"),
        {QStringLiteral("EV"), QStringLiteral("IS")});
    addRecordField(QStringLiteral("NOT"), QStringLiteral("Not"));

    // ISADRES2 and EVADRES2 have empty captions, so each second address line sits under the first
    // one with a blank label.
    const Field work[] = {
        {"FIRMA", "Firma"}, {"GOREVI", "Görevi"}, {"ISADRES", "Adresi"}, {"ISADRES2", ""},
        {"ISPKODU", "Alan Kodu"}, {"ISADRES3", "Şehir / Ülke"}, {"VD", "VDairesi"},
        {"VDNO", "VD No"}, {"EMAIL", "EMail "}, {"ISTEL", "I. Tel"}, {"ISTEL2", "II. Tel"},
        {"ISTEL3", "III. Tel"}, {"ISFAXNO", "Fax"}, {"CEPTEL", "CepTel"},
    };
    const Field home[] = {
        {"EVADRES", "Adresi"}, {"EVADRES2", ""}, {"EVPKODU", "P.Kod"}, {"EVADRES3", "Şehir"},
        {"EVTEL", "Tel"}, {"EVFAX", "Fax"}, {"ARACTEL", "Araç"},
    };
    // The two addresses side by side, as they are filled in from a business card.
    auto *addresses = new QWidget(Panel3());
    addresses->setObjectName(QStringLiteral("Adresler"));
    auto *row = new QHBoxLayout(addresses);
    row->setContentsMargins(0, 0, 0, 0);
    // Taking the array as const auto& lets the lambda accept both arrays even though their lengths
    // differ. Top alignment stops the shorter home box from being centred beside the taller
    // business box.
    const auto group = [&](const char *name, const char *title, const auto &fields) {
        auto *box = new QGroupBox(QString::fromUtf8(title), addresses);
        box->setObjectName(QLatin1String(name));
        auto *form = new QFormLayout(box);
        for (const Field &f : fields)
            addGroupField(form, QLatin1String(f.field), QString::fromUtf8(f.caption));
        row->addWidget(box, 0, Qt::AlignTop);
    };
    group("GBIsAdresi", "İş Adresi", work);
    group("GBEvAdresi", "Ev Adresi", home);
    // If Panel3's layout is not a QFormLayout, the address widget is still a child of Panel3 but
    // belongs to no layout.
    if (auto *form = qobject_cast<QFormLayout *>(Panel3()->layout()))
        form->addRow(addresses);
}

void TFRehber::addChoiceField(
    const QString &field, const QString &caption, const QStringList &choices)
{
    // The static_cast assumes that addRecordField returns a QLineEdit for this field; the
    // ChoiceBox is built around that edit.
    auto *box = new ChoiceBox(static_cast<QLineEdit *>(addRecordField(field, caption)));
    box->addItems(choices);
    // Index -1 means no choice is selected when the page starts.
    box->setCurrentIndex(-1);
    // The keys reach the box, not its line edit: Ctrl+Insert stays the page's.
    box->installEventFilter(this);
}

void TFRehber::addGroupField(QFormLayout *form, const QString &field, const QString &caption)
{
    // The edit and its label are parented to form's parent widget, so the form must already be set
    // on its box, as group does by constructing QFormLayout(box).
    auto *edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(field);
    auto *label = new QLabel(caption, form->parentWidget());
    // For ISTEL the label is named "LabelISTEL".
    label->setObjectName(QStringLiteral("Label") + field);
    label->setBuddy(edit);
    form->addRow(label, edit);
    bindRecordEditor(field, edit);
}
