/*
 * A visual editor for the first page of a ReportLayout. Each band is drawn as a captioned white
 * strip stacked down the scene, and its objects as LayoutObjectItem children placed in band
 * coordinates. m_layout holds the state: every edit, from a drag, the property panel or a toolbar
 * button, changes it, pushes an undo snapshot through modified() and then redraws the whole scene
 * with rebuild(). Selection is tracked by name in m_object and m_band, not by item pointer,
 * because rebuild deletes and recreates every item. m_loading is raised while the code itself
 * fills the scene or the panel, so the signals this causes are ignored.
 */
#include "reports/ui/TFLayoutDesigner.h"

#include "data/Messages.h"
#include "reports/layout/LayoutData.h"
#include "reports/layout/LayoutEngine.h"
#include "reports/layout/LayoutXml.h"
#include "reports/ui/LayoutPainter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTransform>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kCaption = 14; // the strip above a band that names it
// Vertical space between one band's area and the next band's caption.
constexpr double kGap = 4;
constexpr double kHandle = 6; // the corner that resizes an object
// Keys for QGraphicsItem::setData. Object items carry both the object name and the band name, band
// areas carry only the band name. The selection handler tells the two apart by type.
constexpr int kNameRole = 0;
constexpr int kBandRole = 1;

struct KindCaption
{
    BandKind kind;
    const char *caption;
};

// This is also the order of the "Bant Ekle" menu entries.
const KindCaption kBandCaptions[] = {
    { BandKind::ReportTitle, "Rapor Başlığı" },
    { BandKind::PageHeader, "Sayfa Başlığı" },
    { BandKind::Header, "Kolon Başlıkları" },
    { BandKind::GroupHeader, "Grup Başlığı" },
    { BandKind::MasterData, "Ana Veri" },
    { BandKind::DetailData, "Detay Veri" },
    { BandKind::GroupFooter, "Grup Sonu" },
    { BandKind::Footer, "Toplamlar" },
    { BandKind::PageFooter, "Sayfa Sonu" },
};

// Gives an empty string for a kind not in the table, so that band's caption then ends in " - ".
QString captionOf(BandKind kind)
{
    for (const KindCaption &k : kBandCaptions)
        if (k.kind == kind)
            return QString::fromUtf8(k.caption);
    return {};
}

} // namespace

