// Reads the program through UI Automation as a Windows screen reader does, on commands from
// standard input, one a line; answers each with one line "reply {json}". Lines "heard: ..."
// say what a screen reader user hears, lines "limit: ..." what Wine refuses, with its HRESULT.
//
//   window TITLE   waits for the top-level window of that title and reads it
//   elements       every element below the window
//   table NAME     the table of that name, its grid and each cell with its state properties
//   read NAME      the element of that name below the window, as `table` reads a cell
//   press NAME     presses it through the Invoke pattern, else LegacyIAccessible's default action
//   listen         registers for focus, automation, property and notification events
//   event SECONDS  the next event that arrives within that time
//   quit

#include "Automation.h"
#include "Events.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The properties that can carry an element's state, in the order a screen reader tries them.
const std::pair<PROPERTYID, const char*> StateProperties[] = {
    {UIA_FullDescriptionPropertyId, "FullDescription"},
    {UIA_HelpTextPropertyId, "HelpText"},
    {UIA_ItemStatusPropertyId, "ItemStatus"},
    {UIA_ValueValuePropertyId, "Value"},
    {UIA_LegacyIAccessibleDescriptionPropertyId, "LegacyIAccessibleDescription"},
    {UIA_LegacyIAccessibleValuePropertyId, "LegacyIAccessibleValue"},
};

// The longest that the window command waits for the program to show its window.
constexpr auto WindowWait = std::chrono::seconds(60);

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast matters where char is signed: the UTF-8 byte 0xC3 would read as -61 and be
            // taken for a control character.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string RectJson(const RECT& rect) {
    std::ostringstream out;
    out << '[' << rect.left << ',' << rect.top << ',' << rect.right << ',' << rect.bottom << ']';
    return out.str();
}

void Say(const char* kind, const std::string& text) {
    std::printf("%s: %s\n", kind, text.c_str());
    // Output to a pipe is held in a buffer, so without the flush the other side would wait for an
    // answer that has not left yet.
    std::fflush(stdout);
}

// The commands print their "heard" and "limit" lines before this one, so whoever reads up to the
// reply has everything the command said.
void Reply(const std::string& json) {
    Say("reply", json);
}

// Carries out the commands, one public method for each. Window comes first: it sets window_, below
// which the other commands search and listen. Listen makes the event queue that Event reads, and
// Quit takes both down again. The Automation passed in is held by reference and must outlive the
// Reader.
class Reader {
public:
    explicit Reader(Automation& automation) : automation_(automation) {}

    void Window(const std::string& title) {
        // The steady clock keeps the wait the same length when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + WindowWait;
        HWND hwnd = nullptr;
        // The program may still be starting: wait for its window, as a user would.
        while ((hwnd = FindWindowW(nullptr, Wide(title).c_str())) == nullptr &&
               std::chrono::steady_clock::now() < deadline) {
            Sleep(50);
        }
        if (hwnd == nullptr) {
            Reply("{\"error\":" + Quoted("no window titled " + title) + "}");
            return;
        }
        // Out lets go of a window read earlier, so a second window command replaces the first, and
        // after a failure no window is held.
        const HRESULT hr = automation_.Get()->ElementFromHandle(hwnd, window_.Out());
        if (FAILED(hr) || !window_) {
            Limit("ElementFromHandle on the window", hr);
            Reply("{\"hr\":" + Quoted(HexResult(hr)) + "}");
            return;
        }
        const ElementRead read = automation_.Read(*window_.Get());
        Say("heard", read.Name + ", " + ControlTypeName(read.Type));
        Reply("{\"hr\":" + Quoted(HexResult(hr)) + "," + ElementJson(read) + "}");
    }

    void Elements() {
        std::vector<Com<IUIAutomationElement>> found;
        // Without a window this is E_HANDLE, and the reply carries that code with an empty list.
        const HRESULT hr = Below(found);
        std::string json = "{\"hr\":" + Quoted(HexResult(hr)) + ",\"elements\":[";
        for (size_t index = 0; index < found.size(); ++index) {
            const ElementRead read = automation_.Read(*found[index].Get());
            if (read.Type != UIA_DataItemControlTypeId) { // the cells are the table's to say
                Say("heard", read.Name + ", " + ControlTypeName(read.Type));
            }
            json += (index > 0 ? ",{" : "{") + ElementJson(read) + "}";
        }
        Reply(json + "]}");
    }

