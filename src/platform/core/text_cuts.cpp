#include "platform/core/text_cuts.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace mobrivex {

namespace {

constexpr char16_t LRE = 0x202A, RLE = 0x202B, PDF = 0x202C, LRO = 0x202D, RLO = 0x202E;
constexpr char16_t LRI = 0x2066, RLI = 0x2067, FSI = 0x2068, PDI = 0x2069;

// What a paragraph separator ends: every embedding and isolate open before it.
bool endsParagraph(char16_t c) {
    return c == u'\n' || c == u'\r' || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

// The embeddings (PDF) and isolates (PDI) open at each point of a text, as
// the bidirectional algorithm pairs them: a PDF closes only an embedding
// opened inside the current isolate, a PDI closes its isolate with every
// embedding opened inside it, and a stray closer closes nothing.
class OpenDirections {
public:
    void take(char16_t c) {
        if (c == LRE || c == RLE || c == LRO || c == RLO) {
            open_.push_back(PDF);
        } else if (c == LRI || c == RLI || c == FSI) {
            open_.push_back(PDI);
        } else if (c == PDF) {
            if (!open_.empty() && open_.back() == PDF)
                open_.pop_back();
        } else if (c == PDI) {
            while (isolates() > 0) {
                const char16_t closer = open_.back();
                open_.pop_back();
                if (closer == PDI)
                    break;
            }
        } else if (endsParagraph(c)) {
            open_.clear();
        }
    }
    qsizetype depth() const { return static_cast<qsizetype>(open_.size()); }
    QString closers() const {
        QString text;
        for (auto c = open_.rbegin(); c != open_.rend(); ++c)
            text += QChar(*c);
        return text;
    }

private:
    qsizetype isolates() const { return std::count(open_.begin(), open_.end(), PDI); }
    std::vector<char16_t> open_;
};

// A line break or a tab: a blank in a field of one line.
bool breaksLine(char16_t c) {
    return (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool keepsToOneLine(QChar c) {
    return c.category() != QChar::Other_Control && !breaksLine(c.unicode());
}

} // namespace

// The last boundary between characters at or before length, read from the
// text around it only (a boundary depends on what comes before it and on the
// one character after it), so a long text costs no more than a short one.
qsizetype cutPosition(const QString& text, qsizetype length) {
    if (length <= 0)
        return 0;
    if (length >= text.size())
        return text.size();
    const QString around = text.left(length + 2);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
    finder.setPosition(length);
    if (finder.isAtBoundary())
        return length;
    return std::max<qsizetype>(finder.toPreviousBoundary(), 0);
}

QString directionClosers(const QString& text) {
    OpenDirections open;
    for (const QChar c : text)
        open.take(c.unicode());
    return open.closers();
}

QString closedDirections(const QString& text) {
    return text + directionClosers(text);
}

QString cutText(const QString& text, qsizetype length) {
    if (text.size() <= length)
        return text;
    if (length <= 0)
        return {};
    // How many closers a cut at each point needs, in one pass.
    qsizetype cut = cutPosition(text, length);
    std::vector<qsizetype> depth(cut + 1, 0);
    OpenDirections open;
    for (qsizetype i = 0; i < cut; ++i) {
        open.take(text.at(i).unicode());
        depth[i + 1] = open.depth();
    }
    while (cut > 0 && cut + depth[cut] > length)
        cut = cutPosition(text, cut - 1);
    const QString kept = text.left(cut);
    return kept + directionClosers(kept);
}

QString shortenedText(const QString& text, qsizetype length) {
    const QString mark = QStringLiteral(" ...");
    if (text.size() <= length)
        return text;
    return cutText(text, length - mark.size()) + mark;
}

std::optional<FittedEdit> fitEdit(const QString& before, const QString& after, qsizetype cursor,
                                  qsizetype length) {
    if (after.size() <= length)
        return FittedEdit{after, cursor};
    // What the edit inserted ends at the caret, and what follows the caret
    // was there before; failing that, the inserted part is what lies between
    // the longest common start and end of the two texts.
    qsizetype end = cursor;
    if (end < 0 || end > after.size() || !before.endsWith(QStringView(after).mid(end))) {
        qsizetype same = 0;
        while (same < before.size() && same < after.size() &&
               before.at(before.size() - 1 - same) == after.at(after.size() - 1 - same))
            ++same;
        end = after.size() - same;
    }
    const qsizetype tail = after.size() - end;
    const qsizetype most = std::min(end, before.size() - tail);
    qsizetype start = 0;
    while (start < most && before.at(start) == after.at(start))
        ++start;
    const qsizetype room = length - (after.size() - (end - start));
    const QString inserted = cutText(after.mid(start, end - start), room);
    if (inserted.isEmpty())
        return std::nullopt;
    return FittedEdit{after.left(start) + inserted + after.mid(end), start + inserted.size()};
}

QString singleLineText(const QString& text) {
    if (std::all_of(text.cbegin(), text.cend(), keepsToOneLine))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR LF is one break: its blank comes with the LF.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        if (breaksLine(c.unicode()))
            line += QLatin1Char(' ');
        else if (c.category() != QChar::Other_Control)
            line += c;
    }
    return line;
}

} // namespace mobrivex
