#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace app {

// Where a window of `size` opens beside what it must not hide: the first of `candidates` (top-left
// corners, in order of preference) whose window covers none of `keepClear`; else the
// first that covers none of the rectangles counted by `mustClear` (the first ones of `keepClear`); else the
// first candidate. Each candidate is first moved inside `bounds`.
QPoint ClearPlacement(QSize size, const std::vector<QPoint>& candidates, const std::vector<QRect>& keepClear,
                      size_t mustClear, QRect bounds);

}  // namespace app
