// Points, sizes and rectangles in device units, for painting and for the backends.
#pragma once

#include <algorithm>

namespace paint {

// A point: x to the right, y downwards.
struct Point {
    int x = 0;                                                     // to the right
    int y = 0;                                                     // downwards
    friend bool operator==(const Point&, const Point&) = default;  // both coordinates
};

// A width and a height.
struct Size {
    int width = 0;                                               // across
    int height = 0;                                              // down
    friend bool operator==(const Size&, const Size&) = default;  // both measures
};

// Half-open: covers left <= x < right and top <= y < bottom.
struct Rect {
    // The edges: left and top inside, right and bottom just outside.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The rectangle of that size with its top left at x, y.
    static constexpr Rect FromSize(int x, int y, int width, int height) {
        return {x, y, x + width, y + height};
    }
    constexpr int Width() const { return right - left; }   // negative when inverted
    constexpr int Height() const { return bottom - top; }  // negative when inverted
    // Whether it covers no point.
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    // Whether p lies inside (the right and bottom edges are outside).
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Moved by dx, dy.
    constexpr Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Grown by dx on the left and right and dy at the top and bottom (shrunk for negative ones).
    constexpr Rect Inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    // What both cover; the empty rectangle at 0, 0 when they do not meet.
    constexpr Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr Rect Union(const Rect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;  // all four edges
};

}  // namespace paint
