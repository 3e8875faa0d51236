// The document's list of observers and the one way its changes reach them:
// each hint goes to every observer in the order they subscribed. UI thread
// only.
#pragma once

#include <memory>
#include <vector>

#include "document/docservices.h"

class CDocChanges {
public:
    CDocChanges() = default;
    CDocChanges(const CDocChanges&) = delete;
    CDocChanges& operator=(const CDocChanges&) = delete;

    // An observer subscribes once; one that unsubscribes while a hint goes
    // round hears no more of it.
    void Subscribe(IDocObserver& observer);
    void Unsubscribe(const IDocObserver& observer);
    void Publish(UPDATEHINT hint, const CUpdateInfo* info = nullptr) const;
    // The hint with a drawing object.
    void PublishObject(UPDATEHINT hint, CDrawObj* object) const;

private:
    friend class DocSubscription;
    using Observers = std::vector<IDocObserver*>;
    // Shared with the subscriptions, which may outlive the document.
    std::shared_ptr<Observers> m_observers = std::make_shared<Observers>();
};

// An observer's place on a document's list for as long as this lives, or
// the document does.
class DocSubscription {
public:
    DocSubscription(CDocChanges& changes, IDocObserver& observer);
    ~DocSubscription();
    DocSubscription(DocSubscription&& other) noexcept;
    DocSubscription& operator=(DocSubscription&&) = delete;
    DocSubscription(const DocSubscription&) = delete;
    DocSubscription& operator=(const DocSubscription&) = delete;

private:
    std::weak_ptr<CDocChanges::Observers> m_observers;
    IDocObserver* m_observer;
};
