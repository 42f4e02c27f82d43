/*
 * Supplies the built-in functions of report expressions and the library that maps their upper-case
 * names to factories. Each function element receives its already evaluated Args from
 * TRpEvElementFunction::Value. Plain functions check argument count and kinds in Calculate and
 * answer Error on a mismatch. Aggregates keep a running state: Aggregate updates it once per
 * evaluation while the FiFo's Aggregate flag is set, Reset clears it, and Calculate reads it. fill
 * registers each function with its syntax and help text, and FunctionLibrary builds that table on
 * first use.
 */
#include "reports/engine/expression_functions.h"

#include "platform/core/clock.h"
#include "reports/engine/value_formats.h"
#include "reports/output/export_filter.h"

#include <cmath>
#include <limits>
#include <optional>

namespace mobrivex {

namespace {

bool isKind(const TRpEvResult& r, TRpEvKind kind) {
    return r.Kind == kind;
}

// ---- plain functions ---------------------------------------------------------

class TRpEvIfFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        // Both branches are already evaluated, and only the chosen one is returned, so an Error in
        // the other does not spread. The condition must be a real boolean, not an integer.
        if (Args.size() != 3 || !isKind(Args[0], TRpEvKind::Boolean))
            return TRpEvResult::Error();
        return Args[0].BooleanValue ? Args[1] : Args[2];
    }
};

class TRpEvStrFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        if (Args.size() != 1)
            return TRpEvResult::Error();
        const TRpEvResult& x = Args[0];
        // Strings are not accepted, so STR('a') is Error; booleans give True or False.
        switch (x.Kind) {
        case TRpEvKind::Integer:
            return TRpEvResult::String(QString::number(x.IntegerValue));
        case TRpEvKind::Float:
            return TRpEvResult::String(GeneralFloatText(x.FloatValue));
        case TRpEvKind::Boolean:
            return TRpEvResult::String(x.BooleanValue ? QStringLiteral("True")
                                                      : QStringLiteral("False"));
        default:
            return TRpEvResult::Error();
        }
    }
};

// One string argument, changed by Convert.
class TRpEvStringFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        // The argument must already be a string, so UPPER(5) is Error.
        if (Args.size() != 1 || !isKind(Args[0], TRpEvKind::String))
            return TRpEvResult::Error();
        return TRpEvResult::String(Convert(Args[0].StringValue));
    }

protected:
    virtual QString Convert(const QString& text) const = 0;
};

class TRpEvUpperFunction : public TRpEvStringFunction {
    QString Convert(const QString& text) const override { return text.toUpper(); }
};

class TRpEvLowerFunction : public TRpEvStringFunction {
    QString Convert(const QString& text) const override { return text.toLower(); }
};

class TRpEvPrettyFunction : public TRpEvStringFunction {
    QString Convert(const QString& text) const override {
        // PRETTY('hELLO wORLD') gives Hello world, because only the very first character is
        // raised; an empty text stays empty.
        return text.left(1).toUpper() + text.mid(1).toLower();
    }
};

class TRpEvTimeFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        // Reads the clock on each evaluation; any argument makes the result Error.
        return Args.empty() ? TRpEvResult::String(LongTimeText(Clock::now().time()))
                            : TRpEvResult::Error();
    }
};

class TRpEvDateFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        return Args.empty() ? TRpEvResult::String(shortDateText(Clock::today()))
                            : TRpEvResult::Error();
    }
};

// COPY(text, start, length): a start outside the text or a negative length
// is an error; a length past the end takes the rest.
class TRpEvCopyFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        if (Args.size() != 3 || !isKind(Args[0], TRpEvKind::String) ||
            !isKind(Args[1], TRpEvKind::Integer) || !isKind(Args[2], TRpEvKind::Integer))
            return TRpEvResult::Error();
        const QString& text = Args[0].StringValue;
        const qint32 start = Args[1].IntegerValue;
        const qint32 count = Args[2].IntegerValue;
        // start is 1-based and may be one past the end: COPY('abc',4,2) is empty, COPY('abc',2,5)
        // is bc, and COPY('abc',5,1) is Error. Both numbers must be integers, so 2.0 as start is
        // Error.
        if (start < 1 || count < 0 || start > text.size() + 1)
            return TRpEvResult::Error();
        return TRpEvResult::String(text.mid(start - 1, count));
    }
};

class TRpEvTrue : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        // A bare TRUE reaches here through ParseFunction with no arguments, and so does TRUE().
        return Args.empty() ? TRpEvResult::Boolean(true) : TRpEvResult::Error();
    }
};

