/*
 * Compiles a report expression text into a flat program of elements in prefix order, then
 * evaluates it against dataset fields and library functions. Prepare walks the text by recursive
 * descent, one precedence level per CompileLevel call down to CompileFactor, and Puts one element
 * for each operator, operand or call into a fresh TRpFiFo. Value rewinds the FiFo and asks its
 * first element for a value. Operators, negations and functions pull the values of the elements
 * after them, so one pass consumes the whole tree. Text that cannot compile becomes an Error
 * element, and bad operands give Error results rather than exceptions.
 */
#include "reports/engine/expression_evaluator.h"

#include "platform/core/scope_guard.h"
#include "reports/engine/expression_functions.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace mobrivex {

namespace {

// Deeper nesting than any report needs; it keeps the recursive compiler and
// evaluator far from the end of the stack.
constexpr int MaxDepth = 400;

// Every code point up to and including the space counts as blank, so tabs, line breaks and other
// control characters are trimmed too.
bool isBlank(QChar c) {
    return c.unicode() <= ' ';
}

// Returns a view into text, not a copy; an all-blank text gives an empty view.
QStringView trimmed(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// ASCII only: a name that starts with any other letter does not reach CompileCall and must be
// written in brackets.
bool isLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The word must stand at position at, in any letter case; a shorter slice near the end does not
// match.
bool startsWithWord(QStringView text, qsizetype at, QLatin1String word) {
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// An operator found in the text: its kind, where it starts and how many characters it covers, so
// the right operand begins at at + length.
struct Split {
    TRpEvOperator op;
    qsizetype at;
    qsizetype length;
};

using OperatorMatch = std::optional<Split> (*)(QStringView text, qsizetype at);

// Visits the positions that stand outside quotes and parentheses, until
// the visitor answers true.
template <typename Visit> void visitOutermost(QStringView text, Visit visit) {
    bool quoted = false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The quote and parenthesis characters themselves are never passed to the visitor. A
        // doubled quote toggles twice, so it stays inside one string.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')'))
            --depth;
        else if (!quoted && depth == 0 && visit(i))
            return;
    }
}

// The first operator of the outermost level, looked for from the second
// character on.
std::optional<Split> findOperator(QStringView text, OperatorMatch match) {
    std::optional<Split> found;
    // Skipping position 0 keeps a leading sign, as in -5 or +x, from being split off as a binary
    // operator with an empty left part.
    visitOutermost(text, [&](qsizetype i) {
        if (i > 0)
            found = match(text, i);
        // Answering true once a match is found stops the walk, so the leftmost operator wins.
        return found.has_value();
    });
    return found;
}

// Two-character forms are tested before their one-character prefix, so a<=b splits at index 1 with
// length 2 and the right part is b, not =b.
std::optional<Split> relational(QStringView text, qsizetype i) {
    const QChar c = text.at(i);
    const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
    if (c == QLatin1Char('<')) {
        if (next == QLatin1Char('>'))
            return Split{TRpEvOperator::NotEqual, i, 2};
        if (next == QLatin1Char('='))
            return Split{TRpEvOperator::LessEqual, i, 2};
        return Split{TRpEvOperator::Less, i, 1};
    }
    if (c == QLatin1Char('>')) {
        if (next == QLatin1Char('='))
            return Split{TRpEvOperator::GreaterEqual, i, 2};
        return Split{TRpEvOperator::Greater, i, 1};
    }
    if (c == QLatin1Char('='))
        return Split{TRpEvOperator::Equal, i, 1};
    return std::nullopt;
}

// Two signs and a word written with a blank on each side.
struct LevelOperators {
    char first;
    TRpEvOperator firstOp;
    char second;
    TRpEvOperator secondOp;
    QLatin1String word; // with its trailing blank
    TRpEvOperator wordOp;
};

// A word operator is found at the blank in front of it and covers that blank, the word and its
// trailing blank. In "a or b" the split is at 1 with length 4, which leaves a and b. Signs need no
// blanks.
std::optional<Split> levelOperatorAt(QStringView text, qsizetype i, const LevelOperators& ops) {
    const QChar c = text.at(i);
    if (c == QLatin1Char(ops.first))
        return Split{ops.firstOp, i, 1};
    if (c == QLatin1Char(ops.second))
        return Split{ops.secondOp, i, 1};
    if (c == QLatin1Char(' ') && startsWithWord(text, i + 1, ops.word))
        return Split{ops.wordOp, i, 1 + ops.word.size()};
    return std::nullopt;
}

std::optional<Split> additive(QStringView text, qsizetype i) {
    static const LevelOperators ops{'+',
                                    TRpEvOperator::Plus,
                                    '-',
                                    TRpEvOperator::Minus,
                                    QLatin1String("or "),
                                    TRpEvOperator::Or};
    return levelOperatorAt(text, i, ops);
}

std::optional<Split> multiplicative(QStringView text, qsizetype i) {
    static const LevelOperators ops{'*',
                                    TRpEvOperator::Times,
                                    '/',
                                    TRpEvOperator::Divide,
                                    QLatin1String("and "),
                                    TRpEvOperator::And};
    return levelOperatorAt(text, i, ops);
}

// The argument text cut at the commas that stand outside quotes and parentheses.
QList<QStringView> argumentPieces(QStringView text) {
    // An empty argument text gives no pieces, so F() compiles with no arguments. A trailing comma,
    // as in F(a,), gives an empty last piece, which compiles to an Error element.
    QList<QStringView> pieces;
    if (text.isEmpty())
        return pieces;
    qsizetype start = 0;
    visitOutermost(text, [&](qsizetype i) {
        if (text.at(i) == QLatin1Char(',')) {
            pieces << text.mid(start, i - start);
            start = i + 1;
        }
        return false;
    });
    // The text after the last comma, or the whole text when there is none, is always the final
    // piece.
    pieces << text.mid(start);
    return pieces;
}

template <typename T> int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Both operands have the same kind here, because RpEvOperate turns mixed numbers into floats and
// rejects other mixes before calling this. Strings compare by QString::compare with its default
// case sensitivity, so 'a' < 'B' is false.
TRpEvResult compare(TRpEvOperator op, const TRpEvResult& l, const TRpEvResult& r) {
    int order = 0;
    switch (l.Kind) {
    case TRpEvKind::Integer:
        order = compareValues(l.IntegerValue, r.IntegerValue);
        break;
    case TRpEvKind::Float:
        order = compareValues(l.FloatValue, r.FloatValue);
        break;
    case TRpEvKind::String:
        order = l.StringValue.compare(r.StringValue);
        break;
    case TRpEvKind::Boolean:
        // Booleans have no order here; only = and <> are allowed on them.
        if (op != TRpEvOperator::Equal && op != TRpEvOperator::NotEqual)
            return TRpEvResult::Error();
        order = compareValues(l.BooleanValue, r.BooleanValue);
        break;
    case TRpEvKind::Error:
        return TRpEvResult::Error();
    }
    switch (op) {
    case TRpEvOperator::Less:
        return TRpEvResult::Boolean(order < 0);
    case TRpEvOperator::LessEqual:
        return TRpEvResult::Boolean(order <= 0);
    case TRpEvOperator::Greater:
        return TRpEvResult::Boolean(order > 0);
    case TRpEvOperator::GreaterEqual:
        return TRpEvResult::Boolean(order >= 0);
    case TRpEvOperator::Equal:
        return TRpEvResult::Boolean(order == 0);
    // Reached only for NotEqual, since RpEvOperate sends just the six comparison operators here.
    default:
        return TRpEvResult::Boolean(order != 0);
    }
}

// Strings support only +, which concatenates. Any other operator on strings, and any arithmetic on
// booleans, falls through to Error.
TRpEvResult arithmetic(TRpEvOperator op, const TRpEvResult& l, const TRpEvResult& r) {
    if (op == TRpEvOperator::Plus && l.Kind == TRpEvKind::String)
        return TRpEvResult::String(l.StringValue + r.StringValue);
    if (l.Kind == TRpEvKind::Integer) {
        // The 32-bit operands are widened to qint64, where sum, difference and product cannot
        // overflow. Integer then turns a result outside 32 bits into Error, e.g. 65536*65536.
        const qint64 a = l.IntegerValue;
        const qint64 b = r.IntegerValue;
        switch (op) {
        case TRpEvOperator::Plus:
            return TRpEvResult::Integer(a + b);
        case TRpEvOperator::Minus:
            return TRpEvResult::Integer(a - b);
        case TRpEvOperator::Times:
            return TRpEvResult::Integer(a * b);
        default:
            // Integer division truncates toward zero, so 7/2 is 3 and -7/2 is -3. Dividing by zero
            // gives Error.
            return b == 0 ? TRpEvResult::Error() : TRpEvResult::Integer(a / b);
        }
    }
    if (l.Kind == TRpEvKind::Float) {
        const double a = l.FloatValue;
        const double b = r.FloatValue;
        switch (op) {
        case TRpEvOperator::Plus:
            return TRpEvResult::Float(a + b);
        case TRpEvOperator::Minus:
            return TRpEvResult::Float(a - b);
        case TRpEvOperator::Times:
            return TRpEvResult::Float(a * b);
        default:
            // Float division by zero is an Error too, never an infinity.
            return b == 0 ? TRpEvResult::Error() : TRpEvResult::Float(a / b);
        }
    }
    return TRpEvResult::Error();
}

TRpEvResult logical(TRpEvOperator op, const TRpEvResult& l, const TRpEvResult& r) {
    // On integers, and/or are bitwise: 6 and 3 is 2, 6 or 3 is 7. Both operands are already
    // evaluated when this runs, so there is no short-circuit.
    const bool isAnd = op == TRpEvOperator::And;
    if (l.Kind == TRpEvKind::Integer)
        return TRpEvResult::Integer(isAnd ? (l.IntegerValue & r.IntegerValue)
                                          : (l.IntegerValue | r.IntegerValue));
    if (l.Kind == TRpEvKind::Boolean)
        return TRpEvResult::Boolean(isAnd ? (l.BooleanValue && r.BooleanValue)
                                          : (l.BooleanValue || r.BooleanValue));
    return TRpEvResult::Error();
}

// Digits, then an optional fraction and exponent: what the old float
// conversion took ("1.2.3" and "1e" are not numbers).
const QRegularExpression wholeNumberPattern(QStringLiteral("^[0-9]+$"));
// Both patterns are anchored at both ends, so the 12 in 12abc does not count as a match.
const QRegularExpression floatPattern(QStringLiteral("^[0-9]+(\\.[0-9]*)?([eE][+-]?[0-9]+)?$"));

} // namespace

// ---- TRpEvResult -------------------------------------------------------------

TRpEvResult TRpEvResult::Integer(qint64 value) {
    // Integer results made here are range-checked, so a value wider than 32 bits becomes Error
    // instead of wrapping.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return Error();
    TRpEvResult r;
    r.Kind = TRpEvKind::Integer;
    r.IntegerValue = static_cast<qint32>(value);
    return r;
}

TRpEvResult TRpEvResult::Float(double value) {
    // Infinity and NaN, e.g. from 1e308*10, are rejected here.
    if (!std::isfinite(value))
        return Error();
    TRpEvResult r;
    r.Kind = TRpEvKind::Float;
    r.FloatValue = value;
    return r;
}

TRpEvResult TRpEvResult::String(const QString& value) {
    TRpEvResult r;
    r.Kind = TRpEvKind::String;
    // left truncates silently, so a concatenation past the limit keeps only its first characters.
    r.StringValue = value.left(MaxStringLength);
    return r;
}

TRpEvResult TRpEvResult::Boolean(bool value) {
    TRpEvResult r;
    r.Kind = TRpEvKind::Boolean;
    r.BooleanValue = value;
    return r;
}

TRpEvResult RpEvOperate(TRpEvOperator op, const TRpEvResult& left, const TRpEvResult& right) {
    // One Error operand makes the whole result Error before any kind check.
    if (left.IsError() || right.IsError())
        return TRpEvResult::Error();
    TRpEvResult l = left;
    TRpEvResult r = right;
    // Mixed kinds are allowed only between Integer and Float, and then both become Float: 1 = 1.0
    // is true and 1 + 0.5 is 1.5. 'a' + 1 and true = 1 are Error.
    if (l.Kind != r.Kind) {
        if (!l.IsNumber() || !r.IsNumber())
            return TRpEvResult::Error();
        l = TRpEvResult::Float(l.AsFloat());
        r = TRpEvResult::Float(r.AsFloat());
    }
    switch (op) {
    case TRpEvOperator::Less:
    case TRpEvOperator::LessEqual:
    case TRpEvOperator::Greater:
    case TRpEvOperator::GreaterEqual:
    case TRpEvOperator::Equal:
    case TRpEvOperator::NotEqual:
        return compare(op, l, r);
    case TRpEvOperator::Plus:
    case TRpEvOperator::Minus:
    case TRpEvOperator::Times:
    case TRpEvOperator::Divide:
        return arithmetic(op, l, r);
    case TRpEvOperator::Or:
    case TRpEvOperator::And:
        return logical(op, l, r);
    }
    // Reached only by an operator value outside the enum.
    return TRpEvResult::Error();
}

TRpEvResult RpEvNegate(const TRpEvResult& value) {
    switch (value.Kind) {
    case TRpEvKind::Integer:
        // Widening first lets -(-2147483648) be computed, and Integer then rejects 2147483648 as
        // Error. Negating a boolean is logical not, so -true and not true both give false, while
        // not 5 is -5.
        return TRpEvResult::Integer(-static_cast<qint64>(value.IntegerValue));
    case TRpEvKind::Float:
        return TRpEvResult::Float(-value.FloatValue);
    case TRpEvKind::Boolean:
        return TRpEvResult::Boolean(!value.BooleanValue);
    default:
        return TRpEvResult::Error();
    }
}

// ---- elements ----------------------------------------------------------------

TRpEvResult TRpEvElementOperator::Value(TRpFiFo& fifo) {
    // The left value is pulled first because CompileLevel puts the left operand's elements right
    // after the operator and the right operand's after them.
    const TRpEvResult left = fifo.NextValue();
    const TRpEvResult right = fifo.NextValue();
    return RpEvOperate(operator_, left, right);
}

TRpEvResult TRpEvElementDataField::Value(TRpFiFo&) {
    // The field is read anew on every evaluation, not at compile time, so the same program follows
    // the dataset as its record changes.
    const TRpField field = dataSet_.Field(field_);
    switch (field.Type()) {
    case TRpFieldType::String:
    case TRpFieldType::Date:
    case TRpFieldType::DateTime:
    case TRpFieldType::Time:
        return TRpEvResult::String(field.DisplayText());
    case TRpFieldType::Integer:
        return TRpEvResult::Integer(field.AsInteger());
    case TRpFieldType::Float:
    case TRpFieldType::Currency:
        return TRpEvResult::Float(field.AsFloat());
    case TRpFieldType::Boolean:
        return TRpEvResult::Boolean(field.AsBoolean());
    case TRpFieldType::Memo:
        break;
    }
    return TRpEvResult::Error();
}

TRpEvResult TRpEvElementNegate::Value(TRpFiFo& fifo) {
    return RpEvNegate(fifo.NextValue());
}

TRpEvResult TRpEvElementFunction::Value(TRpFiFo& fifo) {
    // Args is member state, cleared before and after, so it holds values only while Aggregate and
    // Calculate run.
    Args.clear();
    for (;;) {
        TRpEvElement* element = fifo.Get();
        // Running out of elements before the argument end gives Error, and nothing is aggregated.
        if (!element) {
            Args.clear();
            return TRpEvResult::Error();
        }
        // The argument end is consumed here, so the caller's next pull starts after this call.
        // Each argument's Value consumes all of its own nested elements, so only this call's own
        // marker is seen here.
        if (element->IsArgumentEnd())
            break;
        // Every argument is evaluated, so IF computes both branches, including any aggregates
        // inside them.
        Args.push_back(element->Value(fifo));
    }
    // Aggregate runs before Calculate, so an aggregate's result on this evaluation already
    // includes the current record.
    if (fifo.Aggregate)
        Aggregate();
    TRpEvResult result = Calculate();
    Args.clear();
    return result;
}

// ---- TRpFiFo -----------------------------------------------------------------

void TRpFiFo::Put(std::unique_ptr<TRpEvElement> element) {
    elements_.push_back(std::move(element));
}

// Returns a non-owning pointer; the FiFo keeps ownership of its elements.
TRpEvElement* TRpFiFo::Get() {
    if (position_ >= elements_.size())
        return nullptr;
    return elements_[position_++].get();
}

TRpEvResult TRpFiFo::NextValue() {
    TRpEvElement* element = Get();
    return element ? element->Value(*this) : TRpEvResult::Error();
}

// ---- TRpEvaluator ------------------------------------------------------------

TRpEvaluator::~TRpEvaluator() {
    Unprepare();
}

void TRpEvaluator::Prepare(const QString& text) {
    // A fresh FiFo for each Prepare leaves no element of an earlier program. Its Aggregate flag
    // starts false, so SetAggregate must follow Prepare.
    Unprepare();
    fifo_ = std::make_unique<TRpFiFo>();
    depth_ = 0;
    CompileExpression(text.isEmpty() ? QStringView(u"' '") : QStringView(text));
}

void TRpEvaluator::Unprepare() {
    fifo_.reset();
}

TRpEvResult TRpEvaluator::Value() {
    // An unprepared evaluator answers Error.
    if (!fifo_)
        return TRpEvResult::Error();
    // Start rewinds the read position, and the first element then pulls the rest of its tree.
    fifo_->Start();
    return fifo_->NextValue();
}

void TRpEvaluator::Reset() {
    if (!fifo_)
        return;
    // Elements without state ignore this through the base class's empty Reset.
    for (const auto& element : fifo_->Elements())
        element->Reset();
}

bool TRpEvaluator::IsAggreg() const {
    if (!fifo_)
        return false;
    for (const auto& element : fifo_->Elements()) {
        if (element->IsAggreg())
            return true;
    }
    return false;
}

void TRpEvaluator::SetAggregate(bool value) {
    if (fifo_)
        fifo_->Aggregate = value;
}

void TRpEvaluator::Put(std::unique_ptr<TRpEvElement> element) {
    // fifo_ must exist, as it does while Prepare compiles.
    fifo_->Put(std::move(element));
}

void TRpEvaluator::PutError() {
    Put(std::make_unique<TRpEvElementError>());
}

void TRpEvaluator::CompileExpression(QStringView text) {
    CompileLevel(text, Level::Expression);
}

// Each level splits at its first operator: the operator goes first, then
// the left part (one level down), then the whole rest of the text at the
// same level, so a - b - c is a - (b - c). An Expression's parts are Simples.
void TRpEvaluator::CompileLevel(QStringView text, Level level) {
    // Factor goes to CompileFactor, which does its own depth counting.
    if (level == Level::Factor)
        return CompileFactor(text);
    // depth_ is checked after nested is made, so this call counts. Past MaxDepth, one Error
    // element stands for the whole subtree.
    const DepthCounted nested(depth_);
    if (depth_ > MaxDepth)
        return PutError();
    // Expression splits at comparisons, Simple at + - or, and Term at * / and. This sets
    // precedence: 1+2*3 splits first at +.
    const OperatorMatch match = level == Level::Expression ? relational
                                : level == Level::Simple   ? additive
                                                           : multiplicative;
    const Level below = static_cast<Level>(static_cast<int>(level) + 1);
    const auto split = findOperator(text, match);
    if (!split)
        return CompileLevel(text, below);
    // For 1+2*3 the FiFo gets Plus, 1, Times, 2, 3. Evaluation pulls Plus, then 1, then Times,
    // which pulls 2 and 3, giving 7.
    Put(std::make_unique<TRpEvElementOperator>(split->op));
    CompileLevel(text.left(split->at), below);
    // Only Expression steps its right part down a level. Simple and Term keep theirs, so further
    // operators of the same level are found in it.
    CompileLevel(text.mid(split->at + split->length), level == Level::Expression ? below : level);
}

void TRpEvaluator::CompileFactor(QStringView raw) {
    const DepthCounted nested(depth_);
    if (depth_ > MaxDepth)
        return PutError();
    const QStringView text = trimmed(raw);
    // A leading not in any case adds a Negate and compiles the remainder as a factor, so not not x
    // is x.
    if (startsWithWord(text, 0, QLatin1String("not"))) {
        Put(std::make_unique<TRpEvElementNegate>());
        return CompileFactor(text.mid(3));
    }
    // Reached for blank text, for a bare not or sign, and for an operand missing after an
    // operator, as in 1+.
    if (text.isEmpty())
        return PutError();
    const QChar first = text.front();
    const QChar last = text.back();
    if (isDigit(first))
        return CompileNumber(text);
    if (isLetter(first))
        return CompileCall(text);
    if (first == QLatin1Char('\'')) {
        if (last != QLatin1Char('\''))
            return PutError();
        // The whole factor is the string, so quotes inside it are kept as written. A lone ' gives
        // an empty string because its first and last character are the same.
        return Put(std::make_unique<TRpEvElementString>(
            text.size() < 2 ? QString() : text.mid(1, text.size() - 2).toString()));
    }
    if (first == QLatin1Char('(')) {
        if (last != QLatin1Char(')') || text.size() < 2)
            return PutError();
        // Parentheses restart at the Expression level, so (a<b) can be an operand.
        return CompileExpression(text.mid(1, text.size() - 2));
    }
    if (first == QLatin1Char('[')) {
        if (last != QLatin1Char(']') || text.size() < 2)
            return PutError();
        // The inner text goes to ParseIdentifier unchanged and never to the function library, so a
        // bracketed name may start with any character.
        return ParseIdentifier(text.mid(1, text.size() - 2).toString());
    }
    // A unary plus is dropped. A unary minus becomes a Negate, so -x is computed by RpEvNegate.
    if (first == QLatin1Char('+'))
        return CompileFactor(text.mid(1));
    if (first == QLatin1Char('-')) {
        Put(std::make_unique<TRpEvElementNegate>());
        return CompileFactor(text.mid(1));
    }
    // Any other first character, such as an operator with no left operand in *3, gives an Error
    // element.
    PutError();
}

void TRpEvaluator::CompileNumber(QStringView text) {
    const QString number = text.toString();
    bool ok = false;
    // Leading zeros are stripped down to one digit, so 007 reads as 7 and 000 as 0. At most 10
    // digits go to toLongLong, which cannot overflow qint64 with them. Integer rejects values past
    // 32 bits, so 3000000000 and any 11-digit number become Error constants.
    if (wholeNumberPattern.match(number).hasMatch()) {
        QStringView digits = text;
        while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
            digits = digits.mid(1);
        const qint64 value = digits.size() <= 10 ? digits.toLongLong(&ok) : 0;
        const TRpEvResult result = ok ? TRpEvResult::Integer(value) : TRpEvResult::Error();
        return Put(std::make_unique<TRpEvElementConstant>(result));
    }
    // Numbers like 1., 1.5 and 2e3 pass; 1.2.3, 1e and 12abc give Error elements.
    if (!floatPattern.match(number).hasMatch())
        return PutError();
    const double value = number.toDouble(&ok);
    // An exponent too large, such as 1e400, ends as an Error constant, either through ok or
    // through Float rejecting infinity.
    Put(std::make_unique<TRpEvElementConstant>(ok ? TRpEvResult::Float(value)
                                                  : TRpEvResult::Error()));
}

void TRpEvaluator::CompileCall(QStringView text) {
    // The first ( splits the name from the arguments. A text without one is a bare name, such as
    // TRUE or a field.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return ParseFunction(text.toString(), QString());
    if (text.back() != QLatin1Char(')'))
        return PutError();
    // The argument text runs from after ( to before the final ): COPY('ab',1,1) gives the name
    // COPY and the arguments 'ab',1,1.
    ParseFunction(text.left(open).toString(),
                  text.mid(open + 1, text.size() - open - 2).toString());
}

void TRpEvaluator::ParseFunction(const QString& name, const QString& arguments) {
    // Library names are matched upper-case, so sum(x) and SUM(x) are the same call. The original
    // case goes on to ParseIdentifier.
    const QString upperName = name.toUpper();
    if (!FunctionLibrary().Contains(upperName)) {
        // A name unknown to the library counts as a field only when its argument text is empty.
        // NAME() also has empty argument text, so it too is looked up as a field.
        if (arguments.isEmpty())
            return ParseIdentifier(name);
        return PutError();
    }
    Put(FunctionLibrary().GetFunction(upperName));
    // Each argument is compiled as a full expression between the function element and its argument
    // end. That marker is how TRpEvElementFunction::Value knows where the arguments stop.
    for (QStringView piece : argumentPieces(arguments))
        CompileExpression(piece);
    Put(std::make_unique<TRpEvElementArgumentEnd>());
}

void TRpEvaluator::ParseIdentifier(const QString& name) {
    if (!dataSets_)
        return PutError();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // Dataset names compare upper-case on both sides, and the field name goes to FindField as
    // written. Only the first dot splits, so A.B.C looks for field B.C in dataset A.
    const QString dataSetName = dot < 0 ? QString() : name.left(dot).toUpper();
    const QString fieldName = dot < 0 ? name : name.mid(dot + 1);
    // Without a dot, the datasets are searched in list order and the first one with the field
    // wins; null entries are skipped.
    for (const TRpDataSet* dataSet : *dataSets_) {
        if (!dataSet)
            continue;
        if (dot >= 0 && dataSet->Name().toUpper() != dataSetName)
            continue;
        const int field = dataSet->FindField(fieldName);
        if (field >= 0)
            return Put(std::make_unique<TRpEvElementDataField>(*dataSet, field));
        // With a dot, only the first dataset of that name is searched, and a missing field there
        // ends the search.
        if (dot >= 0)
            break;
    }
    PutError();
}

} // namespace mobrivex
