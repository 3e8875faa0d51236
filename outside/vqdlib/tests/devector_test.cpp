// The document's ordered lists against a plain vector: erasing and inserting
// at the front, the back and in between, with the room at the front given
// back and opened again, keeps the same elements in the same order, and an
// erased element is released at once.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "devector.h"
#include "model.h"

namespace {

using List = vqd::Devector<std::shared_ptr<int>>;

// Keeps a Devector of shared_ptr<int> beside a plain vector of the values it should hold; each
// helper edits both the same way, and next gives every new element a distinct value, so any
// element lost, repeated or out of order shows up in the comparison.
class DevectorTest : public ::testing::Test {
protected:
    void PushBack() {
        list.push_back(std::make_shared<int>(next));
        expected.push_back(next++);
    }
    void Insert(std::size_t at) {
        // The returned iterator must point at the new element before the plain vector is changed
        // and next is advanced.
        const auto it = list.insert(list.begin() + Offset(at), std::make_shared<int>(next));
        EXPECT_EQ(**it, next);
        expected.insert(expected.begin() + Offset(at), next++);
    }
    // Erases count elements from at; each must be gone once erased.
    void Erase(std::size_t at, std::size_t count) {
        // Weak pointers are taken before the erase; the list holds the only shared_ptr to each
        // element, so expired() proves the list released them at once rather than keeping them in
        // spare room.
        std::vector<std::weak_ptr<int>> erased(list.begin() + Offset(at),
                                               list.begin() + Offset(at + count));
        const auto it = list.erase(list.begin() + Offset(at), list.begin() + Offset(at + count));
        // Erase returns an iterator at position at, the first element after the erased range, or
        // end if the range ran to the back.
        EXPECT_EQ(it - list.begin(), Offset(at));
        expected.erase(expected.begin() + Offset(at), expected.begin() + Offset(at + count));
        for (const auto& element : erased) EXPECT_TRUE(element.expired());
    }
    // Mirrors MoveItem as an erase at from followed by an insert at to in the shortened vector:
    // {0, 1, 2} with Move(0, 2) becomes {1, 2, 0}.
    void Move(std::size_t from, std::size_t to) {
        vqd::MoveItem(list, from, to);
        const int value = expected[from];
        expected.erase(expected.begin() + Offset(from));
        expected.insert(expected.begin() + Offset(to), value);
    }
    // Reads the list both by iteration and by operator[], and checks that the two agree with each
    // other and with size().
    std::vector<int> Values() const {
        std::vector<int> values;
        for (const auto& element : list) values.push_back(*element);
        EXPECT_EQ(list.size(), values.size());
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(*list[i], values[i]);
        return values;
    }
    static std::ptrdiff_t Offset(std::size_t index) { return static_cast<std::ptrdiff_t>(index); }

    List list;
    std::vector<int> expected;
    int next = 0;
};

TEST_F(DevectorTest, DrainedFromTheFrontThenFilledThere) {
    for (int i = 0; i < 300; ++i) PushBack();
    // Past two thirds the room at the front is given back.
    for (int i = 0; i < 250; ++i) Erase(i % 2, 1);
    EXPECT_EQ(Values(), expected);
    for (int i = 0; i < 300; ++i) Insert(i % 3);
    EXPECT_EQ(Values(), expected);
    Erase(0, list.size() / 3);
    Erase(list.size() - 10, 10);
    // An empty range must change nothing.
    Erase(5, 0);
    EXPECT_EQ(Values(), expected);
}

TEST_F(DevectorTest, MixedEditsMatchAVector) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        list.clear();
        expected.clear();
        std::mt19937 random(seed);
        const auto below = [&](std::size_t bound) { return random() % bound; };
        for (int step = 0; step < 4000; ++step) {
            const std::size_t size = list.size();
            // An empty list always takes case 0, so below is never called with a bound of zero:
            // each other case bounds it by at least 1.
            switch (size == 0 ? 0 : below(6)) {
                case 0:
                    PushBack();
                    break;
                case 1:
                    Insert(below(std::min<std::size_t>(size, 3) + 1));
                    break;
                case 2:
                    Insert(below(size + 1));
                    break;
                case 3:
                    Erase(below(std::min<std::size_t>(size, 3)), 1);
                    break;
                case 4: {
                    const std::size_t at = below(size);
                    Erase(at, below(std::min<std::size_t>(size - at, 4) + 1));
                    break;
                }
                default:
                    Move(below(size), below(size));
                    break;
            }
            ASSERT_EQ(Values(), expected) << "step " << step;
        }
    }
}

TEST_F(DevectorTest, ResizeAndClearAfterRoomAtTheFront) {
    for (int i = 0; i < 40; ++i) PushBack();
    Erase(0, 10);
    // Growing from 30 to 35 appends empty shared_ptrs, and the first 30 keep the values 10 to 39.
    list.resize(35);
    EXPECT_EQ(list.size(), 35u);
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(*list[i], static_cast<int>(i) + 10);
    EXPECT_EQ(list[34], nullptr);
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.begin(), list.end());
}

}  // namespace
