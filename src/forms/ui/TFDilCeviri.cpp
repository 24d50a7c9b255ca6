/*
 * Shows LANGCAPT caption rows in COMPNAME order, either for one screen or for all of them, and the
 * translations are edited directly in the list. The "&Detay" action is rewired to
 * spreadTranslation. That method first stores any pending edit of the current row and asks for
 * confirmation. It then hands the row's caption and its five language columns to
 * FormCaptions::spread, reopens the list and moves back to a row with that caption.
 */
#include "forms/ui/TFDilCeviri.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "forms/FormCaptions.h"

#include <QAction>

TFDilCeviri::TFDilCeviri(TFSDM &sdm, const QString &formName, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FDilCeviri"));
    setWindowTitle(QStringLiteral("Dil Çeviri Tablosu"));
    TDDSet &set = tDBG();
    set.eTableName = QStringLiteral("LANGCAPT");
    set.eOrder = QStringLiteral("COMPNAME");
    // An empty formName sets no filter, so the list holds the captions of every screen.
    if (!formName.isEmpty()) {
        set.eFilter = QStringLiteral("FORMNAME=:FORMNAME");
        set.setParam(QStringLiteral("FORMNAME"), formName);
    }
    addColumn(QStringLiteral("LANGID"), QStringLiteral("LangID"), false);
    addColumn(QStringLiteral("FORMNAME"), QStringLiteral("Form Name"), false);
    addColumn(QStringLiteral("COMPNAME"), QStringLiteral("Comp Name"));
    addColumn(QStringLiteral("CAPTION"), QStringLiteral("Caption"));
    addColumn(QStringLiteral("LANG1"), QStringLiteral("English"));
    addColumn(QStringLiteral("LANG2"), QStringLiteral("German"));
    addColumn(QStringLiteral("LANG3"), QStringLiteral("Russian"));
    addColumn(QStringLiteral("LANG4"), QStringLiteral("Ek Dil 1"), false);
    addColumn(QStringLiteral("LANG5"), QStringLiteral("Ek Dil 2"), false);
    // No record page: the translations are typed into the list.
    disconnect(action(QStringLiteral("ADetay")), nullptr, this, nullptr);
    // Connected only after the disconnect above, so triggering &Detay runs spreadTranslation and
    // no other slot of this form.
    connect(action(QStringLiteral("ADetay")), &QAction::triggered, this,
        &TFDilCeviri::spreadTranslation);
}

void TFDilCeviri::spreadTranslation()
{
    TDDSet &set = tDBG();
    // A closed or empty list has no row to spread from.
    if (!set.Active() || set.RecordCount() == 0)
        return;
    const QString caption = set.FieldByName(QStringLiteral("CAPTION")).toString();
    if (!sdm().messages().AskYesNo(
            QStringLiteral("Tüm Formlarda ") + caption + QStringLiteral("  Çevrilecektir. Onaylayınız")))
        return;
    // An unsaved edit of this row is posted before other rows are rewritten. If the post fails,
    // nothing is spread.
    if (set.state() != TDDSet::dsBrowse)
        if (Status s = set.Post(); !s)
            return showFailure(s);
    // The list holds LANG1 to LANG5 in order, so index 0 is LANG1 (English) and index 4 is LANG5.
    QStringList languages;
    for (int i = 1; i <= 5; ++i)
        languages << set.FieldByName(QStringLiteral("LANG%1").arg(i)).toString();
    if (Status s = FormCaptions::spread(sdm().DB(), caption, languages); !s)
        return showFailure(s);
    // Closing makes RefreshList read the rows again, so this list also shows the captions that
    // were just spread.
    set.Close();
    showFailure(RefreshList());
    // The reopen loses the cursor. This loop returns it to the first fetched row whose caption
    // matches, and leaves it where it is if none does.
    for (int i = 0; i < set.RecordCount(); ++i)
        if (set.value(i, set.FieldIndex(QStringLiteral("CAPTION"))).toString() == caption) {
            set.MoveTo(i);
            break;
        }
}
