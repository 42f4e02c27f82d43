#pragma once

#include <QString>
#include <optional>

namespace mobrivex {

// Where a text of more than length UTF-16 units is cut: the last place at or
// before length between two characters as a reader sees them, so a cut never
// parts a surrogate pair or a letter from its combining marks. The text's
// size when it fits.
qsizetype cutPosition(const QString& text, qsizetype length);

// The directional embeddings, overrides and isolates the text opens and does
// not close, closed in order: what a text that ends there needs so that it
// cannot reverse or reorder what follows it. Empty for most texts.
QString directionClosers(const QString& text);

// The text with the closers it needs at its end.
QString closedDirections(const QString& text);

// The text cut to at most length UTF-16 units: at a cutPosition, with the
// directions left open by the cut closed within the length. A text that fits
// is given back as it is.
QString cutText(const QString& text, qsizetype length);

// The same, with " ..." after a text that had to be cut (all within length):
// a text quoted in a message.
QString shortenedText(const QString& text, qsizetype length);

// An edit of a field that holds at most length units: what the edit turned
// before into (after, the caret at cursor), with what it inserted cut by
// cutText so that the whole fits. None when nothing of the insertion fits,
// so the edit is undone.
struct FittedEdit {
    QString text;
    qsizetype cursor = 0;
};
std::optional<FittedEdit> fitEdit(const QString& before, const QString& after, qsizetype cursor,
                                  qsizetype length);

// A text for a field of one line, as a paste must leave it: each line break
// (CR LF, CR, LF, VT, FF, NEL, the line and paragraph separators) and each tab
// becomes a blank, and every other control character is dropped, as typing
// refuses it. Format characters (the zero-width joiner of an emoji, direction
// marks) stay. The text itself when it holds none of these.
QString singleLineText(const QString& text);

} // namespace mobrivex
