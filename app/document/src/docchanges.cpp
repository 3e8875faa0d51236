/*
 * Publishes document change hints to observers held in a shared list. DocSubscription keeps only a
 * weak pointer to that list and takes its observer out on destruction, but only if the list still
 * exists. Subscribing an observer twice has no effect.
 */
#include "document/docchanges.h"

#include <algorithm>
#include <utility>

namespace {

bool Holds(const std::vector<IDocObserver*>& observers, const IDocObserver* observer) {
    return std::find(observers.begin(), observers.end(), observer) != observers.end();
}

}  // namespace

void CDocChanges::Subscribe(IDocObserver& observer) {
    if (!Holds(*m_observers, &observer)) m_observers->push_back(&observer);
}

void CDocChanges::Unsubscribe(const IDocObserver& observer) {
    std::erase(*m_observers, &observer);
}

void CDocChanges::Publish(UPDATEHINT hint, const CUpdateInfo* info) const {
    // An observer may subscribe or unsubscribe others while it hears.
    const Observers observers = *m_observers;
    for (IDocObserver* observer : observers) {
        if (Holds(*m_observers, observer)) observer->OnDocumentChanged(hint, info);
    }
}

void CDocChanges::PublishObject(UPDATEHINT hint, CDrawObj* object) const {
    const CUpdateInfo info(object);
    Publish(hint, &info);
}

DocSubscription::DocSubscription(CDocChanges& changes, IDocObserver& observer)
    : m_observers(changes.m_observers), m_observer(&observer) {
    changes.Subscribe(observer);
}

DocSubscription::~DocSubscription() {
    // If the list is already gone, the lock fails and nothing is removed.
    if (const std::shared_ptr<CDocChanges::Observers> observers = m_observers.lock()) {
        std::erase(*observers, m_observer);
    }
}

DocSubscription::DocSubscription(DocSubscription&& other) noexcept
    : m_observers(std::exchange(other.m_observers, {})), m_observer(other.m_observer) {}
