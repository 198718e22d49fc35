#pragma once
// Which side a square window follows when the window system gives it an
// outer size that is not square.
#include <QSize>

namespace vantle {

enum class DraggedSide { Width, Height };

struct SquareSide {
    int length;
    DraggedSide side;
};

// given: the outer size the window system gave now; before: the one it gave
// the time before (not one the window asked for); lastSide: the side followed
// then. A window manager that resizes by one edge keeps giving its own length
// for the other side, whatever the window asked for in between, so a side
// was dragged only where it differs from the manager's own last size; a
// changed width wins. A size the manager gives again follows the side it
// followed before.
SquareSide followedSide(QSize given, QSize before, DraggedSide lastSide);

} // namespace vantle