// An object on its band: dragged to move, dragged by its lower right corner to resize.
class LayoutObjectItem : public QGraphicsRectItem
{
public:
    // The rect starts at the item's own origin and the position holds the object's top-left, so
    // pos() is in the parent band's coordinates and rect() is just the size. The item keeps a copy
    // of the object as it was at rebuild and only draws from it; changes go back to the designer
    // by name.
    LayoutObjectItem(TFLayoutDesigner *designer, const LayoutObject &object, const QString &band,
        QGraphicsItem *parent)
        : QGraphicsRectItem(QRectF(QPointF(0, 0), object.geometry.size()), parent),
          m_designer(designer),
          m_object(object),
          m_band(band)
    {
        setPos(object.geometry.topLeft());
        setFlags(ItemIsMovable | ItemIsSelectable);
        setData(kNameRole, object.name);
        setData(kBandRole, band);
        setToolTip(object.name);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The object is drawn as it prints. The designer adds only its outline, where
        // nothing else shows the box (a frame does) or while it is selected, the resize
        // corner of the selected one and the note of a picture still empty.
        const QRectF r = rect();
        // The copy gets the item's local rect, so LayoutPainter draws it at the item origin at
        // scale 1.0, and the view's zoom transform scales it.
        PreparedObject shown { m_object, m_object.text };
        shown.object.geometry = r;
        LayoutPainter::paintObject(*painter, shown, 1.0);
        // A picture whose bytes don't decode to an image gets a "Resim" note, so the empty box can
        // be seen.
        if (m_object.kind == LayoutObjectKind::Picture
            && QImage::fromData(m_object.picture).isNull())
            painter->drawText(r, Qt::AlignCenter, QStringLiteral("Resim"));
        if (isSelected() || !m_object.frame) {
            painter->setPen(QPen(isSelected() ? QColor(Qt::blue) : QColor(Qt::gray), 0,
                isSelected() ? Qt::SolidLine : Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r);
        }
        if (isSelected())
            painter->fillRect(QRectF(r.bottomRight() - QPointF(kHandle, kHandle), r.bottomRight()),
                Qt::blue);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // Resizing starts only on a left press within kHandle of the lower right corner. On a 100
        // by 16 rect that means x ≥ 94 and y ≥ 10. Any other press goes to the normal move.
        const QPointF corner = rect().bottomRight();
        m_resizing = event->button() == Qt::LeftButton
            && event->pos().x() >= corner.x() - kHandle && event->pos().y() >= corner.y() - kHandle;
        QGraphicsRectItem::mousePressEvent(event);
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (!m_resizing) {
            QGraphicsRectItem::mouseMoveEvent(event);
            return;
        }
        // Needed before the rect changes so the scene repaints both the old and the new area. The
        // size follows the pointer in item coordinates and is held at least 4 wide and 1 high.
        prepareGeometryChange();
        setRect(QRectF(0, 0, std::max(4.0, event->pos().x()), std::max(1.0, event->pos().y())));
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The base handler ends the drag first, so pos() below is the final position.
        QGraphicsRectItem::mouseReleaseEvent(event);
        m_resizing = false;
        // Whole report units, as a person places things.
        const QRectF g(QPointF(std::round(pos().x()), std::round(pos().y())),
            QSizeF(std::round(rect().width()), std::round(rect().height())));
        // Reports the rounded geometry in band coordinates together with the band name; the
        // designer then selects this object and its band.
        m_designer->objectMoved(m_object.name, g, m_band);
    }

private:
    TFLayoutDesigner *m_designer;
    LayoutObject m_object;
    QString m_band;
    bool m_resizing = false;
};

TFLayoutDesigner::TFLayoutDesigner(Messages &messages, QWidget *parent)
    : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("FLayoutDesigner"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı"));
    m_layout.pages << LayoutPage(); // until a layout is opened
    resize(1100, 760);

    auto *column = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    column->addLayout(tools);
    // Makes a toolbar push button with an object name and a slot. Auto-default is off, so Enter in
    // a property field doesn't press it.
    auto button = [&](const char *name, const char *caption, auto slot) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    button("BtnYazi", "Yazı Ekle", [this] { addObject(LayoutObjectKind::Text); });
    button("BtnResim", "Resim Ekle", [this] { addObject(LayoutObjectKind::Picture); });
    button("BtnCizgi", "Çizgi Ekle", [this] { addObject(LayoutObjectKind::Line); });
    auto *bands = new QToolButton(this);
    bands->setObjectName(QStringLiteral("BtnBant"));
    bands->setText(QStringLiteral("Bant Ekle"));
    bands->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(bands);
    // Each band kind gets a menu action named "ABant" plus its kind name, and its slot captures
    // the kind by value.
    for (const KindCaption &k : kBandCaptions) {
        const BandKind kind = k.kind;
        QAction *a = menu->addAction(QString::fromUtf8(k.caption));
        connect(a, &QAction::triggered, this, [this, kind] { addBand(kind); });
        a->setObjectName(QStringLiteral("ABant") + bandKindName(kind));
    }
    bands->setMenu(menu);
    tools->addWidget(bands);
    button("BtnSil", "Sil", [this] { removeSelected(); });
    auto *back = button("BtnGeriAl", "Geri Al", [this] { undo(); });
    // "Geri Al" also answers the platform's Undo shortcut.
    back->setShortcut(QKeySequence::Undo);
    CBYatay = new QCheckBox(QStringLiteral("Yatay Sayfa"), this);
    CBYatay->setObjectName(QStringLiteral("CBYatay"));
    // applyPage ignores this toggle while showProperties sets the box from the layout.
    connect(CBYatay, &QCheckBox::toggled, this, [this] { applyPage(); });
    tools->addWidget(CBYatay);
    // The page drawn larger or smaller; the layout's units stay as they are.
    auto *zoom = new QComboBox(this);
    zoom->setObjectName(QStringLiteral("CBYakinlik"));
    for (int percent : {50, 75, 100, 150, 200})
        zoom->addItem(QStringLiteral("%") + QString::number(percent), percent / 100.0);
    // Index 2 is 100%. Each item's data is the scale factor, so 150 gives 1.5.
    zoom->setCurrentIndex(2);
    connect(zoom, &QComboBox::currentIndexChanged, this, [this, zoom] {
        const double factor = zoom->currentData().toDouble();
        m_view->setTransform(QTransform::fromScale(factor, factor));
    });
    tools->addWidget(zoom);
    tools->addStretch();
    button("BtnOnizle", "Önizleme", [this] { showPreview(); });
    // A failed save only shows its error; the dialog stays open.
    button("BtnKaydet", "&Kaydet", [this] {
        if (Status s = save(); !s)
            m_messages.ShowError(s.error());
    });
    button("BtnKapat", "&Kapat", [this] { reject(); });

    auto *split = new QSplitter(this);
    column->addWidget(split, 1);
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, split);
    m_view->setObjectName(QStringLiteral("Tasarim"));
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setBackgroundBrush(QColor(0xd0, 0xd0, 0xd0));
    // Records what the user selected, by name, and refills the panel. The handler is ignored
    // during rebuild, which reselects by itself. When the selection becomes empty the previous
    // names stay, so the panel keeps showing the last selection.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (m_loading)
            return;
        const QList<QGraphicsItem *> selected = m_scene->selectedItems();
        if (selected.isEmpty())
            return;
        // Only the first selected item counts. An object gives both names; a band area gives its
        // band and clears the object, which disables the object box.
        QGraphicsItem *item = selected.first();
        if (dynamic_cast<LayoutObjectItem *>(item)) {
            m_object = item->data(kNameRole).toString();
            m_band = item->data(kBandRole).toString();
        } else {
            m_object.clear();
            m_band = item->data(kBandRole).toString();
        }
        showProperties();
    });
    auto *scroll = new QScrollArea(split);
    auto *panel = new QWidget(scroll);
    buildProperties(panel);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // Fills the panel once with nothing selected, so both boxes start disabled.
    showProperties();
}

