#include "app/WindowPlace.h"

#include <algorithm>

namespace WindowPlace {

namespace {

qint64 area(const QRect& rect) {
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// The top-left corner that keeps a span of `length` within [first, first + room), as near to
// `start` as it can.
int clampSpan(int start, int length, int first, int room) {
    return std::clamp(start, first, first + std::max(0, room - length));
}

} // namespace

QRect screenFor(const QRect& wanted, const QMargins& frame, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return {};
    const QRect outer = wanted.marginsAdded(frame);
    const auto most =
        std::max_element(screens.begin(), screens.end(), [&outer](const QRect& a, const QRect& b) {
            return area(a.intersected(outer)) < area(b.intersected(outer));
        });
    return area(most->intersected(outer)) > 0 ? *most : screens.front();
}

QRect place(const QRect& wanted, const QMargins& frame, const QList<QRect>& screens, const QSize& minimum) {
    const QRect screen = screenFor(wanted, frame, screens);
    if (screen.isEmpty())
        return wanted;
    const QSize room = screen.size().shrunkBy(frame);
    const QSize size = wanted.size().expandedTo(minimum).boundedTo(room).expandedTo(QSize(1, 1));
    const int left = clampSpan(wanted.left() - frame.left(), size.width() + frame.left() + frame.right(),
                               screen.left(), screen.width());
    const int top = clampSpan(wanted.top() - frame.top(), size.height() + frame.top() + frame.bottom(),
                              screen.top(), screen.height());
    return {QPoint(left + frame.left(), top + frame.top()), size};
}

bool needsScrolling(const QSize& available, const QSize& minimumFrame) {
    return available.width() < minimumFrame.width() || available.height() < minimumFrame.height();
}

} // namespace WindowPlace
