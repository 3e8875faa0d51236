// The ordered lists of the document (its mails, a mail's pages): a vector
// whose erase and insert move the elements on the shorter side of the
// position, so that taking an element from or putting one at either end
// costs the same whatever the list's length. A mail list emptied from its
// second mail on, or a mail whose pages go one by one from its front into
// other mails, is then one pass, not one shift of the whole list per
// element. Erasing near the front leaves room there, which is given back
// once it outgrows the elements.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vqd {

template <typename T>
class Devector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    iterator begin() { return m_slots.begin() + Front(); }
    iterator end() { return m_slots.end(); }
    const_iterator begin() const { return m_slots.begin() + Front(); }
    const_iterator end() const { return m_slots.end(); }
    std::size_t size() const { return m_slots.size() - m_front; }
    T& operator[](std::size_t index) { return m_slots[m_front + index]; }
    const T& operator[](std::size_t index) const { return m_slots[m_front + index]; }

    void push_back(T item) { m_slots.push_back(std::move(item)); }
    void resize(std::size_t count) { m_slots.resize(m_front + count); }
    void clear() {
        m_slots.clear();
        m_front = 0;
    }

    iterator erase(iterator first, iterator last) {
        const std::ptrdiff_t before = first - begin();
        if (first == last || before >= end() - last) return m_slots.erase(first, last);
        const std::ptrdiff_t count = last - first;
        std::move_backward(begin(), first, last);
        std::fill_n(begin(), count, T{});
        m_front += static_cast<std::size_t>(count);
        if (m_front > kSlack + 2 * size()) GiveBackFront();
        return begin() + before;
    }
    iterator erase(iterator at) { return erase(at, at + 1); }

    iterator insert(iterator at, T item) {
        const std::ptrdiff_t before = at - begin();
        if (before >= end() - at) return m_slots.insert(at, std::move(item));
        if (m_front == 0) OpenFront();
        --m_front;
        std::move(begin() + 1, begin() + 1 + before, begin());
        begin()[before] = std::move(item);
        return begin() + before;
    }

private:
    // Room at the front that is kept however short the list.
    static constexpr std::size_t kSlack = 16;

    std::ptrdiff_t Front() const { return static_cast<std::ptrdiff_t>(m_front); }
    void GiveBackFront() {
        m_slots.erase(m_slots.begin(), begin());
        m_front = 0;
    }
    // Room for half as many elements again, so that inserting at the front
    // shifts the list only once in that many inserts.
    void OpenFront() {
        const std::size_t room = size() / 2 + 1;
        m_slots.insert(m_slots.begin(), room, T{});
        m_front = room;
    }

    std::vector<T> m_slots;  // m_front empty slots, then the elements
    std::size_t m_front = 0;
};

}  // namespace vqd