TFLayoutDesigner::~TFLayoutDesigner() = default;

void TFLayoutDesigner::buildProperties(QWidget *panel)
{
    // Every editor writes back through applyObject or applyBand. Spin boxes, check boxes and combo
    // boxes do so on each change, line edits only on editingFinished, and the multiline text on
    // each keystroke.
    auto *column = new QVBoxLayout(panel);
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto spin = [&](const char *name, double min, double max) {
        auto *s = new QDoubleSpinBox(panel);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(min, max);
        s->setDecimals(1);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { applyObject(); });
        return s;
    };
    auto check = [&](const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), panel);
        c->setObjectName(QString::fromLatin1(name));
        connect(c, &QCheckBox::toggled, this, [this] { applyObject(); });
        return c;
    };
    auto line = [&](const char *name) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        connect(e, &QLineEdit::editingFinished, this, [this] { applyObject(); });
        return e;
    };

    m_objectBox = new QGroupBox(QStringLiteral("Nesne"), panel);
    auto *form = new QFormLayout(m_objectBox);
    EAd = line("EAd");
    form->addRow(QStringLiteral("Adı"), EAd);
    MMetin = new QPlainTextEdit(panel);
    named(MMetin, "MMetin");
    MMetin->setMaximumHeight(90);
    connect(MMetin, &QPlainTextEdit::textChanged, this, [this] { applyObject(); });
    form->addRow(QStringLiteral("Metin"), MMetin);
    // Left and top may be negative, width and height are at least 0, and all have one decimal.
    ESol = spin("ESol", -10000, 10000);
    EUst = spin("EUst", -10000, 10000);
    EGenislik = spin("EGenislik", 0, 10000);
    EYukseklik = spin("EYukseklik", 0, 10000);
    form->addRow(QStringLiteral("Sol"), ESol);
    form->addRow(QString::fromUtf8("Üst"), EUst);
    form->addRow(QString::fromUtf8("Genişlik"), EGenislik);
    form->addRow(QString::fromUtf8("Yükseklik"), EYukseklik);
    EYazitipi = line("EYazitipi");
    form->addRow(QStringLiteral("Yazı Tipi"), EYazitipi);
    EBoyut = spin("EBoyut", 1, 200);
    form->addRow(QStringLiteral("Boyut"), EBoyut);
    CBKalin = check("CBKalin", "Kalın");
    CBItalik = check("CBItalik", "İtalik");
    CBKaydir = check("CBKaydir", "Satır Kaydır");
    CBCerceve = check("CBCerceve", "Çerçeve");
    for (QCheckBox *c : { CBKalin, CBItalik, CBKaydir, CBCerceve })
        form->addRow(QString(), c);
    ERenk = line("ERenk");
    EZemin = line("EZemin");
    form->addRow(QStringLiteral("Yazı Rengi"), ERenk);
    form->addRow(QStringLiteral("Zemin Rengi"), EZemin);
    CBHiza = new QComboBox(panel);
    named(CBHiza, "CBHiza");
    // Indexes 0, 1 and 2 stand for left, right and center in both showProperties and applyObject.
    CBHiza->addItems({ QStringLiteral("Sola"), QString::fromUtf8("Sağa"), QStringLiteral("Ortaya") });
    connect(CBHiza, &QComboBox::currentIndexChanged, this, [this] { applyObject(); });
    form->addRow(QStringLiteral("Hiza"), CBHiza);
    CBBicimTuru = new QComboBox(panel);
    named(CBBicimTuru, "CBBicimTuru");
    // Positions are cast straight to DisplayKind and back, so this order must follow the enum's
    // values.
    CBBicimTuru->addItems({ QStringLiteral("Metin"), QStringLiteral("Sayı"),
        QStringLiteral("Tarih/Saat") });
    connect(CBBicimTuru, &QComboBox::currentIndexChanged, this, [this] { applyObject(); });
    form->addRow(QString::fromUtf8("Biçim Türü"), CBBicimTuru);
    EBicim = line("EBicim");
    form->addRow(QString::fromUtf8("Biçim"), EBicim);
    auto *picture = new QPushButton(QString::fromUtf8("Resim Yükle..."), panel);
    picture->setObjectName(QStringLiteral("BtnResimYukle"));
    connect(picture, &QPushButton::clicked, this, [this] {
        // Works only for a selected picture object; a cancelled dialog or an unreadable file
        // changes nothing.
        LayoutObject *o = m_layout.findObject(m_object);
        if (!o || o->kind != LayoutObjectKind::Picture)
            return;
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Resim"),
            QString(), QStringLiteral("Resim (*.jpg *.jpeg *.png *.bmp)"));
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
            return;
        // Stores the raw file bytes; the item decodes them when it paints.
        o->picture = f.readAll();
        modified();
        rebuild();
    });
    form->addRow(QString(), picture);
    column->addWidget(m_objectBox);

    m_bandBox = new QGroupBox(QStringLiteral("Bant"), panel);
    auto *bandForm = new QFormLayout(m_bandBox);
    EBantAdi = new QLineEdit(panel);
    named(EBantAdi, "EBantAdi");
    connect(EBantAdi, &QLineEdit::editingFinished, this, [this] { applyBand(); });
    bandForm->addRow(QStringLiteral("Adı"), EBantAdi);
    EBantYukseklik = new QDoubleSpinBox(panel);
    named(EBantYukseklik, "EBantYukseklik");
    EBantYukseklik->setRange(0, 2000);
    EBantYukseklik->setDecimals(1);
    connect(EBantYukseklik, &QDoubleSpinBox::valueChanged, this, [this] { applyBand(); });
    bandForm->addRow(QString::fromUtf8("Yükseklik"), EBantYukseklik);
    CBVeri = new QComboBox(panel);
    named(CBVeri, "CBVeri");
    // The empty first entry stands for a band without a dataset.
    CBVeri->addItem(QString());
    CBVeri->addItems(ReportLayout::datasetNames());
    connect(CBVeri, &QComboBox::currentIndexChanged, this, [this] { applyBand(); });
    bandForm->addRow(QStringLiteral("Veri"), CBVeri);
    EKosul = new QLineEdit(panel);
    named(EKosul, "EKosul");
    connect(EKosul, &QLineEdit::editingFinished, this, [this] { applyBand(); });
    bandForm->addRow(QString::fromUtf8("Grup Koşulu"), EKosul);
    ECiftRenk = new QLineEdit(panel);
    named(ECiftRenk, "ECiftRenk");
    connect(ECiftRenk, &QLineEdit::editingFinished, this, [this] { applyBand(); });
    bandForm->addRow(QString::fromUtf8("Çift Satır Rengi"), ECiftRenk);
    column->addWidget(m_bandBox);
    column->addStretch();
}

