#pragma once

#include <cstddef>
#include <vector>

#include "coloring/fill/FillTypes.h"

// First-in first-out queue of canvas points on a ring buffer. Its room is reserved once; emptying it keeps
// the room, so a fill that stays within it never allocates.
class PointQueue {
public:
    explicit PointQueue(size_t capacity = 0) { Reserve(capacity); }

    // Grows the room to at least `capacity` points; never shrinks it.
    void Reserve(size_t capacity);
    void Clear() {
        m_head = 0;
        m_size = 0;
        m_highWater = 0;
    }

    void Push(FillPoint point) {
        if (m_size == m_points.size()) Grow();
        size_t at = m_head + m_size;
        if (at >= m_points.size()) at -= m_points.size();
        m_points[at] = point;
        if (++m_size > m_highWater) m_highWater = m_size;
    }
    // Takes the oldest point out; the queue must not be empty.
    FillPoint Pop() {
        const FillPoint point = m_points[m_head];
        if (++m_head == m_points.size()) m_head = 0;
        --m_size;
        return point;
    }

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    size_t Capacity() const { return m_points.size(); }
    // The most points held at once since the last Clear.
    size_t HighWater() const { return m_highWater; }

private:
    void Grow();

    std::vector<FillPoint> m_points;
    size_t m_head = 0;
    size_t m_size = 0;
    size_t m_highWater = 0;
};
