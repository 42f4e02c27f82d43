#pragma once

#include "reports/engine/report_dataset.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace mobrivex {

// The kind codes of an expression result, as stored.
enum class TRpEvKind : std::uint8_t { Integer = 0, Float = 1, String = 2, Boolean = 3, Error = 4 };

// The value of an expression or of one of its elements. A fault never
// throws: it is a value of kind Error, which operators and functions pass on.
struct TRpEvResult {
    static constexpr int MaxStringLength = 255;

    TRpEvKind Kind = TRpEvKind::Error;
    qint32 IntegerValue = 0;
    double FloatValue = 0;
    QString StringValue;
    bool BooleanValue = false;

    // An integer outside 32 bits and a float that is not finite are errors;
    // strings keep their first 255 characters.
    static TRpEvResult Integer(qint64 value);
    static TRpEvResult Float(double value);
    static TRpEvResult String(const QString& value);
    static TRpEvResult Boolean(bool value);
    static TRpEvResult Error() { return {}; }

    bool IsError() const { return Kind == TRpEvKind::Error; }
    bool IsNumber() const { return Kind == TRpEvKind::Integer || Kind == TRpEvKind::Float; }
    double AsFloat() const { return Kind == TRpEvKind::Integer ? IntegerValue : FloatValue; }
};

enum class TRpEvOperator : std::uint8_t {
    Less = 0,
    LessEqual = 1,
    Greater = 2,
    GreaterEqual = 3,
    Equal = 4,
    NotEqual = 5,
    Plus = 6,
    Minus = 7,
    Or = 8,
    Times = 9,
    Divide = 10,
    And = 11
};

// A binary operator over two results (an integer meeting a float is
// brought to float); a unary minus or "not".
TRpEvResult RpEvOperate(TRpEvOperator op, const TRpEvResult& left, const TRpEvResult& right);
TRpEvResult RpEvNegate(const TRpEvResult& value);

class TRpFiFo;

// One element of a compiled expression, in prefix order: its value pulls
// the elements it needs from the FiFo.
class TRpEvElement {
public:
    TRpEvElement() = default;
    virtual ~TRpEvElement() = default;
    TRpEvElement(const TRpEvElement&) = delete;
    TRpEvElement& operator=(const TRpEvElement&) = delete;

    virtual TRpEvResult Value(TRpFiFo& fifo) = 0;
    virtual void Reset() {}
    virtual bool IsArgumentEnd() const { return false; }
    bool IsAggreg() const { return isAggreg_; }

protected:
    bool isAggreg_ = false;
};

class TRpEvElementOperator : public TRpEvElement {
public:
    explicit TRpEvElementOperator(TRpEvOperator op) : operator_(op) {}
    TRpEvResult Value(TRpFiFo& fifo) override;

private:
    TRpEvOperator operator_;
};

class TRpEvElementConstant : public TRpEvElement {
public:
    explicit TRpEvElementConstant(TRpEvResult value) : value_(std::move(value)) {}
    TRpEvResult Value(TRpFiFo&) override { return value_; }

private:
    TRpEvResult value_;
};

class TRpEvElementString : public TRpEvElement {
public:
    explicit TRpEvElementString(const QString& text) : text_(text) {}
    TRpEvResult Value(TRpFiFo&) override { return TRpEvResult::String(text_); }

private:
    QString text_;
};

// A field of the current record: strings, dates and times as their display
// text, integers, floats and money as numbers, booleans; memos are errors.
class TRpEvElementDataField : public TRpEvElement {
public:
    TRpEvElementDataField(const TRpDataSet& dataSet, int field)
        : dataSet_(dataSet), field_(field) {}
    TRpEvResult Value(TRpFiFo&) override;

private:
    const TRpDataSet& dataSet_;
    int field_;
};

class TRpEvElementError : public TRpEvElement {
public:
    TRpEvResult Value(TRpFiFo&) override { return TRpEvResult::Error(); }
};

class TRpEvElementArgumentEnd : public TRpEvElement {
public:
    TRpEvResult Value(TRpFiFo&) override { return TRpEvResult::Error(); }
    bool IsArgumentEnd() const override { return true; }
};

// A leading minus or "not": the next element's value negated.
class TRpEvElementNegate : public TRpEvElement {
public:
    TRpEvResult Value(TRpFiFo& fifo) override;
};

// A library function: its arguments are the values of the elements up to
// the argument end; with the FiFo's Aggregate flag set it first takes the
// current record into its total.
class TRpEvElementFunction : public TRpEvElement {
public:
    TRpEvResult Value(TRpFiFo& fifo) final;
    virtual void Aggregate() {}
    virtual TRpEvResult Calculate() = 0;

protected:
    std::vector<TRpEvResult> Args;
};

// The compiled program: elements in prefix order and a read position.
class TRpFiFo {
public:
    bool Aggregate = false;

    void Put(std::unique_ptr<TRpEvElement> element);
    void Start() { position_ = 0; }
    // The element at the read position, advancing; none past the end.
    TRpEvElement* Get();
    // The value of the next element; an error past the end.
    TRpEvResult NextValue();
    const std::vector<std::unique_ptr<TRpEvElement>>& Elements() const { return elements_; }

private:
    std::vector<std::unique_ptr<TRpEvElement>> elements_;
    size_t position_ = 0;
};

// Compiles an expression text once and evaluates it against the current
// records of its datasets, as often as needed.
class TRpEvaluator {
public:
    TRpEvaluator() = default;
    virtual ~TRpEvaluator();
    TRpEvaluator(const TRpEvaluator&) = delete;
    TRpEvaluator& operator=(const TRpEvaluator&) = delete;

    // The datasets whose fields the expression names; not owned, set before
    // Prepare; none (nullptr) names no field at all.
    void SetDataSets(const TRpDataSetList* dataSets) { dataSets_ = dataSets; }
    const TRpDataSetList* DataSets() const { return dataSets_; }

    // Compiles Text, dropping an earlier program; "" compiles as "' '".
    void Prepare(const QString& text);
    void Unprepare();
    bool Prepared() const { return fifo_ != nullptr; }

    TRpEvResult Value();
    // Starts every aggregate again.
    void Reset();
    bool IsAggreg() const;
    // While set, each evaluation lets every aggregate take the current record.
    void SetAggregate(bool value);

protected:
    // A name with its argument text (empty: no arguments).
    virtual void ParseFunction(const QString& name, const QString& arguments);
    virtual void ParseIdentifier(const QString& name);

    void Put(std::unique_ptr<TRpEvElement> element);
    void PutError();
    void CompileExpression(QStringView text);

private:
    enum class Level { Expression, Simple, Term, Factor };

    void CompileLevel(QStringView text, Level level);
    void CompileFactor(QStringView text);
    void CompileNumber(QStringView text);
    void CompileCall(QStringView text);

    const TRpDataSetList* dataSets_ = nullptr;
    std::unique_ptr<TRpFiFo> fifo_;
    int depth_ = 0;
};

} // namespace mobrivex
