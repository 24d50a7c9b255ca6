#pragma once

#include "data/Result.h"
#include "reports/layout/ReportLayout.h"

#include <QDialog>

class LayoutData;
class LayoutObjectItem;
class Messages;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

// The layout designer: the page's bands one under the other, their objects moved and
// resized with the mouse, an object's or a band's properties edited beside them, objects
// and bands added and removed, the layout saved to its file.
class TFLayoutDesigner : public QDialog
{
    Q_OBJECT
public:
    TFLayoutDesigner(Messages &messages, QWidget *parent = nullptr);
    ~TFLayoutDesigner() override;

    Status open(const QString &path);
    Status save();
    // Starts on a layout not yet in a file; saving writes it to path.
    void setLayout(const ReportLayout &layout, const QString &path);
    // Real values for the preview; may be null.
    void setData(const LayoutData *data) { m_data = data; }

    const ReportLayout &layout() const { return m_layout; }
    bool isModified() const { return m_modified; }
    QGraphicsView *view() const { return m_view; }
    // Selection by name, as a click would make it.
    bool selectObject(const QString &name);
    bool selectBand(const QString &name);
    QString selectedObject() const { return m_object; }
    QString selectedBand() const { return m_band; }

    // The commands of the tool bar.
    void addObject(LayoutObjectKind kind);
    void addBand(BandKind kind);
    void removeSelected();
    void showPreview();
    // Takes the last change back ("Geri Al", Ctrl+Z); false when there is none.
    bool undo();

    // Called by an object's item when the mouse has moved or resized it.
    void objectMoved(const QString &name, const QRectF &geometry, const QString &band);

    // Closing asks whether to keep unsaved changes.
    void reject() override;

private:
    void buildProperties(QWidget *panel);
    void rebuild();
    void showProperties();
    void applyObject();
    void applyBand();
    void applyPage();
    void modified();
    QString targetBand() const;

    Messages &m_messages;
    const LayoutData *m_data = nullptr;
    ReportLayout m_layout;
    QString m_path;
    QString m_object; // selected object, by name
    QString m_band; // selected band (also the band of the selected object)
    bool m_modified = false;
    bool m_loading = false;
    // The layout as it was after each change, the opened one first.
    QList<ReportLayout> m_history;

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;

    QGroupBox *m_objectBox = nullptr;
    QLineEdit *EAd = nullptr;
    QPlainTextEdit *MMetin = nullptr;
    QDoubleSpinBox *ESol = nullptr;
    QDoubleSpinBox *EUst = nullptr;
    QDoubleSpinBox *EGenislik = nullptr;
    QDoubleSpinBox *EYukseklik = nullptr;
    QLineEdit *EYazitipi = nullptr;
    QDoubleSpinBox *EBoyut = nullptr;
    QCheckBox *CBKalin = nullptr;
    QCheckBox *CBItalik = nullptr;
    QCheckBox *CBKaydir = nullptr;
    QCheckBox *CBCerceve = nullptr;
    QLineEdit *ERenk = nullptr;
    QLineEdit *EZemin = nullptr;
    QComboBox *CBHiza = nullptr;
    QComboBox *CBBicimTuru = nullptr;
    QLineEdit *EBicim = nullptr;

    QGroupBox *m_bandBox = nullptr;
    QLineEdit *EBantAdi = nullptr;
    QDoubleSpinBox *EBantYukseklik = nullptr;
    QComboBox *CBVeri = nullptr;
    QLineEdit *EKosul = nullptr;
    QLineEdit *ECiftRenk = nullptr;

    QCheckBox *CBYatay = nullptr;
};