class TRpEvFalse : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        return Args.empty() ? TRpEvResult::Boolean(false) : TRpEvResult::Error();
    }
};

class TRpEvIntFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        if (Args.size() != 1 || !Args[0].IsNumber())
            return TRpEvResult::Error();
        // An integer is returned as is. A float is truncated toward zero, so INT(-2.7) is -2, and
        // it is checked against 32 bits before the cast.
        if (isKind(Args[0], TRpEvKind::Integer))
            return Args[0];
        const double whole = std::trunc(Args[0].FloatValue);
        if (whole < std::numeric_limits<qint32>::min() ||
            whole > std::numeric_limits<qint32>::max())
            return TRpEvResult::Error();
        return TRpEvResult::Integer(static_cast<qint64>(whole));
    }
};

class TRpEvFracFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        if (Args.size() != 1 || !Args[0].IsNumber())
            return TRpEvResult::Error();
        // The result is always a float: FRAC(5) is 0.0, and FRAC(-2.75) is -0.75, keeping the sign
        // of the argument.
        if (isKind(Args[0], TRpEvKind::Integer))
            return TRpEvResult::Float(0.0);
        const double x = Args[0].FloatValue;
        return TRpEvResult::Float(x - std::trunc(x));
    }
};

class TRpEvSQRTFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        // Negative numbers are rejected up front. An integer argument gives a float, so SQRT(9) is
        // 3.0.
        if (Args.size() != 1 || !Args[0].IsNumber() || Args[0].AsFloat() < 0)
            return TRpEvResult::Error();
        return TRpEvResult::Float(std::sqrt(Args[0].AsFloat()));
    }
};

class TRpEvTypeOfFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        if (Args.size() != 1)
            return TRpEvResult::Error();
        // Indexed by the Kind value, so the names follow the order of TRpEvKind, Integer 0 through
        // Error 4. An Error argument is a value here, not a fault: TYPEOF(1/0) is ERROR.
        static const char* const names[] = {"INTEGER", "FLOAT", "STRING", "BOOLEAN", "ERROR"};
        return TRpEvResult::String(QString::fromLatin1(names[static_cast<int>(Args[0].Kind)]));
    }
};

class TRpEvFormatNumericFunction : public TRpEvElementFunction {
public:
    TRpEvResult Calculate() override {
        if (Args.size() != 2 || !isKind(Args[0], TRpEvKind::String) || !Args[1].IsNumber())
            return TRpEvResult::Error();
        // The mask and the number go to FormatFloat; an integer N is first turned into a float.
        return TRpEvResult::String(FormatFloat(Args[0].StringValue, Args[1].AsFloat()));
    }
};

// ---- aggregates --------------------------------------------------------------

// A running total: the first value fixes it (a number, else error); later
// numbers are added (an integer meeting a float total makes it a float), a
// later string spoils it, later booleans and errors are skipped.
class RunningTotal {
public:
    void Clear() {
        started_ = false;
        total_ = TRpEvResult::Error();
    }
    void Spoil() {
        started_ = true;
        total_ = TRpEvResult::Error();
    }
    void Add(const TRpEvResult& value) {
        if (!started_) {
            started_ = true;
            // A first value that is not a number makes the total Error for good, since later Adds
            // skip an Error total.
            total_ = value.IsNumber() ? value : TRpEvResult::Error();
        } else if (total_.IsError() || value.Kind == TRpEvKind::Boolean || value.IsError()) {
            return;
        } else if (value.Kind == TRpEvKind::String) {
            total_ = TRpEvResult::Error();
        } else {
            // RpEvOperate does the addition, so 1 then 2.5 gives Float 3.5. An integer sum past 32
            // bits becomes Error and stays so.
            total_ = RpEvOperate(TRpEvOperator::Plus, total_, value);
        }
    }
    bool Started() const { return started_; }
    const TRpEvResult& Total() const { return total_; }

private:
    bool started_ = false;
    TRpEvResult total_;
};

class TRpEvAggregateFunction : public TRpEvElementFunction {
public:
    // isAggreg_ is the flag TRpEvaluator::IsAggreg looks for.
    TRpEvAggregateFunction() { isAggreg_ = true; }
};

class TRpEvSumFunction : public TRpEvAggregateFunction {
public:
    void Reset() override { sum_.Clear(); }
    void Aggregate() override {
        // A call with no arguments or several spoils the sum instead of adding.
        if (Args.size() != 1)
            sum_.Spoil();
        else
            sum_.Add(Args[0]);
    }
    TRpEvResult Calculate() override {
        // Before any Aggregate, SUM is Error rather than zero.
        return sum_.Started() ? sum_.Total() : TRpEvResult::Error();
    }

private:
    RunningTotal sum_;
};

