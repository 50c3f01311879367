/*
 * Wraps the UI Automation client calls so that callers get plain structs, UTF-8 strings and owned
 * references. Create must succeed first: it fills the client object, the marker for "not
 * supported" and the match-all condition that the other methods lean on. Descendants and Children
 * hand out elements, which Read and Property then query one at a time. Failures come back as
 * HRESULTs beside whatever was read, and nothing is printed here.
 */
#include "Automation.h"

#include <cstdio>
#include <iterator>
#include <utility>

std::string Utf8(const wchar_t* text, int length) {
    if (text == nullptr) {
        return {};
    }
    // The first call only measures. With length -1 the size counts the terminating zero, so "ab"
    // measures 3 and is cut back to 2 below; with a given length no zero is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0) {
        out.pop_back(); // the terminating zero
    }
    return out;
}

std::wstring Wide(const std::string& text) {
    // The length is passed explicitly, so no terminating zero is counted and none has to be cut
    // off. Empty text measures 0 and gives an empty string.
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

std::string HexResult(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(hr));
    return text;
}

std::string ControlTypeName(CONTROLTYPEID type) {
    static const std::pair<CONTROLTYPEID, const char*> names[] = {
        {UIA_ButtonControlTypeId, "button"},      {UIA_WindowControlTypeId, "window"},
        {UIA_TableControlTypeId, "table"},        {UIA_DataItemControlTypeId, "data item"},
        {UIA_DataGridControlTypeId, "data grid"}, {UIA_PaneControlTypeId, "pane"},
        {UIA_CustomControlTypeId, "custom"},      {UIA_GroupControlTypeId, "group"},
        {UIA_TextControlTypeId, "text"},          {UIA_ListControlTypeId, "list"},
        {UIA_ListItemControlTypeId, "list item"}, {UIA_HeaderControlTypeId, "header"},
        {UIA_TitleBarControlTypeId, "title bar"}, {UIA_ImageControlTypeId, "image"},
    };
    for (const auto& [id, name] : names) {
        if (id == type) {
            return name;
        }
    }
    return "control type " + std::to_string(type);
}

HRESULT Automation::Create(Automation& made) {
    // The newer object first, as screen readers make it: only it answers for the interfaces
    // of Windows 10 (notification events among them).
    HRESULT hr = CoCreateInstance(CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IUIAutomation, made.automation_.OutVoid());
    if (FAILED(hr)) {
        hr = CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                              made.automation_.OutVoid());
    }
    if (FAILED(hr)) {
        return hr;
    }
    // Without it a "not supported" answer cannot be told from a value; absent, none is told.
    made.automation_->get_ReservedNotSupportedValue(made.notSupported_.Out());
    // Both tree walks pass this condition, so without it the object is of no use and its failure
    // is the result of Create.
    return made.automation_->CreateTrueCondition(made.all_.Out());
}

ElementRead Automation::Read(IUIAutomationElement& element) const {
    ElementRead read;
    BSTR name = nullptr;
    read.NameResult = element.get_CurrentName(&name);
    if (SUCCEEDED(read.NameResult)) {
        read.Name = Utf8(name);
    }
    // Runs on the failure path too: SysFreeString accepts null.
    SysFreeString(name);
    element.get_CurrentControlType(&read.Type);
    element.get_CurrentBoundingRectangle(&read.Rect);
    return read;
}

// TRUE asks for no default value, so that a property the element lacks is told apart from one that
// is merely empty. Text is filled for strings alone: a number counts as supported with empty Text.
PropertyRead Automation::Property(IUIAutomationElement& element, PROPERTYID property) const {
    PropertyRead read;
    VARIANT value;
    VariantInit(&value);
    // The Ex form: Wine answers it where the plain GetCurrentPropertyValue is a stub.
    read.Result = element.GetCurrentPropertyValueEx(property, TRUE, &value);
    if (SUCCEEDED(read.Result)) {
        if (value.vt == VT_BSTR) {
            read.Supported = true;
            // A BSTR carries its own length, so text with a zero inside is kept whole.
            read.Text = Utf8(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)));
        } else if (value.vt == VT_UNKNOWN) {
            // UI Automation marks "not supported" with one reserved object, so comparing the
            // pointers is enough.
            read.Supported = !notSupported_ || value.punkVal != notSupported_.Get();
        } else {
            read.Supported = value.vt != VT_EMPTY;
        }
    }
    VariantClear(&value);
    return read;
}

HRESULT Automation::Descendants(IUIAutomationElement& root,
                                std::vector<Com<IUIAutomationElement>>& found) const {
    Com<IUIAutomationElementArray> array;
    const HRESULT hr = root.FindAll(TreeScope_Descendants, all_.Get(), array.Out());
    if (FAILED(hr) || !array) {
        return FAILED(hr) ? hr : E_POINTER;
    }
    int length = 0;
    array->get_Length(&length);
    for (int index = 0; index < length; ++index) {
        Com<IUIAutomationElement> element;
        // An element that cannot be fetched is skipped, so found may hold fewer than length
        // entries while the result is still S_OK.
        if (SUCCEEDED(array->GetElement(index, element.Out())) && element) {
            found.push_back(std::move(element));
        }
    }
    return S_OK;
}

HRESULT Automation::Children(IUIAutomationElement& parent,
                             std::vector<Com<IUIAutomationElement>>& found) const {
    // A walker of our own: Wine leaves the ready-made raw and control view walkers unmade.
    Com<IUIAutomationTreeWalker> walker;
    HRESULT hr = automation_->CreateTreeWalker(all_.Get(), walker.Out());
    if (FAILED(hr)) {
        return hr;
    }
    Com<IUIAutomationElement> child;
    hr = walker->GetFirstChildElement(&parent, child.Out());
    while (SUCCEEDED(hr) && child) {
        Com<IUIAutomationElement> next;
        // The sibling is asked for while child still holds its reference; the move into found on
        // the next line empties child. If this call fails, the children found so far stay in found
        // and the failure is returned.
        hr = walker->GetNextSiblingElement(child.Get(), next.Out());
        found.push_back(std::move(child));
        child = std::move(next);
    }
    return hr;
}
