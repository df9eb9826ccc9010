/*
 * Moves the queued points into a larger ring, oldest first, so that the head can restart at zero.
 */
#include "coloring/fill/PointQueue.h"

#include <algorithm>

void PointQueue::Reserve(size_t capacity) {
    if (capacity <= m_points.size()) return;
    std::vector<FillPoint> points(capacity);
    for (size_t i = 0; i < m_size; ++i) points[i] = m_points[(m_head + i) % m_points.size()];
    m_points.swap(points);
    m_head = 0;
}

void PointQueue::Grow() {
    Reserve(std::max<size_t>(16, m_points.size() * 2));
}
