// The spooler's printer listing as the program asks it, watched: each ask
// counted, and a step run after the first (the print system changing
// between two asks).
#pragma once

#include <functional>

namespace printertest {

// One watch at a time; the listing is plain again when it ends.
class ListingWatch {
public:
    explicit ListingWatch(std::function<void()> afterFirstAsk);
    ~ListingWatch();
    ListingWatch(const ListingWatch&) = delete;
    ListingWatch& operator=(const ListingWatch&) = delete;

    int Asks() const;
};

}  // namespace printertest
