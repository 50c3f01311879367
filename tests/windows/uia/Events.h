#pragma once

// The events a screen reader listens to, queued as they arrive with what the element they name
// reads at that moment.

#include "Automation.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

struct HeardEvent {
    std::string Kind; // "focus", "automation <id>", "property <id>", "notification"
    std::string Name;
    std::string Description; // the element's full description, where it gives one
    std::string Detail;      // a property's new value, a notification's words
};

class EventQueue : public IUIAutomationFocusChangedEventHandler,
                   public IUIAutomationEventHandler,
                   public IUIAutomationPropertyChangedEventHandler,
                   public IUIAutomationNotificationEventHandler {
public:
    explicit EventQueue(const Automation& automation) : automation_(automation) {}
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;
    virtual ~EventQueue() = default;

    // The first event that arrives before `deadline`, or none.
    std::optional<HeardEvent> Next(std::chrono::steady_clock::time_point deadline);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override;
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender,
                                                    EVENTID event) override;
    HRESULT STDMETHODCALLTYPE HandlePropertyChangedEvent(IUIAutomationElement* sender,
                                                         PROPERTYID property,
                                                         VARIANT value) override;
    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement* sender,
                                                      NotificationKind kind,
                                                      NotificationProcessing processing, BSTR words,
                                                      BSTR activity) override;

private:
    void Push(IUIAutomationElement* sender, std::string kind, std::string detail);

    const Automation& automation_;
    LONG references_ = 1;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<HeardEvent> events_;
};
