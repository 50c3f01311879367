#pragma once

// The UI Automation client side, as a screen reader speaks it: elements read by name, control
// type, bounding rectangle and the properties that may carry an element's state.

#include <string>
#include <uiautomation.h>
#include <vector>
#include <windows.h>

// The owner of one COM reference; COM objects here are let go through Release, never deleted.
template <typename T> class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    Com(Com&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Com& operator=(Com&& other) noexcept {
        if (this != &other) {
            Reset();
            p_ = other.p_;
            other.p_ = nullptr;
        }
        return *this;
    }
    ~Com() { Reset(); }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For the out parameter of a COM call; lets go of what was held.
    T** Out() {
        Reset();
        return &p_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    void Reset() {
        if (p_ != nullptr) {
            p_->Release();
            p_ = nullptr;
        }
    }

private:
    T* p_ = nullptr;
};

std::string Utf8(const wchar_t* text, int length = -1);
std::wstring Wide(const std::string& text);
std::string HexResult(HRESULT hr);
std::string ControlTypeName(CONTROLTYPEID type);

// What one property read gave: the call's result, and the text when the element has one.
struct PropertyRead {
    HRESULT Result = E_FAIL;
    bool Supported = false; // the element gave a value, not "not supported" nor nothing
    std::string Text;
};

struct ElementRead {
    std::string Name;
    HRESULT NameResult = E_FAIL;
    CONTROLTYPEID Type = 0;
    RECT Rect{};
};

class Automation {
public:
    // Fails with the HRESULT of CoCreateInstance where no UI Automation client can be made.
    static HRESULT Create(Automation& made);

    IUIAutomation* Get() const { return automation_.Get(); }
    ElementRead Read(IUIAutomationElement& element) const;
    PropertyRead Property(IUIAutomationElement& element, PROPERTYID property) const;
    // Every element below `root`, in the order UI Automation gives them.
    HRESULT Descendants(IUIAutomationElement& root,
                        std::vector<Com<IUIAutomationElement>>& found) const;
    // The children of `parent`, walked one by one as a screen reader's review walks them.
    HRESULT Children(IUIAutomationElement& parent,
                     std::vector<Com<IUIAutomationElement>>& found) const;

private:
    Com<IUIAutomation> automation_;
    Com<IUnknown> notSupported_;
    Com<IUIAutomationCondition> all_; // every element
};