Status TFLayoutDesigner::open(const QString &path)
{
    // A failed load returns its error and leaves the current layout untouched.
    const Result<ReportLayout> layout = LayoutXml::load(path);
    if (!layout)
        return Status::failure(layout.error());
    setLayout(*layout, path);
    // setLayout marks the layout modified, but a freshly opened file is not, so the flag is
    // cleared afterwards.
    m_modified = false;
    return {};
}

void TFLayoutDesigner::setLayout(const ReportLayout &layout, const QString &path)
{
    m_layout = layout;
    // Every other method reads pages.first(), so a layout without pages gets an empty one.
    if (m_layout.pages.isEmpty())
        m_layout.pages << LayoutPage();
    m_path = path;
    m_object.clear();
    m_band.clear();
    m_modified = true;
    // The history restarts with this layout as its only snapshot, so undo can't go back before it.
    m_history = {m_layout};
    setWindowTitle(QStringLiteral("Rapor Tasarımı - ") + QFileInfo(path).fileName());
    rebuild();
    showProperties();
}

Status TFLayoutDesigner::save()
{
    // Writes to the path given with the layout. On failure the modified flag stays set, so closing
    // still asks.
    if (Status s = LayoutXml::save(m_layout, m_path); !s)
        return s;
    m_modified = false;
    return {};
}

