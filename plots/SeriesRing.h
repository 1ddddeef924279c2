#pragma once

#include <QtGlobal>
#include <vector>

// One series' kept points, the newest `capacity` of them, in a ring. x never falls (read times
// and sample numbers only grow), so a range of x is found by bisection. Beside the points, the
// least and greatest y of each block of BlockPoints, so the least and greatest y of a long run of
// points costs a few blocks instead of every point.
class SeriesRing {
public:
    static constexpr qsizetype BlockPoints = 64;

    struct Point {
        double x = 0;
        double y = 0;
    };
    struct Extent {
        double min = 0;
        double max = 0;
    };

    // The capacity is rounded up to whole blocks, so a block's slot is free once it is dropped.
    explicit SeriesRing(qsizetype capacity);

    void append(double x, double y);
    void clear();

    [[nodiscard]] qsizetype capacity() const { return static_cast<qsizetype>(m_points.size()); }
    [[nodiscard]] qsizetype size() const;
    // The index-th kept point, 0 the oldest.
    [[nodiscard]] const Point& at(qsizetype index) const { return m_points[slot(first() + index)]; }
    // The first kept index whose x is not less than x (size() when none).
    [[nodiscard]] qsizetype lowerBound(double x) const;
    // The least and greatest y of the kept points [begin, end), begin < end.
    [[nodiscard]] Extent extent(qsizetype begin, qsizetype end) const;

private:
    [[nodiscard]] qint64 first() const { return m_appended - size(); }
    [[nodiscard]] std::size_t slot(qint64 sequence) const {
        return static_cast<std::size_t>(sequence % capacity());
    }
    [[nodiscard]] std::size_t blockSlot(qint64 block) const {
        return static_cast<std::size_t>(block % static_cast<qint64>(m_blocks.size()));
    }
    void widen(Extent& extent, qint64 from, qint64 to) const;

    std::vector<Point> m_points;
    std::vector<Extent> m_blocks; // by sequence / BlockPoints
    qint64 m_appended = 0;        // sequence number of the next point
};
