/*
 * Receives UI Automation events through four COM handler interfaces and hands them to a reader one
 * at a time. Each handler turns its event into a kind and a detail and passes them to Push, which
 * adds the sender's name and description and queues the result; Next takes events off the front in
 * order of arrival. The queue is guarded by a mutex because handlers and reader run on different
 * threads. The object's life is governed by its COM reference count.
 */
#include "Events.h"

#include <utility>

std::optional<HeardEvent> EventQueue::Next(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The condition is checked before waiting and again at the deadline, so an event already
    // queued is returned even when the deadline has passed.
    if (!arrived_.wait_until(lock, deadline, [this] { return !events_.empty(); })) {
        return std::nullopt;
    }
    HeardEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

HRESULT EventQueue::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // Four bases each bring an IUnknown of their own. COM tells objects apart by that pointer, so
    // a request for IUnknown must get the same base every time.
    if (IsEqualIID(iid, IID_IUnknown) ||
        IsEqualIID(iid, IID_IUIAutomationFocusChangedEventHandler)) {
        *object = static_cast<IUIAutomationFocusChangedEventHandler*>(this);
    } else if (IsEqualIID(iid, IID_IUIAutomationEventHandler)) {
        *object = static_cast<IUIAutomationEventHandler*>(this);
    } else if (IsEqualIID(iid, IID_IUIAutomationPropertyChangedEventHandler)) {
        *object = static_cast<IUIAutomationPropertyChangedEventHandler*>(this);
    } else if (IsEqualIID(iid, IID_IUIAutomationNotificationEventHandler)) {
        *object = static_cast<IUIAutomationNotificationEventHandler*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG EventQueue::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG EventQueue::Release() {
    // The count is kept in a local, since after the delete no member may be read.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT EventQueue::HandleFocusChangedEvent(IUIAutomationElement* sender) {
    Push(sender, "focus", {});
    return S_OK;
}

HRESULT EventQueue::HandleAutomationEvent(IUIAutomationElement* sender, EVENTID event) {
    Push(sender, "automation " + std::to_string(event), {});
    return S_OK;
}

HRESULT EventQueue::HandlePropertyChangedEvent(IUIAutomationElement* sender, PROPERTYID property,
                                               VARIANT value) {
    std::string detail;
    // Values of other types are still reported, with an empty detail.
    if (value.vt == VT_BSTR) {
        detail = Utf8(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)));
    }
    Push(sender, "property " + std::to_string(property), std::move(detail));
    return S_OK;
}

HRESULT EventQueue::HandleNotificationEvent(IUIAutomationElement* sender, NotificationKind /*kind*/,
                                            NotificationProcessing /*processing*/, BSTR words,
                                            BSTR /*activity*/) {
    Push(sender, "notification",
         words != nullptr ? Utf8(words, static_cast<int>(SysStringLen(words))) : std::string());
    return S_OK;
}

void EventQueue::Push(IUIAutomationElement* sender, std::string kind, std::string detail) {
    HeardEvent event{std::move(kind), {}, {}, std::move(detail)};
    // Read now, as a screen reader does on the event: later the element may read otherwise.
    if (sender != nullptr) {
        event.Name = automation_.Read(*sender).Name;
        const PropertyRead description =
            automation_.Property(*sender, UIA_FullDescriptionPropertyId);
        if (description.Supported) {
            event.Description = description.Text;
        }
    }
    {
        // The lock covers the push alone. The reads above call into another process, and holding
        // the lock for them would keep Next from returning.
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    arrived_.notify_one();
}