void TFLayoutDesigner::modified()
{
    // Enough steps back for a sitting; the oldest go first.
    constexpr qsizetype kSteps = 100;
    m_modified = true;
    // A layout equal to the last snapshot adds nothing, so edits that change no value don't fill
    // the history. After this the last snapshot equals the current layout.
    if (!m_history.isEmpty() && m_history.last() == m_layout)
        return;
    m_history << m_layout;
    // Past 100 snapshots the oldest is dropped, leaving 99 steps back.
    if (m_history.size() > kSteps)
        m_history.removeFirst();
}

bool TFLayoutDesigner::undo()
{
    // The last snapshot is the current state, so one step back needs at least two snapshots.
    if (m_history.size() < 2)
        return false;
    m_history.removeLast();
    m_layout = m_history.last();
    // Names that don't exist in the restored layout are dropped from the selection.
    if (!m_layout.findObject(m_object))
        m_object.clear();
    if (!m_layout.findBand(m_band))
        m_band.clear();
    m_modified = true;
    rebuild();
    showProperties();
    return true;
}

void TFLayoutDesigner::rebuild()
{
    // Clearing the scene deletes every item, including the selected one. Selection is restored
    // from the names below, and m_loading keeps the selection handler quiet meanwhile.
    m_loading = true;
    m_scene->clear();
    const LayoutPage &page = m_layout.pages.first();
    const double width = page.contentWidth();
    double y = 0;
    QGraphicsItem *selected = nullptr;
    // Bands go top to bottom: a 14 high caption strip, the band area, then a gap of 4. With
    // heights 22 and 19, the areas start at 14 and 54, y ends at 77, and the scene rect is 97
    // high.
    for (const LayoutBand &band : page.bands) {
        auto *caption = m_scene->addSimpleText(band.name + QStringLiteral(" - ") + captionOf(band.kind)
            + (band.dataset.isEmpty() ? QString() : QStringLiteral(" : ") + band.dataset));
        QFont small = caption->font();
        small.setPointSizeF(7);
        caption->setFont(small);
        caption->setPos(0, y);
        y += kCaption;
        auto *area = m_scene->addRect(QRectF(0, 0, width, band.height),
            QPen(QColor(Qt::darkGray), 0, Qt::DashLine), QBrush(Qt::white));
        area->setPos(0, y);
        area->setFlag(QGraphicsItem::ItemIsSelectable);
        area->setData(kBandRole, band.name);
        // A band area is reselected only when no object is selected. A matching object found later
        // in the loop replaces it.
        if (m_object.isEmpty() && band.name == m_band)
            selected = area;
        for (const LayoutObject &o : band.objects) {
            // Objects are children of the area, so their positions are relative to the band's
            // top-left.
            auto *item = new LayoutObjectItem(this, o, band.name, area);
            if (o.name == m_object)
                selected = item;
        }
        y += band.height + kGap;
    }
    m_scene->setSceneRect(QRectF(-10, -10, width + 20, y + 20));
    if (selected)
        selected->setSelected(true);
    m_loading = false;
}