class TRpEvAverageFunction : public TRpEvAggregateFunction {
public:
    void Reset() override {
        sum_.Clear();
        count_ = 0;
        average_ = TRpEvResult::Error();
    }
    void Aggregate() override {
        if (Args.size() != 1)
            sum_.Spoil();
        else
            sum_.Add(Args[0]);
        // count_ grows on every Aggregate call, and the average is recomputed each time, so
        // Calculate only reads it. For 2, 4 and 9 the result is 15/3 = 5.0, always a float.
        ++count_;
        average_ = sum_.Total().IsNumber() ? TRpEvResult::Float(sum_.Total().AsFloat() / count_)
                                           : TRpEvResult::Error();
    }
    // Before the first Aggregate, average_ is Error, as both the default and Reset leave it.
    TRpEvResult Calculate() override { return average_; }

private:
    RunningTotal sum_;
    qint64 count_ = 0;
    TRpEvResult average_;
};

class TRpEvCountFunction : public TRpEvAggregateFunction {
public:
    void Reset() override { count_ = 0; }
    void Aggregate() override {
        // Only the argument-less form counts. COUNT with arguments never grows, and its Calculate
        // answers Error.
        if (Args.empty())
            ++count_;
    }
    TRpEvResult Calculate() override {
        // Integer gives Error once the count passes 32 bits.
        return Args.empty() ? TRpEvResult::Integer(count_) : TRpEvResult::Error();
    }

private:
    qint64 count_ = 0;
};

// -1, 0 or 1 for two values of comparable kinds; nothing for others.
std::optional<int> order(const TRpEvResult& a, const TRpEvResult& b) {
    if (a.IsNumber() && b.IsNumber()) {
        if (a.Kind == TRpEvKind::Integer && b.Kind == TRpEvKind::Integer)
            return (a.IntegerValue > b.IntegerValue) - (a.IntegerValue < b.IntegerValue);
        // An integer and a float compare as floats, so 2 and 2.0 are equal.
        return (a.AsFloat() > b.AsFloat()) - (a.AsFloat() < b.AsFloat());
    }
    if (a.Kind != b.Kind)
        return std::nullopt;
    if (a.Kind == TRpEvKind::String)
        return (a.StringValue.compare(b.StringValue) > 0) -
               (a.StringValue.compare(b.StringValue) < 0);
    if (a.Kind == TRpEvKind::Boolean)
        return int(a.BooleanValue) - int(b.BooleanValue);
    return std::nullopt;
}

// MAX (wanted 1) and MIN (wanted -1): the first value, replaced by a later
// one that orders beyond it.
class TRpEvExtremeFunction : public TRpEvAggregateFunction {
public:
    explicit TRpEvExtremeFunction(int wanted) : wanted_(wanted) {}
    void Reset() override {
        started_ = false;
        kept_ = TRpEvResult::Error();
    }
    void Aggregate() override {
        // A wrong argument count fixes the result at Error, since order never places a value
        // beyond an Error.
        if (Args.size() != 1) {
            started_ = true;
            kept_ = TRpEvResult::Error();
        } else if (!started_) {
            started_ = true;
            // The first value is kept whatever its kind, even Error or a boolean.
            kept_ = Args[0];
        } else if (order(Args[0], kept_) == wanted_) {
            kept_ = Args[0];
        }
    }
    TRpEvResult Calculate() override { return started_ ? kept_ : TRpEvResult::Error(); }

private:
    int wanted_;
    bool started_ = false;
    TRpEvResult kept_;
};

class TRpEvMaxFunction : public TRpEvExtremeFunction {
public:
    TRpEvMaxFunction() : TRpEvExtremeFunction(1) {}
};

class TRpEvMinFunction : public TRpEvExtremeFunction {
public:
    TRpEvMinFunction() : TRpEvExtremeFunction(-1) {}
};

template <typename T> TRpEvElementClass elementClass() {
    // Each call of the factory makes a new element, so every occurrence of a function in an
    // expression has its own state: SUM(a)+SUM(b) keeps two totals.
    return [] { return std::make_unique<T>(); };
}

