/*
 * Lays a transparent layer over a form widget and turns that layer's mouse and key events into
 * design edits on the form's controls: selecting, band selection, moving, resizing, aligning,
 * stacking and deleting. The controls it may touch are chosen by the callback given to
 * setDesignable; until one is set, none are designable. A drag runs in three steps. A press sets
 * m_drag, m_pressAt and m_startGeometry, each move applies the total offset from the press, and
 * the release emits controlMovedOrSized for what changed. Placing new controls, the clipboard keys
 * and double clicks are not handled here; they are only emitted as signals for the owner to act
 * on.
 */
#include "forms/ui/design/FormDesigner.h"

#include <QApplication>
#include <QPointer>

#include <cmath>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

// The transparent layer over the form: it only hands its events to the designer.
class DesignLayer : public QWidget
{
public:
    // The layer is a child of the form, so it shares the form's coordinates. Strong focus lets it
    // receive keys, and mouse tracking delivers moves with no button held so the cursor can change
    // over grab handles.
    DesignLayer(FormDesigner &designer, QWidget *form) : QWidget(form), m_designer(designer)
    {
        setObjectName(QStringLiteral("FDLayer"));
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override { m_designer.mousePress(e); }
    void mouseMoveEvent(QMouseEvent *e) override { m_designer.mouseMove(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { m_designer.mouseRelease(e); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { m_designer.mouseDoubleClick(e); }
    void keyPressEvent(QKeyEvent *e) override { m_designer.keyPress(e); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_designer.paint(p);
    }

private:
    FormDesigner &m_designer;
};

namespace {

// The side of each grab square in pixels. Each square is centred on a corner or an edge midpoint
// of a selected control.
constexpr int kHandle = 6;

} // namespace

// The layer starts hidden until setActive(true). The filter on the form keeps the layer sized to
// the form and above its children.
FormDesigner::FormDesigner(QWidget *form, QObject *parent) : QObject(parent), m_form(form)
{
    m_layer = new DesignLayer(*this, form);
    m_layer->hide();
    form->installEventFilter(this);
}

FormDesigner::~FormDesigner()
{
    if (m_form)
        m_form->removeEventFilter(this);
    delete m_layer;
}

// A pending placement class is dropped both when turning on and when turning off. Turning on
// covers the whole form, puts the layer above every control and gives it focus, so key presses
// reach keyPress.
void FormDesigner::setActive(bool on)
{
    m_active = on;
    m_placementClass.clear();
    if (on) {
        m_layer->setGeometry(m_form->rect());
        m_layer->show();
        m_layer->raise();
        m_layer->setFocus();
    } else {
        clearSelection();
        m_layer->hide();
    }
}

QWidget *FormDesigner::layer() const
{
    return m_layer;
}

void FormDesigner::setDesignable(std::function<bool(const QWidget *)> designable)
{
    m_designable = std::move(designable);
}

// The form itself and the layer are never designable, and with no callback set nothing is.
bool FormDesigner::isDesignable(const QWidget *w) const
{
    return w && w != m_form && w != m_layer && m_designable && m_designable(w);
}

// A locked control can still be selected and shows grey handles. movable() leaves it out, so it is
// never moved, sized or aligned.
bool FormDesigner::isLocked(const QWidget *w) const
{
    return w && lockedNames.contains(w->objectName());
}

// Rounds to the nearest multiple of the grid, with halves rounded away from zero. With grid 8: 11
// gives 8, 12 gives 16, 13 gives 16, and -12 gives -16.
int FormDesigner::snap(int value) const
{
    if (!snapToGrid || gridSize <= 1)
        return value;
    return int(std::lround(double(value) / gridSize)) * gridSize;
}

// With add false, passing a widget that is not designable, or null, clears the selection.
void FormDesigner::select(QWidget *w, bool add)
{
    QList<QWidget *> next = add ? m_selection : QList<QWidget *>();
    if (isDesignable(w) && !next.contains(w))
        next << w;
    setSelection(next);
}

// The list is filtered and duplicates are removed. An unchanged result emits nothing.
void FormDesigner::setSelection(const QList<QWidget *> &controls)
{
    QList<QWidget *> next;
    for (QWidget *w : controls)
        if (isDesignable(w) && !next.contains(w))
            next << w;
    if (next == m_selection)
        return;
    // m_watched makes sure each widget gets only one destroyed handler. Entries stay after
    // deselection, so a dead control is always removed from the selection and from the drag state,
    // though without a selectionChanged signal.
    for (QWidget *w : next)
        if (!m_watched.contains(w)) {
            m_watched.insert(w);
            connect(w, &QObject::destroyed, this, [this, w] {
                m_watched.remove(w);
                m_selection.removeAll(w);
                m_startGeometry.remove(w);
                refresh();
            });
        }
    m_selection = next;
    refresh();
    emit selectionChanged();
}

void FormDesigner::selectAll()
{
    setSelection(designableControls());
}

QList<QWidget *> FormDesigner::designableControls() const
{
    QList<QWidget *> out;
    for (QWidget *w : m_form->findChildren<QWidget *>())
        if (isDesignable(w))
            out << w;
    return out;
}

QList<QWidget *> FormDesigner::movable() const
{
    QList<QWidget *> out;
    for (QWidget *w : m_selection)
        if (!isLocked(w))
            out << w;
    return out;
}

void FormDesigner::alignToGrid()
{
    for (QWidget *w : movable()) {
        w->move(snap(w->x()), snap(w->y()));
        emit controlMovedOrSized(w);
    }
    refresh();
}

void FormDesigner::deleteSelection()
{
    // One by one: the one deleted may have held the next.
    while (!m_selection.isEmpty()) {
        // The control leaves the list before aboutToDelete is emitted. Handlers therefore see a
        // selection that no longer holds it, while the widget itself still exists.
        QWidget *w = m_selection.takeFirst();
        emit aboutToDelete(w);
        delete w;
    }
    refresh();
    emit selectionChanged();
}

void FormDesigner::bringToFront()
{
    // The walk goes backwards, so the first selected control is raised last and ends on top.
    for (auto it = m_selection.crbegin(); it != m_selection.crend(); ++it)
        (*it)->raise();
    refresh();
}

void FormDesigner::sendToBack()
{
    // Lowering in reverse leaves the first selected control at the very bottom.
    for (auto it = m_selection.crbegin(); it != m_selection.crend(); ++it)
        (*it)->lower();
    refresh();
}

void FormDesigner::align(Align how)
{
    // Locked controls neither follow nor lead. Fewer than two movable controls leaves everything
    // as it is.
    const QList<QWidget *> controls = movable();
    if (controls.size() < 2)
        return;
    // The first selected control is the one the others follow.
    const QRect first = controls.first()->geometry();
    for (QWidget *w : controls.mid(1)) {
        QRect g = w->geometry();
        switch (how) {
        case Align::Lefts: g.moveLeft(first.left()); break;
        case Align::Rights: g.moveRight(first.right()); break;
        case Align::Tops: g.moveTop(first.top()); break;
        case Align::Bottoms: g.moveBottom(first.bottom()); break;
        // QRect's centre is (left+right)/2. For a first control at x 10 with width 100, that is
        // 59, so a control 40 wide moves its left edge to 39.
        case Align::HorizontalCentres: g.moveLeft(first.center().x() - g.width() / 2); break;
        case Align::VerticalCentres: g.moveTop(first.center().y() - g.height() / 2); break;
        case Align::SameWidth: g.setWidth(first.width()); break;
        case Align::SameHeight: g.setHeight(first.height()); break;
        }
        w->setGeometry(g);
        emit controlMovedOrSized(w);
    }
    refresh();
}

void FormDesigner::moveSelectionBy(const QPoint &delta)
{
    for (QWidget *w : movable()) {
        w->move(w->pos() + delta);
        emit controlMovedOrSized(w);
    }
    refresh();
}

void FormDesigner::refresh()
{
    if (m_layer->isVisible())
        m_layer->update();
}

// The control's rectangle in form coordinates, however deeply it is nested.
QRect FormDesigner::formRect(const QWidget *w) const
{
    return QRect(w->mapTo(m_form, QPoint(0, 0)), w->size());
}

// The eight squares run clockwise from top-left: top-left, top-middle, top-right, right-middle,
// bottom-right, bottom-middle, bottom-left, left-middle. That index order is relied on by the
// cursor and edge tables in mouseMove. For a control from x 10 to right 109, the left squares
// start at 7 and the right ones at 107.
QList<QRect> FormDesigner::handles(const QWidget *control) const
{
    const QRect r = formRect(control);
    const int l = r.left() - kHandle / 2, t = r.top() - kHandle / 2;
    const int cx = r.center().x() - kHandle / 2, cy = r.center().y() - kHandle / 2;
    const int rt = r.right() - kHandle / 2 + 1, b = r.bottom() - kHandle / 2 + 1;
    const QSize s(kHandle, kHandle);
    return { QRect(QPoint(l, t), s), QRect(QPoint(cx, t), s), QRect(QPoint(rt, t), s),
        QRect(QPoint(rt, cy), s), QRect(QPoint(rt, b), s), QRect(QPoint(cx, b), s),
        QRect(QPoint(l, b), s), QRect(QPoint(l, cy), s) };
}

QWidget *FormDesigner::widgetAt(const QPoint &formPos) const
{
    // The layer lets the look-up through for a moment to find what lies under it.
    m_layer->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget *w = m_form->childAt(formPos);
    m_layer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return w;
}

QWidget *FormDesigner::designableAt(const QPoint &formPos) const
{
    // Climbs from the deepest widget under the point to the nearest designable ancestor. A click
    // on an inner child that is not designable still picks the designed control holding it.
    for (QWidget *w = widgetAt(formPos); w && w != m_form; w = w->parentWidget())
        if (isDesignable(w))
            return w;
    return nullptr;
}

QWidget *FormDesigner::containerAt(const QPoint &formPos) const
{
    // The nearest design surface, or a designable control whose designContainer property is true.
    // Null means the point lies in no container.
    for (QWidget *w = widgetAt(formPos); w && w != m_form; w = w->parentWidget())
        if (w == m_surface || (isDesignable(w) && w->property("designContainer").toBool()))
            return w;
    return nullptr;
}

void FormDesigner::mousePress(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_layer->setFocus();
    const QPoint at = e->position().toPoint();
    m_pressAt = at;
    m_dragStarted = false;
    if (!m_placementClass.isEmpty()) {
        // A click outside every container is left alone; the arrow comes back either way.
        const QString className = m_placementClass;
        m_placementClass.clear();
        if (QWidget *container = containerAt(at)) {
            const QPoint local = container->mapFrom(m_form, at);
            emit placeRequested(className, container, QPoint(snap(local.x()), snap(local.y())));
        }
        emit placementEnded();
        return;
    }
    // Grab handles are checked before hit-testing, so a handle lying over another control still
    // starts a resize. Each grip is widened by a pixel on every side.
    for (QWidget *w : m_selection) {
        if (isLocked(w))
            continue;
        const QList<QRect> grips = handles(w);
        for (int i = 0; i < grips.size(); ++i)
            if (grips.at(i).adjusted(-1, -1, 1, 1).contains(at)) {
                m_drag = Drag::Resize;
                m_resizing = w;
                m_handle = i;
                // A resize keeps only the one control's start geometry.
                m_startGeometry = { { w, w->geometry() } };
                return;
            }
    }
    // Either Shift or Ctrl makes the click add to or toggle the selection.
    const bool adding = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    QWidget *hit = designableAt(at);
    if (!hit) {
        if (!adding)
            clearSelection();
        m_drag = Drag::Band;
        m_band = QRect(at, at);
        return;
    }
    // A modified click on a control that is already selected deselects it and starts no drag.
    if (adding && m_selection.contains(hit)) {
        QList<QWidget *> rest = m_selection;
        rest.removeAll(hit);
        setSelection(rest);
        m_drag = Drag::None;
        return;
    }
    // A plain click on a selected control keeps the whole selection, so the group can be dragged
    // together.
    if (!m_selection.contains(hit))
        select(hit, adding);
    m_drag = Drag::Move;
    m_startGeometry.clear();
    // Only unlocked controls get a start geometry. Locked ones stay put during a move.
    for (QWidget *w : movable())
        m_startGeometry.insert(w, w->geometry());
}

void FormDesigner::mouseMove(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    if (m_drag == Drag::None) {
        // The cursor tells a grab handle from the rest.
        Qt::CursorShape shape = Qt::ArrowCursor;
        static const Qt::CursorShape shapes[] = { Qt::SizeFDiagCursor, Qt::SizeVerCursor,
            Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
            Qt::SizeBDiagCursor, Qt::SizeHorCursor };
        for (QWidget *w : m_selection) {
            const QList<QRect> grips = handles(w);
            for (int i = 0; i < grips.size() && !isLocked(w); ++i)
                if (grips.at(i).contains(at))
                    shape = shapes[i];
        }
        m_layer->setCursor(shape);
        return;
    }
    const QPoint delta = at - m_pressAt;
    // Nothing changes until the pointer travels the platform's drag distance, so a plain click
    // never nudges a control.
    if (!m_dragStarted && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragStarted = true;
    if (m_drag == Drag::Band) {
        m_band = QRect(m_pressAt, at).normalized();
    } else if (m_drag == Drag::Move) {
        for (auto it = m_startGeometry.cbegin(); it != m_startGeometry.cend(); ++it) {
            // Each control is placed from its start point plus the whole offset, so snapping
            // errors do not build up. With grid 8, a start x of 16 and a delta of 5 give 21, which
            // snaps to 24.
            const QPoint to = it.value().topLeft() + delta;
            it.key()->move(snap(to.x()), snap(to.y()));
        }
    } else if (m_drag == Drag::Resize && m_resizing) {
        QRect g = m_startGeometry.value(m_resizing);
        // Which edges the handle moves: left, top, right, bottom.
        static const bool edges[8][4] = { { true, true, false, false },
            { false, true, false, false }, { false, true, true, false },
            { false, false, true, false }, { false, false, true, true },
            { false, false, false, true }, { true, false, false, true },
            { true, false, false, false } };
        const bool *e4 = edges[m_handle];
        // Right and bottom are exclusive edges (left plus width). For the bottom-right handle, a
        // control at 10,10 sized 100x50 with delta (7,3) on grid 8 gets right snap(117)=120 and
        // bottom snap(63)=64, giving 110x54.
        int left = g.left(), top = g.top(), right = g.left() + g.width(),
            bottom = g.top() + g.height();
        if (e4[0]) left = snap(left + delta.x());
        if (e4[1]) top = snap(top + delta.y());
        if (e4[2]) right = snap(right + delta.x());
        if (e4[3]) bottom = snap(bottom + delta.y());
        // If a control would fall below the smallest size, the dragged edge is held at that
        // distance from the opposite edge.
        const int least = qMax(gridSize, 4);
        if (right - left < least) {
            if (e4[0]) left = right - least;
            else right = left + least;
        }
        if (bottom - top < least) {
            if (e4[1]) top = bottom - least;
            else bottom = top + least;
        }
        m_resizing->setGeometry(left, top, right - left, bottom - top);
    }
    refresh();
}

void FormDesigner::mouseRelease(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Band) {
        // Shift or Ctrl keeps the existing selection and adds to it. A band that never passed the
        // drag distance adds nothing, and a plain press on empty space already cleared the
        // selection.
        QList<QWidget *> inside
            = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) ? m_selection
                                                                          : QList<QWidget *>();
        if (m_dragStarted)
            for (QWidget *w : designableControls())
                if (w->isVisible() && m_band.intersects(formRect(w)))
                    inside << w;
        m_band = QRect();
        setSelection(inside);
    } else if (drag == Drag::Move && m_dragStarted) {
        // Emitted only for controls that actually moved: the unlocked ones recorded at the press.
        for (QWidget *w : m_startGeometry.keys())
            emit controlMovedOrSized(w);
    } else if (drag == Drag::Resize && m_dragStarted && m_resizing) {
        emit controlMovedOrSized(m_resizing);
    }
    m_startGeometry.clear();
    m_resizing = nullptr;
    refresh();
}

void FormDesigner::mouseDoubleClick(QMouseEvent *e)
{
    if (QWidget *w = designableAt(e->position().toPoint()))
        emit controlDoubleClicked(w);
}

void FormDesigner::keyPress(QKeyEvent *e)
{
    // The keypad flag is removed so keypad arrows and Delete behave like the main keys. Every
    // other modifier must match exactly, so Ctrl+Shift matches neither shift nor ctrl.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    const bool shift = mods == Qt::ShiftModifier, ctrl = mods == Qt::ControlModifier;
    if (key == Qt::Key_Delete && mods == Qt::NoModifier)
        deleteSelection();
    else if ((key == Qt::Key_Delete && shift) || (key == Qt::Key_X && ctrl))
        emit cutRequested();
    else if ((key == Qt::Key_Insert && ctrl) || (key == Qt::Key_C && ctrl))
        emit copyRequested();
    else if ((key == Qt::Key_Insert && shift) || (key == Qt::Key_V && ctrl))
        emit pasteRequested();
    else if (key == Qt::Key_A && ctrl)
        selectAll();
    else if (key == Qt::Key_Escape) {
        m_placementClass.clear();
        emit placementEnded();
    }
    else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
        || key == Qt::Key_Down) {
        // Ctrl moves a whole grid step, Shift sizes, alone a pixel.
        const int step = ctrl ? gridSize : 1;
        const QPoint d(key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0,
            key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0);
        if (shift) {
            for (QWidget *w : movable()) {
                w->resize(qMax(4, w->width() + d.x()), qMax(4, w->height() + d.y()));
                emit controlMovedOrSized(w);
            }
            refresh();
        } else {
            moveSelectionBy(d);
        }
    }
    // Every key stays with the designer: the form's own keys would close it or edit.
    e->accept();
}

void FormDesigner::paint(QPainter &p)
{
    // Grid dots are drawn in form coordinates every gridSize pixels across the visible surface.
    if (m_surface && m_surface->isVisible() && gridSize > 1) {
        const QRect s = formRect(m_surface);
        p.setPen(QColor(0, 0, 0, 60));
        for (int y = s.top(); y <= s.bottom(); y += gridSize)
            for (int x = s.left(); x <= s.right(); x += gridSize)
                p.drawPoint(x, y);
    }
    for (QWidget *w : m_selection) {
        const bool locked = isLocked(w);
        p.setPen(Qt::NoPen);
        p.setBrush(locked ? QColor(Qt::gray) : QColor(Qt::black));
        for (const QRect &h : handles(w))
            p.drawRect(h);
    }
    // The dashed band is drawn only while a band drag is in progress.
    if (m_drag == Drag::Band && !m_band.isNull()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(m_band);
    }
}

bool FormDesigner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && m_active) {
        if (event->type() == QEvent::Resize)
            m_layer->setGeometry(m_form->rect());
        else if (event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, m_layer, [this] { m_layer->raise(); });
    }
    // The filter never consumes an event; the form still handles each one itself.
    return QObject::eventFilter(watched, event);
}