bool TFLayoutDesigner::selectObject(const QString &name)
{
    // Selecting the item fires selectionChanged, which stores the names and refills the panel.
    // Returns false when no object of that name is drawn.
    for (QGraphicsItem *item : m_scene->items())
        if (dynamic_cast<LayoutObjectItem *>(item) && item->data(kNameRole).toString() == name) {
            m_scene->clearSelection();
            item->setSelected(true);
            return true;
        }
    return false;
}

bool TFLayoutDesigner::selectBand(const QString &name)
{
    for (QGraphicsItem *item : m_scene->items())
        if (!dynamic_cast<LayoutObjectItem *>(item) && item->data(kBandRole).toString() == name) {
            m_scene->clearSelection();
            item->setSelected(true);
            return true;
        }
    return false;
}

void TFLayoutDesigner::showProperties()
{
    m_loading = true;
    const LayoutObject *o = m_layout.findObject(m_object);
    m_objectBox->setEnabled(o != nullptr);
    // With no object selected, the box is disabled and shows a default LayoutObject's values.
    const LayoutObject none;
    const LayoutObject &v = o ? *o : none;
    EAd->setText(v.name);
    MMetin->setPlainText(v.text);
    ESol->setValue(v.geometry.x());
    EUst->setValue(v.geometry.y());
    EGenislik->setValue(v.geometry.width());
    EYukseklik->setValue(v.geometry.height());
    EYazitipi->setText(v.fontFamily);
    EBoyut->setValue(v.fontSize);
    CBKalin->setChecked(v.bold);
    CBItalik->setChecked(v.italic);
    CBKaydir->setChecked(v.wordWrap);
    CBCerceve->setChecked(v.frame);
    ERenk->setText(v.color);
    EZemin->setText(v.fillColor);
    CBHiza->setCurrentIndex(v.align == LayoutAlign::Right ? 1 : v.align == LayoutAlign::Center ? 2 : 0);
    CBBicimTuru->setCurrentIndex(int(v.displayKind));
    EBicim->setText(v.displayFormat);

    const LayoutBand *b = m_layout.findBand(m_band);
    m_bandBox->setEnabled(b != nullptr);
    EBantAdi->setText(b ? b->name : QString());
    EBantYukseklik->setValue(b ? b->height : 0);
    // A dataset not in the list, where findText gives -1, shows as the empty entry.
    CBVeri->setCurrentIndex(b ? std::max(0, CBVeri->findText(b->dataset)) : 0);
    EKosul->setText(b ? b->condition : QString());
    ECiftRenk->setText(b ? b->evenColor : QString());
    // Only the first page's orientation is shown.
    CBYatay->setChecked(m_layout.pages.first().landscape);
    m_loading = false;
}