    // Reads the table itself, then its direct children as cells. The grid pattern's counts and the
    // counts taken from the cells' positions are reported separately, the first in the reply and
    // the second in the spoken line, so the two can be compared.
    void Table(const std::string& name) {
        Com<IUIAutomationElement> table = Find(name);
        if (!table) {
            Reply("{\"error\":" + Quoted("no element named " + name) + "}");
            return;
        }
        const ElementRead read = automation_.Read(*table.Get());
        std::string json = "{" + ElementJson(read) + ",\"grid\":" + Grid(*table.Get());
        std::vector<Com<IUIAutomationElement>> cells;
        // A failure midway leaves the cells walked so far in the list; they are still reported,
        // with the failure in children_hr.
        const HRESULT hr = automation_.Children(*table.Get(), cells);
        if (FAILED(hr)) {
            Limit("walking the table's children", hr);
        }
        // Distinct left edges stand for columns and distinct top edges for rows: six cells in two
        // rows of three give 3 lefts and 2 tops. Cells of one column must share the exact left
        // edge, as one pixel of difference counts as another column.
        std::set<LONG> lefts;
        std::set<LONG> tops;
        std::string cellsJson;
        // Held back until the table's own line is out, because that line needs the counts which
        // are complete only after the last cell.
        std::vector<std::string> spoken;
        for (const Com<IUIAutomationElement>& cell : cells) {
            const ElementRead cellRead = automation_.Read(*cell.Get());
            lefts.insert(cellRead.Rect.left);
            tops.insert(cellRead.Rect.top);
            // Fresh for each cell: CellJson fills it only while it is empty, so a shared one would
            // give every later cell the first state found.
            std::string description;
            cellsJson +=
                (cellsJson.empty() ? "{" : ",{") + CellJson(*cell.Get(), description) + "}";
            spoken.push_back(cellRead.Name + (description.empty() ? "" : ", " + description));
        }
        // What a reader says on entering a table, its size counted from where the cells lie.
        Say("heard", read.Name + ", " + ControlTypeName(read.Type) + ", " +
                         std::to_string(tops.size()) + " rows, " + std::to_string(lefts.size()) +
                         " columns");
        for (const std::string& words : spoken) {
            Say("heard", words);
        }
        Reply(json + ",\"children_hr\":" + Quoted(HexResult(hr)) + ",\"cells\":[" + cellsJson +
              "]}");
    }

    void ReadOne(const std::string& name) {
        Com<IUIAutomationElement> element = Find(name);
        if (!element) {
            Reply("{\"error\":" + Quoted("no element named " + name) + "}");
            return;
        }
        std::string description;
        // The description is needed only for the call; the reply shows each property in full.
        Reply("{" + CellJson(*element.Get(), description) + "}");
    }

    // Tries Invoke first and the legacy default action only if that did not press, so an element
    // is not pressed twice after a success. The reply gives both results; "pressed" means that one
    // of the calls reported success, not that the program reacted.
    void Press(const std::string& name) {
        Com<IUIAutomationElement> element = Find(name);
        if (!element) {
            Reply("{\"error\":" + Quoted("no element named " + name) + "}");
            return;
        }
        bool pressed = false;
        Com<IUIAutomationInvokePattern> invoke;
        HRESULT invokeHr = element->GetCurrentPatternAs(
            UIA_InvokePatternId, IID_IUIAutomationInvokePattern, invoke.OutVoid());
        // A success without a pattern object means that there is nothing to invoke; pressed stays
        // false and the legacy pattern gets its turn.
        if (SUCCEEDED(invokeHr) && invoke) {
            invokeHr = invoke->Invoke();
            pressed = SUCCEEDED(invokeHr);
        }
        if (FAILED(invokeHr)) {
            Limit("the Invoke pattern", invokeHr);
        }
        HRESULT legacyHr = S_FALSE; // not tried: the Invoke pattern pressed it
        if (!pressed) {
            Com<IUIAutomationLegacyIAccessiblePattern> legacy;
            legacyHr = element->GetCurrentPatternAs(UIA_LegacyIAccessiblePatternId,
                                                    IID_IUIAutomationLegacyIAccessiblePattern,
                                                    legacy.OutVoid());
            if (SUCCEEDED(legacyHr) && legacy) {
                legacyHr = legacy->DoDefaultAction();
                pressed = SUCCEEDED(legacyHr);
            }
            if (FAILED(legacyHr)) {
                Limit("the LegacyIAccessible pattern", legacyHr);
            }
        }
        Reply("{\"invoke_hr\":" + Quoted(HexResult(invokeHr)) + ",\"legacy_hr\":" +
              Quoted(HexResult(legacyHr)) + ",\"pressed\":" + (pressed ? "true" : "false") + "}");
    }

