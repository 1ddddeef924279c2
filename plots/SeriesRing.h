#pragma once

#include <QtGlobal>
#include <vector>

// One series' kept points, the newest `capacity` of them, in a ring. x never falls (read times
// and sample numbers only grow), so a range of x is found by bisection. Beside the points, a
// summary of each block of BlockPoints (its least and greatest y, its first and last y, its last
// x), so a long run of points costs a few summaries instead of every point.
class SeriesRing {
public:
    static constexpr qsizetype BlockPoints = 32;

    struct Point {
        double x = 0;
        double y = 0;
    };
    struct Extent {
        double min = 0;
        double max = 0;
    };
    // Points from a start up to an x: the index after them and their extent.
    struct Run {
        qsizetype end = 0;
        Extent extent;
    };
    struct Block {
        Extent extent;
        double firstY = 0;
        double lastY = 0;
        double lastX = 0;
    };

    // The capacity is rounded up to whole blocks, so a block's slot is free once it is dropped.
    explicit SeriesRing(qsizetype capacity);

    void append(double x, double y);
    void clear();

    [[nodiscard]] qsizetype capacity() const { return static_cast<qsizetype>(m_points.size()); }
    [[nodiscard]] qsizetype size() const;
    // The index-th kept point, 0 the oldest.
    [[nodiscard]] const Point& at(qsizetype index) const {
        // no division: this is the innermost read of drawing and bisection
        const std::size_t at = m_firstSlot + static_cast<std::size_t>(index);
        return m_points[at >= m_points.size() ? at - m_points.size() : at];
    }
    // The first kept index whose x is not less than x (size() when none).
    [[nodiscard]] qsizetype lowerBound(double x) const;
    // The least and greatest y of the kept points [begin, end), begin < end.
    [[nodiscard]] Extent extent(qsizetype begin, qsizetype end) const;
    // The points from index begin on whose x is less than xEnd (none when end == begin). It reads
    // the points only at the run's ends and the summaries between.
    [[nodiscard]] Run runBefore(qsizetype begin, double xEnd) const;

    // The first index at or after index where a block starts (at most size()).
    [[nodiscard]] qsizetype blockStartFrom(qsizetype index) const;
    // Calls visit(const Block&) for the whole blocks from index `from` (a block's start) that end
    // by index `to`, in order, until it returns false; returns the index after the last block
    // visited. A block partly dropped from the ring is never whole.
    template <typename Visit> qsizetype visitBlocks(qsizetype from, qsizetype to, Visit&& visit) const {
        qint64 sequence = first() + from;
        const qint64 stop = first() + to;
        std::size_t at = blockSlot(sequence / BlockPoints); // one division, then a walk
        while (sequence + BlockPoints <= stop && visit(m_blocks[at])) {
            sequence += BlockPoints;
            if (++at == m_blocks.size())
                at = 0;
        }
        return static_cast<qsizetype>(sequence - first());
    }

private:
    [[nodiscard]] qint64 first() const { return m_appended - size(); }
    [[nodiscard]] std::size_t slot(qint64 sequence) const {
        return static_cast<std::size_t>(sequence % capacity());
    }
    [[nodiscard]] std::size_t blockSlot(qint64 block) const {
        return static_cast<std::size_t>(block % static_cast<qint64>(m_blocks.size()));
    }
    // Widens the extent by the points from index begin to end, point by point.
    void widen(Extent& extent, qsizetype begin, qsizetype end) const;

    std::vector<Point> m_points;
    std::size_t m_firstSlot = 0; // where the oldest kept point is
    std::vector<Block> m_blocks; // by sequence / BlockPoints
    qint64 m_appended = 0;       // sequence number of the next point
};