void fill(TRpFunctionLibrary& library) {
    struct Row {
        const char* name;
        const char* data;
        TRpEvElementClass elementClass;
        const char* syntax;
        const char* text;
    };
    // The names are upper case because ParseFunction looks them up upper-cased.
    const Row rows[] = {
        {"IF", "5BVV", elementClass<TRpEvIfFunction>(), "IF(<Exp>, <X>, <Y>)",
         "Returns <X> or <Y> depending on the boolean expression <Exp>"},
        {"STR", "7N", elementClass<TRpEvStrFunction>(), "STR(<X>)",
         "Convert a numeric <X> to a string"},
        {"UPPER", "7S", elementClass<TRpEvUpperFunction>(), "UPPER(<X>)",
         "Converts a string to upper case letters"},
        {"LOWER", "7S", elementClass<TRpEvLowerFunction>(), "LOWER(<X>)",
         "Converts a string to lower case letters"},
        {"PRETTY", "7S", elementClass<TRpEvPrettyFunction>(), "PRETTY(<X>)",
         "Makes the first character upper case and the rest lower case"},
        {"TIME", "1", elementClass<TRpEvTimeFunction>(), "TIME", "Return current time as a string"},
        {"DATE", "1", elementClass<TRpEvDateFunction>(), "DATE", "Return current date as a string"},
        {"COPY", "7SNN", elementClass<TRpEvCopyFunction>(), "COPY(<X>, <St>,<Len>)",
         "Returns a substring of string X"},
        {"SUM", "3N", elementClass<TRpEvSumFunction>(), "SUM(<X>)", "Sums the numeric <X>"},
        {"COUNT", "3", elementClass<TRpEvCountFunction>(), "COUNT",
         "Increments for each iteration"},
        {"MAX", "3V", elementClass<TRpEvMaxFunction>(), "MAX(<X>)", "Returns the highest <X>"},
        {"MIN", "3V", elementClass<TRpEvMinFunction>(), "MIN(<X>)", "Returns the lowest <X>"},
        {"AVERAGE", "3N", elementClass<TRpEvAverageFunction>(), "AVERAGE(<X>)",
         "Returns the average of numeric <X>"},
        {"TRUE", "5", elementClass<TRpEvTrue>(), "TRUE", "boolean value"},
        {"FALSE", "5", elementClass<TRpEvFalse>(), "FALSE", "boolean value"},
        {"INT", "2N", elementClass<TRpEvIntFunction>(), "INT(<X>)",
         "Returns the integer part of <X>"},
        {"FRAC", "2N", elementClass<TRpEvFracFunction>(), "FRAC(<X>)",
         "Returns the fractional part of <X>"},
        {"SQRT", "2N", elementClass<TRpEvSQRTFunction>(), "SQRT(<X>)",
         "Returns square root of <X>"},
        {"TYPEOF", "6N", elementClass<TRpEvTypeOfFunction>(), "TYPEOF(<Exp>)",
         "Returns the data type of <Exp>"},
        {"FORMATNUMERIC", "7SN", elementClass<TRpEvFormatNumericFunction>(),
         "FORMATNUMERIC(<F>,<N>", "Formats numeric <N> using the mask in <F>"},
    };
    for (const Row& row : rows) {
        // The description is the syntax and the help text joined by |, e.g. SUM(<X>)|Sums the
        // numeric <X>.
        library.Add(QString::fromLatin1(row.name),
                    QString::fromLatin1(row.syntax) + QLatin1Char('|') +
                        QString::fromLatin1(row.text),
                    QString::fromLatin1(row.data), row.elementClass, RpVendorName());
    }
}

} // namespace

const TRpLibraryEntry* TRpLibrary::Find(const QString& name) const {
    const auto it = entries_.constFind(name);
    // nullptr when the name is not registered.
    return it == entries_.constEnd() ? nullptr : &*it;
}

void TRpLibrary::Append(TRpLibraryEntry entry) {
    // The name is copied before entry is moved into insert, because the order in which arguments
    // are evaluated is unspecified and the move could otherwise empty it first.
    const QString name = entry.Name;
    entries_.insert(name, std::move(entry));
}

void TRpFunctionLibrary::Add(const QString& name, const QString& description, const QString& data,
                             TRpEvElementClass elementClass, const QString& vendor) {
    Append(TRpLibraryEntry{name, description, data, std::move(elementClass), vendor});
}

std::unique_ptr<TRpEvElement> TRpFunctionLibrary::GetFunction(const QString& name) const {
    const TRpLibraryEntry* entry = Find(name);
    // An unknown name gives an Error element rather than null.
    if (!entry)
        return std::make_unique<TRpEvElementError>();
    return entry->ElementClass();
}

TRpFunctionLibrary& FunctionLibrary() {
    // Built once, on the first call, as a function-local static whose initialization C++ makes
    // thread-safe; later calls return the same table.
    static TRpFunctionLibrary library = [] {
        TRpFunctionLibrary filled;
        fill(filled);
        return filled;
    }();
    return library;
}

} // namespace mobrivex