    // Registers one queue for all four kinds of event. Text, property and notification events are
    // asked for on the window and what lies below it, so the window command has to come first.
    // Each registration stands alone: one refusal is told and the others still go ahead.
    void Listen() {
        // A repeated listen keeps the same queue, with the events that wait in it.
        if (events_ == nullptr) {
            events_ = new EventQueue(automation_);
        }
        IUIAutomation* automation = automation_.Get();
        // Focus events cannot be tied to an element, so those of other programs arrive here as
        // well.
        const HRESULT focusHr = automation->AddFocusChangedEventHandler(nullptr, events_);
        const HRESULT textHr = automation->AddAutomationEventHandler(
            UIA_Text_TextChangedEventId, window_.Get(), TreeScope_Subtree, nullptr, events_);
        PROPERTYID watched[] = {UIA_NamePropertyId, UIA_FullDescriptionPropertyId,
                                UIA_ValueValuePropertyId};
        const HRESULT propertyHr = automation->AddPropertyChangedEventHandlerNativeArray(
            window_.Get(), TreeScope_Subtree, nullptr, events_, watched,
            static_cast<int>(std::size(watched)));
        // Notification events need the newer IUIAutomation5 interface. Where the client object
        // does not have it, this value is what the reply shows.
        HRESULT notificationHr = E_NOINTERFACE;
        Com<IUIAutomation5> automation5;
        if (SUCCEEDED(automation->QueryInterface(IID_IUIAutomation5, automation5.OutVoid()))) {
            notificationHr = automation5->AddNotificationEventHandler(
                window_.Get(), TreeScope_Subtree, nullptr, events_);
        }
        const std::pair<const char*, HRESULT> registered[] = {
            {"focus changed events", focusHr},
            {"text changed events", textHr},
            {"property changed events", propertyHr},
            {"notification events", notificationHr},
        };
        std::string json = "{";
        for (const auto& [what, hr] : registered) {
            if (FAILED(hr)) {
                Limit(what, hr);
            }
            // At length 1 the text holds just the opening brace, so the first entry gets no comma.
            json += (json.size() > 1 ? "," : "") + Quoted(what) + ":" + Quoted(HexResult(hr));
        }
        Reply(json + "}");
    }

    // Waits up to the given seconds for one event and takes it off the queue. With 0 it returns
    // only what has already arrived.
    void Event(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
        // Before listen there is no queue, and the answer is a null kind at once, without waiting.
        const std::optional<HeardEvent> event =
            events_ != nullptr ? events_->Next(deadline) : std::nullopt;
        if (!event) {
            Reply("{\"kind\":null}");
            return;
        }
        std::string words = event->Name;
        // Empty parts are left out, so a name "Deal" with no description and the detail "3" is
        // heard as "Deal, 3".
        for (const std::string* more : {&event->Description, &event->Detail}) {
            if (!more->empty()) {
                words += ", " + *more;
            }
        }
        Say("heard", "(" + event->Kind + ") " + words);
        Reply("{\"kind\":" + Quoted(event->Kind) + ",\"name\":" + Quoted(event->Name) +
              ",\"description\":" + Quoted(event->Description) +
              ",\"detail\":" + Quoted(event->Detail) + "}");
    }

    void Quit() {
        if (events_ != nullptr) {
            // The handlers are removed before the queue is let go, so that no new events are sent
            // to it. Release gives up the reference the queue was created with; the queue deletes
            // itself once nobody else holds one, which is why there is no delete here.
            automation_.Get()->RemoveAllEventHandlers();
            events_->Release();
            events_ = nullptr;
        }
        window_.Reset();
        Reply("{}");
    }

private:
    HRESULT Below(std::vector<Com<IUIAutomationElement>>& found) {
        if (!window_) {
            return E_HANDLE;
        }
        return automation_.Descendants(*window_.Get(), found);
    }

    // Gives the first element below the window whose name matches exactly, or an empty Com. When
    // several share a name, the order of Descendants decides. A failed search looks the same as no
    // match, because the result of Below is dropped.
    Com<IUIAutomationElement> Find(const std::string& name) {
        std::vector<Com<IUIAutomationElement>> found;
        Below(found);
        for (Com<IUIAutomationElement>& element : found) {
            if (automation_.Read(*element.Get()).Name == name) {
                // The element is a reference into the vector and Com cannot be copied, so it has
                // to be moved out.
                return std::move(element);
            }
        }
        return {};
    }

