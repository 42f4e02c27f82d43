#pragma once

#include "reports/engine/expression_evaluator.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

namespace mobrivex {

using TRpEvElementClass = std::function<std::unique_ptr<TRpEvElementFunction>()>;

struct TRpLibraryEntry {
    QString Name;
    // The syntax text, '|' and the descriptive text.
    QString Description;
    // For an expression builder: a group digit (1 date and time, 2 arithmetic,
    // 3 aggregate, 5 boolean, 6 type, 7 string) and one letter per argument.
    QString Data;
    TRpEvElementClass ElementClass;
    QString Vendor;
};

// Entries by name.
class TRpLibrary {
public:
    bool Contains(const QString& name) const { return entries_.contains(name); }
    const TRpLibraryEntry* Find(const QString& name) const;
    QList<TRpLibraryEntry> Entries() const { return entries_.values(); }

protected:
    void Append(TRpLibraryEntry entry);

private:
    QMap<QString, TRpLibraryEntry> entries_;
};

class TRpFunctionLibrary : public TRpLibrary {
public:
    void Add(const QString& name, const QString& description, const QString& data,
             TRpEvElementClass elementClass, const QString& vendor);
    // A new element of the named function; an error element for an unknown name.
    std::unique_ptr<TRpEvElement> GetFunction(const QString& name) const;
};

// The global function library, filled with the engine's functions
// (IF, STR, UPPER, LOWER, PRETTY, TIME, DATE, COPY, SUM, COUNT, MAX, MIN,
// AVERAGE, TRUE, FALSE, INT, FRAC, SQRT, TYPEOF, FORMATNUMERIC) when first used.
TRpFunctionLibrary& FunctionLibrary();

} // namespace mobrivex