void TFLayoutDesigner::applyObject()
{
    if (m_loading)
        return;
    LayoutObject *o = m_layout.findObject(m_object);
    if (!o)
        return;
    const QString name = EAd->text().trimmed();
    // A name is how the program finds an object; an empty or taken one is not accepted.
    if (!name.isEmpty() && name != o->name && !m_layout.findObject(name) && !m_layout.findBand(name)) {
        o->name = name;
        m_object = name;
    }
    o->text = MMetin->toPlainText();
    o->geometry = QRectF(ESol->value(), EUst->value(), EGenislik->value(), EYukseklik->value());
    o->fontFamily = EYazitipi->text().trimmed();
    o->fontSize = EBoyut->value();
    o->bold = CBKalin->isChecked();
    o->italic = CBItalik->isChecked();
    o->wordWrap = CBKaydir->isChecked();
    o->frame = CBCerceve->isChecked();
    o->color = ERenk->text().trimmed();
    o->fillColor = EZemin->text().trimmed();
    o->align = CBHiza->currentIndex() == 1 ? LayoutAlign::Right
        : CBHiza->currentIndex() == 2      ? LayoutAlign::Center
                                           : LayoutAlign::Left;
    o->displayKind = DisplayKind(CBBicimTuru->currentIndex());
    o->displayFormat = EBicim->text().trimmed();
    // Every field is copied back on any single change; then a snapshot is taken and the scene is
    // redrawn with the item reselected by name.
    modified();
    rebuild();
    // The other fields hold what was just taken; setting them again would move the cursor
    // of the text being typed.
    if (EAd->text().trimmed() != m_object) {
        m_loading = true;
        EAd->setText(m_object);
        m_loading = false;
    }
}

void TFLayoutDesigner::applyBand()
{
    if (m_loading)
        return;
    LayoutBand *b = m_layout.findBand(m_band);
    if (!b)
        return;
    const QString name = EBantAdi->text().trimmed();
    // Same rule as for objects: the name must be non-empty, new, and not used by any band or
    // object.
    if (!name.isEmpty() && name != b->name && !m_layout.findBand(name) && !m_layout.findObject(name)) {
        b->name = name;
        m_band = name;
    }
    b->height = EBantYukseklik->value();
    b->dataset = CBVeri->currentText();
    b->condition = EKosul->text().trimmed();
    b->evenColor = ECiftRenk->text().trimmed();
    modified();
    rebuild();
    // Unlike applyObject, this refills the panel, which also puts back a refused name.
    showProperties();
}

void TFLayoutDesigner::applyPage()
{
    if (m_loading)
        return;
    // Only the first page changes; rebuild then draws the bands at that page's content width.
    m_layout.pages.first().landscape = CBYatay->isChecked();
    modified();
    rebuild();
}

void TFLayoutDesigner::objectMoved(const QString &name, const QRectF &geometry, const QString &band)
{
    LayoutObject *o = m_layout.findObject(name);
    // Also reached on a click without movement, where the equal geometry changes nothing and adds
    // no undo step.
    if (!o || o->geometry == geometry)
        return;
    o->geometry = geometry;
    m_object = name;
    m_band = band;
    modified();
    // The item that called is still handling its mouse event: the scene is not rebuilt now.
    showProperties();
}

// Picks where a new object goes: the selected band, else the first MasterData band, else the first
// band, else an empty name that addObject refuses.
QString TFLayoutDesigner::targetBand() const
{
    if (m_layout.findBand(m_band))
        return m_band;
    for (const LayoutBand &b : m_layout.pages.first().bands)
        if (b.kind == BandKind::MasterData)
            return b.name;
    return m_layout.pages.first().bands.isEmpty() ? QString() : m_layout.pages.first().bands.first().name;
}

