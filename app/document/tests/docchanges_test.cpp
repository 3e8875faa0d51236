// The document's list of observers.
#include "document/docchanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class Observer final : public IDocObserver {
public:
    Observer(std::string name, std::vector<std::string>& heard)
        : m_name(std::move(name)), m_heard(heard) {}
    void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* /*info*/) override {
        m_heard.push_back(m_name + " " + std::to_string(hint));
        if (onHint) onHint();
    }
    std::function<void()> onHint;

private:
    std::string m_name;
    std::vector<std::string>& m_heard;
};

// Each hint goes round in the order of subscription; an observer taken off
// the list while a hint goes round hears no more of it.
TEST(DocChanges, HintsGoRoundInOrderAndStopAtObserversThatLeft) {
    std::vector<std::string> heard;
    Observer first("first", heard);
    Observer second("second", heard);
    CDocChanges changes;
    changes.Subscribe(first);
    changes.Subscribe(second);
    changes.Subscribe(first);
    changes.Publish(HINT_TITLE_CHANGED);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 28", "second 28"}));

    heard.clear();
    first.onHint = [&] { changes.Unsubscribe(second); };
    changes.Publish(HINT_PAPER_CHANGED);
    changes.Publish(HINT_TITLE_CHANGED);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 29", "first 28"}));
}

// A subscription ends with its owner, or lets go of nothing once the
// document's list is gone.
TEST(DocChanges, ASubscriptionEndsWithItsOwnerAndMayOutliveTheList) {
    std::vector<std::string> heard;
    Observer view("view", heard);
    std::optional<DocSubscription> subscription;
    {
        CDocChanges changes;
        {
            const DocSubscription scoped(changes, view);
            changes.Publish(HINT_TITLE_CHANGED);
        }
        changes.Publish(HINT_TITLE_CHANGED);
        subscription.emplace(DocSubscription(changes, view));
        changes.Publish(HINT_PAPER_CHANGED);
    }
    subscription.reset();
    EXPECT_EQ(heard, (std::vector<std::string>{"view 28", "view 29"}));
}

}  // namespace
