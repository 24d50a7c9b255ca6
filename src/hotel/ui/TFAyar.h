#pragma once

#include "forms/ui/TFSimple.h"

class ParamStore;
class QComboBox;
class QLineEdit;

// The older communication settings ("Ayarlar"): the column numbers of the sequence mode,
// the pulse price and limit, the line end and the folio department. The values take effect
// at the next port settings load.
class TFAyar : public TFSimple
{
    Q_OBJECT
public:
    explicit TFAyar(ParamStore &params, QWidget *parent = nullptr);

    QLineEdit *edit(const QString &label) const;
    QComboBox *lineEndBox() const { return m_lineEnd; }

    // Fills the boxes from the parameters (also done when shown).
    void load();
    // Writes the boxes back (done on "&Kaydet").
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ParamStore &m_params;
    QList<QLineEdit *> m_edits;
    QComboBox *m_lineEnd;
};