void TFLayoutDesigner::addObject(LayoutObjectKind kind)
{
    LayoutBand *band = m_layout.findBand(targetBand());
    if (!band) {
        m_messages.ShowInfo(QString::fromUtf8("Önce bir bant ekleyiniz"));
        return;
    }
    LayoutObject o;
    o.kind = kind;
    switch (kind) {
    case LayoutObjectKind::Text:
        o.name = m_layout.freeName(QStringLiteral("Memo"));
        o.text = o.name;
        o.geometry = QRectF(0, 0, 100, 16);
        break;
    case LayoutObjectKind::Picture:
        o.name = m_layout.freeName(QStringLiteral("Picture"));
        // The picture's height is the band height held between 16 and 48: 22 stays 22, 60 gives 48
        // and 10 gives 16.
        o.geometry = QRectF(0, 0, 64, std::min(48.0, std::max(16.0, band->height)));
        break;
    case LayoutObjectKind::Line:
        o.name = m_layout.freeName(QStringLiteral("Line"));
        // A line starts 200 wide and 0 high.
        o.geometry = QRectF(0, 0, 200, 0);
        break;
    }
    // The new object is placed at its band's top-left and becomes the selection.
    band->objects << o;
    m_object = o.name;
    m_band = band->name;
    modified();
    rebuild();
    showProperties();
}

void TFLayoutDesigner::addBand(BandKind kind)
{
    LayoutBand band;
    band.kind = kind;
    band.name = m_layout.freeName(bandKindName(kind));
    // Data bands start 19 high and the others 22; master and detail data bands get the frDB and
    // frDB2 datasets.
    band.height = kind == BandKind::MasterData || kind == BandKind::DetailData ? 19 : 22;
    if (kind == BandKind::MasterData)
        band.dataset = QStringLiteral("frDB");
    if (kind == BandKind::DetailData)
        band.dataset = QStringLiteral("frDB2");
    QList<LayoutBand> &bands = m_layout.pages.first().bands;
    // In printing order: after the last band of the same or an earlier kind.
    qsizetype at = 0;
    // Compares BandKind's integer values. With existing kinds valued 1, 4, 4 and 8 and a new one
    // valued 4, at stops at 3, just after the last 4.
    while (at < bands.size() && int(bands[at].kind) <= int(kind))
        ++at;
    bands.insert(at, band);
    m_object.clear();
    m_band = band.name;
    modified();
    rebuild();
    showProperties();
}

void TFLayoutDesigner::removeSelected()
{
    // A selected object is removed in preference to its band. With neither selected, nothing
    // happens and no snapshot is taken.
    if (!m_object.isEmpty()) {
        m_layout.removeObject(m_object);
        m_object.clear();
    } else if (!m_band.isEmpty()) {
        m_layout.removeBand(m_band);
        m_band.clear();
    } else {
        return;
    }
    modified();
    rebuild();
    showProperties();
}

void TFLayoutDesigner::showPreview()
{
    // When m_data is not set, the preview runs on an empty LayoutData.
    const LayoutData none;
    LayoutEngine engine(m_layout, m_data ? *m_data : none);
    // A preparation error is shown and no preview opens.
    const Result<PreparedReport> report = engine.prepare();
    if (!report) {
        m_messages.ShowError(report.error());
        return;
    }
    LayoutPainter::preview(*report, this);
}

void TFLayoutDesigner::reject()
{
    // Reached by &Kapat and by Escape. A No answer closes without saving; a Yes whose save fails
    // shows the error and keeps the dialog open.
    if (m_modified
        && m_messages.AskYesNo(QString::fromUtf8("Tasarımda yaptığınız değişiklikler kaydedilsin mi ?"))) {
        if (Status s = save(); !s) {
            m_messages.ShowError(s.error());
            return;
        }
    }
    QDialog::reject();
}
