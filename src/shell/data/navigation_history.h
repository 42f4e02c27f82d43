#pragma once

#include <QList>

namespace mobrivex {

// Page ids of the main window.
namespace PageId {
constexpr int ToDoList = 13;
constexpr int AddressBook = 52;
constexpr int CarList = 120;
constexpr int VehicleIndex = 122;
constexpr int VehicleTree = 124;
constexpr int Home = 125;
constexpr int InsurancePolicies = 126;
constexpr int InternetResources = 171;
} // namespace PageId

// One page request or one visited page: the page id and its three parameters
// (parameter 2 is a record key).
struct TNavigateHistory {
    int page = 0;
    int p2 = 0;
    int p3 = 0;
    int p4 = 0;
    bool operator==(const TNavigateHistory&) const = default;
};

// The pages visited, at most ten, and the position of the page on screen.
// Back and Forward walk it without adding to it.
class TNavigateHistoryList {
public:
    static constexpr int Capacity = 10;

    // Drops the forward part, then appends (the oldest goes when full).
    void push(const TNavigateHistory& entry);
    // The entry to show for Back or Forward, moving the index; false when none.
    bool back(TNavigateHistory& entry);
    bool forward(TNavigateHistory& entry);

    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ < entries_.size() - 1; }
    int index() const { return index_; }
    const QList<TNavigateHistory>& entries() const { return entries_; }
    void clear();

private:
    QList<TNavigateHistory> entries_;
    int index_ = 0;
};

} // namespace mobrivex