    std::string Grid(IUIAutomationElement& table) {
        Com<IUIAutomationGridPattern> grid;
        HRESULT hr = table.GetCurrentPatternAs(UIA_GridPatternId, IID_IUIAutomationGridPattern,
                                               grid.OutVoid());
        // A count of -1 in the reply means that it was not obtained, which sets it apart from a
        // grid with 0 rows.
        int rows = -1;
        int columns = -1;
        if (SUCCEEDED(hr) && grid) {
            hr = grid->get_CurrentRowCount(&rows);
            if (SUCCEEDED(hr)) {
                hr = grid->get_CurrentColumnCount(&columns);
            }
        }
        if (FAILED(hr)) {
            Limit("the Grid pattern", hr);
        }
        return "{\"hr\":" + Quoted(HexResult(hr)) + ",\"rows\":" + std::to_string(rows) +
               ",\"columns\":" + std::to_string(columns) + "}";
    }

    // `description`: the state as a screen reader would speak it after the name.
    std::string CellJson(IUIAutomationElement& cell, std::string& description) {
        // The JSON comes without outer braces, so that the callers can add their own. All the
        // properties go into it, while description takes the first that is supported and not
        // empty: with HelpText "held" and Value "3", the spoken state is "held".
        const ElementRead read = automation_.Read(cell);
        std::string json = ElementJson(read) + ",\"properties\":{";
        bool first = true;
        for (const auto& [id, property] : StateProperties) {
            const PropertyRead value = automation_.Property(cell, id);
            if (FAILED(value.Result)) {
                Limit(property, value.Result);
            } else if (value.Supported && !value.Text.empty() && description.empty()) {
                description = value.Text;
            }
            // A property without a value is written as null, a supported one with no text as an
            // empty string.
            json += std::string(first ? "" : ",") + Quoted(property) +
                    ":{\"hr\":" + Quoted(HexResult(value.Result)) +
                    ",\"value\":" + (value.Supported ? Quoted(value.Text) : "null") + "}";
            first = false;
        }
        return json + "}";
    }

    std::string ElementJson(const ElementRead& read) {
        return "\"name\":" + Quoted(read.Name) +
               ",\"name_hr\":" + Quoted(HexResult(read.NameResult)) +
               ",\"type\":" + Quoted(ControlTypeName(read.Type)) +
               ",\"rect\":" + RectJson(read.Rect);
    }

    // Each refusal is told once: the same call on every cell would only repeat it.
    void Limit(const std::string& what, HRESULT hr) {
        // Only the name of the call is remembered, so a second refusal with another HRESULT is not
        // printed either. The replies still carry the code of each cell property.
        if (told_.insert(what).second) {
            Say("limit", "Wine refuses " + what + " (hr=" + HexResult(hr) + ")");
        }
    }

    Automation& automation_;
    Com<IUIAutomationElement> window_;
    EventQueue* events_ = nullptr;
    // Names of the calls whose refusal has been printed, kept as long as the Reader lives.
    std::set<std::string> told_;
};

} // namespace

int main() {
    // Many threads: event handlers are called on UI Automation's own, not on this one.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    int status = 0;
    {
        // This block ends before CoUninitialize, so the references held by the Automation and the
        // Reader are released while COM is still up.
        Automation automation;
        const HRESULT hr = Automation::Create(automation);
        if (FAILED(hr)) {
            Say("limit",
                "Wine refuses UI Automation: no CUIAutomation object (hr=" + HexResult(hr) + ")");
            Reply("{\"automation_hr\":" + Quoted(HexResult(hr)) + "}");
            // The exit status tells a missing UI Automation client, 2, from an ordinary run, 0.
            status = 2;
        } else {
            Reply("{\"automation_hr\":" + Quoted(HexResult(hr)) + "}");
            Reader reader(automation);
            std::string line;
            while (std::getline(std::cin, line)) {
                // Lines may end in \r\n; a \r left on the end would spoil both the command and the
                // title or name to match.
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                // Only the first space splits, so names may contain spaces: "read Deal again"
                // gives "read" and "Deal again". Without a space the whole line is the command.
                const size_t space = line.find(' ');
                const std::string command = line.substr(0, space);
                const std::string argument =
                    space == std::string::npos ? "" : line.substr(space + 1);
                if (command == "window") {
                    reader.Window(argument);
                } else if (command == "elements") {
                    reader.Elements();
                } else if (command == "table") {
                    reader.Table(argument);
                } else if (command == "read") {
                    reader.ReadOne(argument);
                } else if (command == "press") {
                    reader.Press(argument);
                } else if (command == "listen") {
                    reader.Listen();
                } else if (command == "event") {
                    // The argument must read as a number, and fractions are allowed. With none the
                    // wait is 0 seconds.
                    reader.Event(std::stod(argument.empty() ? "0" : argument));
                } else if (command == "quit") {
                    reader.Quit();
                    break;
                } else {
                    Reply("{\"error\":" + Quoted("unknown command: " + line) + "}");
                }
            }
        }
    }
    CoUninitialize();
    return status;
}
