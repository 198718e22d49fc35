/*
 * Compares two outer sizes to choose the length of a square.
 */
#include "plot/squareside.h"

namespace vantle {

SquareSide followedSide(QSize given, QSize before, DraggedSide lastSide)
{
    DraggedSide side = lastSide;
    // 241 x 273, then 300 x 280, gives 300.
    if (given.width() != before.width()) side = DraggedSide::Width;
    else if (given.height() != before.height()) side = DraggedSide::Height;
    return {side == DraggedSide::Width ? given.width() : given.height(), side};
}

} // namespace vantle
