#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRgb>
#include <algorithm>
#include <cmath>

namespace pelmo::art {

// Colour in floating point, 0..255 per channel, so that blending and shading steps do not
// lose precision before the final rounding to bytes.
struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

inline Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Rgb scale(Rgb c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

inline double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}

inline double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

inline int toByte(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
}

inline QRgb toQRgb(Rgb c) {
    return qRgb(toByte(c.r), toByte(c.g), toByte(c.b));
}

inline QColor toQColor(Rgb c, int alpha = 255) {
    return QColor(toByte(c.r), toByte(c.g), toByte(c.b), alpha);
}

// A two-colour gradient from `from` (colour `start`) to `to` (colour `end`).
inline QLinearGradient gradient(QPointF from, QPointF to, QColor start, QColor end) {
    QLinearGradient result(from, to);
    result.setColorAt(0.0, start);
    result.setColorAt(1.0, end);
    return result;
}

} // namespace pelmo::art
