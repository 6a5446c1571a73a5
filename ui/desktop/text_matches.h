#pragma once

// Rewriting the parts of a text that a pattern finds, leaving the rest as it is.

#include <QRegularExpression>
#include <QString>

namespace pelmo {

// The text with every match of `pattern` replaced by `replacement(match)`.
template <typename Replacement>
QString ReplaceEachMatch(const QString& text, const QRegularExpression& pattern,
                         Replacement replacement) {
    QString result;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        result += replacement(match);
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

} // namespace pelmo
