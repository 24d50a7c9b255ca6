#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QStringList>

#include <functional>

class QMouseEvent;
class QKeyEvent;
class QPainter;
class QWidget;

// The run-time designer on a form (the form's `FD`): while active, a transparent layer over
// the form takes the mouse and the keys. It selects controls (one, several with Shift or
// Ctrl, or all inside a rubber band), moves them and sizes them with grab handles, snapping
// to the grid, and asks its owner to place a new control where the form is clicked while a
// palette class is chosen. Only designable controls are touched: the form's own components
// are protected and can be neither selected, moved, sized nor deleted.
class FormDesigner : public QObject
{
    Q_OBJECT
public:
    enum class Align { Lefts, Rights, Tops, Bottoms, HorizontalCentres, VerticalCentres,
        SameWidth, SameHeight };

    explicit FormDesigner(QWidget *form, QObject *parent = nullptr);
    ~FormDesigner() override;

    void setActive(bool on);
    bool active() const { return m_active; }
    QWidget *form() const { return m_form; }
    // Where new controls go and where the grid is drawn.
    void setSurface(QWidget *surface) { m_surface = surface; }
    QWidget *surface() const { return m_surface; }
    void setDesignable(std::function<bool(const QWidget *)> designable);
    bool isDesignable(const QWidget *w) const;
    bool isLocked(const QWidget *w) const;
    QStringList lockedNames;
    bool snapToGrid = true;
    int gridSize = 8;
    int snap(int value) const;

    const QList<QWidget *> &selection() const { return m_selection; }
    void select(QWidget *w, bool add = false);
    void setSelection(const QList<QWidget *> &controls);
    void clearSelection() { setSelection({}); }
    void selectAll();
    // The designable controls of the form, in creation order.
    QList<QWidget *> designableControls() const;

    // The class the next click places; empty for the arrow.
    void setPlacementClass(const QString &className) { m_placementClass = className; }
    const QString &placementClass() const { return m_placementClass; }

    void alignToGrid();
    void deleteSelection();
    void bringToFront();
    void sendToBack();
    void align(Align how);
    void moveSelectionBy(const QPoint &delta);
    void refresh();

    // The layer that takes the mouse; tests drive it as a person would.
    QWidget *layer() const;
    // The grab handles of a selected control, in form coordinates: corners and sides
    // clockwise from the top left.
    QList<QRect> handles(const QWidget *control) const;

signals:
    void selectionChanged();
    void controlMovedOrSized(QWidget *control);
    // A click while a palette class is chosen: the point is in the container's
    // coordinates, snapped when snapping is on.
    void placeRequested(const QString &className, QWidget *container, const QPoint &at);
    void placementEnded();
    void controlDoubleClicked(QWidget *control);
    void aboutToDelete(QWidget *control);
    void cutRequested();
    void copyRequested();
    void pasteRequested();

private:
    friend class DesignLayer;
    void mousePress(QMouseEvent *e);
    void mouseMove(QMouseEvent *e);
    void mouseRelease(QMouseEvent *e);
    void mouseDoubleClick(QMouseEvent *e);
    void keyPress(QKeyEvent *e);
    void paint(QPainter &p);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *widgetAt(const QPoint &formPos) const;
    QWidget *designableAt(const QPoint &formPos) const;
    QWidget *containerAt(const QPoint &formPos) const;
    QRect formRect(const QWidget *w) const;
    QList<QWidget *> movable() const;

    enum class Drag { None, Move, Resize, Band };
    QWidget *m_form;
    QWidget *m_surface = nullptr;
    QPointer<QWidget> m_layer;
    bool m_active = false;
    std::function<bool(const QWidget *)> m_designable;
    QList<QWidget *> m_selection;
    QSet<QWidget *> m_watched; // those whose end the selection hears of
    QString m_placementClass;

    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    bool m_dragStarted = false;
    QHash<QWidget *, QRect> m_startGeometry;
    QPointer<QWidget> m_resizing;
    int m_handle = -1;
    QRect m_band;
};
