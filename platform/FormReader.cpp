/*
 * Parses the text of a form definition line by line and stops with an exception at the first
 * error. TReader cuts the text into lines and decides whether each is a header or a property;
 * TLine is the cursor that takes one line apart and words its errors. A header makes its component
 * the current one, and the properties that follow go to it, so the form's line must come before
 * everything but blank lines and comments. Names, classes and choices are checked against the
 * grammar here, while value ranges are left to the builder.
 */
#include "platform/FormReader.h"

#include "raster/Exception.h"

#include <algorithm>
#include <limits>

namespace {

// A carriage return is not a blank: Read drops one at the end of a line, and any other is not
// skipped.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
// Plain ASCII ranges keep the result independent of the locale; bytes of UTF-8 letters beyond
// ASCII never count as part of an identifier.
bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Shows a piece of the definition in a message, keeping it short and printable.
std::string Quote(std::string_view text) {
    constexpr std::size_t MaxShown = 40;
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size() && i < MaxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up are kept, so UTF-8 text stays readable. Without the cast to unsigned
        // they would be negative where char is signed, and turn into '?'.
        shown += (c >= 0x20 && c != 0x7F) ? static_cast<char>(c) : '?';
    }
    // Exactly 40 bytes are shown whole; the dots appear from 41 on.
    if (text.size() > MaxShown) {
        shown += "...";
    }
    return shown + "\"";
}

std::string Join(std::span<const std::string_view> names) {
    std::string joined;
    for (std::string_view name : names) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += name;
    }
    return joined;
}

// A cursor over one line, with the errors it raises tied to that line.
class TLine {
public:
    // The text and the source are borrowed. Views returned by Identifier, PropertyPath and Rest
    // point into the text, so they stay valid after the cursor is gone but not after the text is.
    TLine(std::string_view text, int number, const std::string& source)
        : text_(text), number_(number), source_(source) {}

    // Being noreturn, it lets callers go on after a failed check without an else branch.
    [[noreturn]] void Fail(const std::string& what) const {
        throw Exception(source_ + ", line " + std::to_string(number_) + ": " + what);
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) {
            ++pos_;
        }
    }
    // Skips blanks for good, as Peek does, so a Rest() quoted in a message afterwards starts at
    // the offending character.
    bool AtEnd() {
        SkipBlanks();
        return pos_ == text_.size();
    }
    bool Peek(char c) {
        SkipBlanks();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    bool Accept(char c) {
        if (Peek(c)) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c, const char* what) {
        if (!Accept(c)) {
            Fail(std::string("expected ") + what + " at " + Quote(Rest()));
        }
    }
    void ExpectEnd() {
        if (!AtEnd()) {
            Fail("unexpected " + Quote(Rest()) + " at the end of the line");
        }
    }
    std::string_view Rest() const { return text_.substr(pos_); }

    // Whether "Name:" comes next, as in a header whose keyword is wrong.
    bool NameAndColonFollow() {
        // Looks ahead and then puts the cursor back, so ReadHeader can read the same name again.
        // For "contrl Deck: TImage" the word "contrl" is already taken, and "Deck:" is what is
        // found here.
        const std::size_t start = pos_;
        const bool follow = !Identifier().empty() && Peek(':');
        pos_ = start;
        return follow;
    }

    // An identifier, or an empty view when none starts here.
    std::string_view Identifier() {
        SkipBlanks();
        const std::size_t start = pos_;
        if (pos_ < text_.size() && IsIdentifierStart(text_[pos_])) {
            while (pos_ < text_.size() && IsIdentifierChar(text_[pos_])) {
                ++pos_;
            }
        }
        // Leading blanks lie before start, so they are never part of the result. When no
        // identifier starts here, the view is empty and only the blanks have been passed.
        return text_.substr(start, pos_ - start);
    }
    std::string_view ExpectIdentifier(const char* what) {
        const std::string_view name = Identifier();
        if (name.empty()) {
            Fail(std::string("expected ") + what + " at " + Quote(Rest()));
        }
        return name;
    }

    // A dotted property name: Font.Height.
    std::string_view PropertyPath() {
        // Skipped before start is taken, or the blanks would become part of the name.
        SkipBlanks();
        const std::size_t start = pos_;
        ExpectIdentifier("a property name");
        while (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            // Tests the very next character because Identifier would skip blanks: "Font. Height"
            // is refused here, while in "Font .Height" the path ends at "Font".
            if (pos_ == text_.size() || !IsIdentifierStart(text_[pos_])) {
                Fail("a property name may not end in " + Quote(text_.substr(start, pos_ - start)));
            }
            // Called only to move the cursor; the whole path is cut from the text at the end.
            Identifier();
        }
        return text_.substr(start, pos_ - start);
    }

    // A minus counts only with a digit right after it, so "-", "- 5" and "+5" are not integers.
    bool StartsInteger() {
        SkipBlanks();
        return pos_ < text_.size() &&
               (IsDigit(text_[pos_]) ||
                (text_[pos_] == '-' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])));
    }
    // Call only after StartsInteger has returned true: the first character is read without a check
    // for the end of the line.
    std::int32_t Integer() {
        SkipBlanks();
        const std::size_t start = pos_;
        const bool negative = text_[pos_] == '-';
        if (negative) {
            ++pos_;
        }
        // Accumulated in 64 bits and stopped as soon as it leaves the 32-bit range.
        std::int64_t magnitude = 0;
        // The limit is 2147483648, one above the largest positive value, so that -2147483648 can
        // still be read. Once it is passed, the digits are no longer added but still skipped, so
        // that the message shows the whole number.
        bool tooLarge = false;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) {
            if (!tooLarge) {
                magnitude = magnitude * 10 + (text_[pos_] - '0');
                tooLarge = magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
            }
            ++pos_;
        }
        const std::int64_t value = negative ? -magnitude : magnitude;
        // Catches a positive 2147483648, which the limit in the loop lets through for the sake of
        // its negative.
        if (tooLarge || value > std::numeric_limits<std::int32_t>::max()) {
            Fail("the integer " + Quote(text_.substr(start, pos_ - start)) +
                 " is out of the 32-bit range");
        }
        // Refuses "12px" as a whole instead of reading 12 and leaving "px" behind.
        if (pos_ < text_.size() && IsIdentifierChar(text_[pos_])) {
            Fail("malformed integer " + Quote(text_.substr(start)));
        }
        return static_cast<std::int32_t>(value);
    }

    // Returns the text between the quotes with its escapes resolved: "a\"b" gives a"b. Blanks
    // inside the quotes are kept.
    std::string String() {
        Expect('"', "a string");
        std::string value;
        while (true) {
            if (pos_ == text_.size()) {
                Fail("the string is not closed before the end of the line");
            }
            const char c = text_[pos_++];
            if (c == '"') {
                return value;
            }
            // A tab is refused too. The cast keeps bytes from 0x80 up out of this test where char
            // is signed, so UTF-8 text passes.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                Fail("a control character is not allowed in a string");
            }
            if (c == '\\') {
                if (pos_ == text_.size() || (text_[pos_] != '"' && text_[pos_] != '\\')) {
                    Fail("unknown escape in a string: only \\\" and \\\\ are allowed");
                }
                // Taking the escaped character here keeps an escaped quote from reaching the test
                // that ends the string.
                value += text_[pos_++];
            } else {
                value += c;
            }
        }
    }

    int Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_;
    const std::string& source_;
};

// Good for one Read only: the definition is moved out at the end, while hasForm_ and current_ keep
// their old state.
class TReader {
public:
    explicit TReader(const std::string& source) : source_(source) {}

    TFormDefinition Read(std::string_view text) {
        int number = 0;
        std::size_t start = 0;
        // With <= rather than <, the text after the last newline is read as a line even when it is
        // empty. That does no harm, since blank lines are skipped, and an empty text ends in the
        // error about the missing form.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(start, end - start);
            // Lets files with CRLF line ends read the same as those with LF.
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ReadLine(TLine(line, ++number, source_));
            start = end + 1;
        }
        if (!hasForm_) {
            throw Exception(source_ +
                            ": no form is defined (expected a line \"form Name: Class\")");
        }
        return std::move(definition_);
    }

private:
    void ReadLine(TLine line) {
        // A '#' starts a comment only as the first character after blanks; after a value it is an
        // error at the end of the line.
        if (line.AtEnd() || line.Peek('#')) {
            return;
        }
        const std::string_view word = line.PropertyPath();
        // The '=' is tested before the keywords, so "form = 1" is taken as a property named form.
        // A misspelt keyword, as in "contrl Deck: TImage", still goes to ReadHeader, whose message
        // names the words it expects.
        if (line.Peek('=')) {
            ReadProperty(line, word);
        } else if (word == "form" || word == "control" || line.Peek(':') ||
                   line.NameAndColonFollow()) {
            ReadHeader(line, word);
        } else {
            ReadProperty(line, word); // reports the missing '='
        }
    }

    void ReadHeader(TLine& line, std::string_view keyword) {
        if (keyword != "form" && keyword != "control") {
            line.Fail("unknown item " + Quote(keyword) +
                      ": expected \"form\", \"control\" or a "
                      "property");
        }
        const std::string_view name = line.ExpectIdentifier("a component name");
        line.Expect(':', "':' after the component name");
        const std::string_view className = line.ExpectIdentifier("a class name");
        line.ExpectEnd();

        // The names are copied into the component, so it does not depend on the text.
        TComponentDefinition component;
        component.Name = name;
        component.ClassName = className;
        component.Line = line.Number();
        if (keyword == "form") {
            if (hasForm_) {
                line.Fail("a second form " + Quote(name) + "; the form is defined at line " +
                          std::to_string(definition_.Form.Line));
            }
            component.Class = TClassId::Form;
            definition_.Form = std::move(component);
            hasForm_ = true;
            current_ = &definition_.Form;
            return;
        }
        if (!hasForm_) {
            line.Fail("control " + Quote(name) + " comes before the form");
        }
        // Only a control's class is looked up. The form's class name is kept as written, and the
        // builder compares it with the class being created.
        const std::optional<TClassId> id = FindControlClass(className);
        if (!id) {
            line.Fail("unknown class " + Quote(className) + " of control " + Quote(name) +
                      "; known classes are " + ControlClassList());
        }
        // The form is searched too, so a control cannot share its name.
        if (const TComponentDefinition* same = FindComponent(name)) {
            line.Fail("a second component named " + Quote(name) + "; the first is at line " +
                      std::to_string(same->Line));
        }
        component.Class = *id;
        definition_.Controls.push_back(std::move(component));
        // push_back may move the controls to new storage, so the pointer is taken again after each
        // one is added.
        current_ = &definition_.Controls.back();
    }

    void ReadProperty(TLine& line, std::string_view name) {
        // True only until the form's line has been read, since that line sets current_.
        if (current_ == nullptr) {
            line.Fail("property " + Quote(name) + " comes before the form");
        }
        line.Expect('=', "'=' after the property name");
        const TPropertySchema* schema = FindProperty(current_->Class, name);
        if (schema == nullptr) {
            line.Fail("unknown property " + Quote(name) + " of " + Describe(*current_));
        }
        // Comparing addresses is enough: for one class, the same name always leads to the same
        // table entry.
        for (const TPropertyDefinition& earlier : current_->Properties) {
            if (earlier.Schema == schema) {
                line.Fail(std::string(schema->Name) + " of " + Describe(*current_) +
                          " is set twice; first at line " + std::to_string(earlier.Line));
            }
        }
        TPropertyDefinition property;
        property.Schema = schema;
        property.Line = line.Number();
        property.Value = ReadValue(line, *schema);
        line.ExpectEnd();
        current_->Properties.push_back(std::move(property));
    }

    // Fills the one field that belongs to the schema's kind and leaves the others at their
    // defaults. It stops after the value; ReadProperty then refuses anything left on the line.
    TPropertyValue ReadValue(TLine& line, const TPropertySchema& schema) {
        TPropertyValue value;
        value.Kind = schema.Kind;
        const std::string what = std::string(schema.Name) + " of " + Describe(*current_);
        // Checked once for all kinds, so the cases below start at a character that is not blank.
        if (line.AtEnd()) {
            line.Fail(what + " has no value");
        }
        switch (schema.Kind) {
        case TValueKind::Integer:
            if (!line.StartsInteger()) {
                line.Fail(what + " needs an integer, not " + Quote(line.Rest()));
            }
            value.Integer = line.Integer();
            break;
        case TValueKind::Boolean: {
            const std::string_view word = line.Identifier();
            if (word != "True" && word != "False") {
                // When no word could be read, as with 1, the rest of the line is shown instead.
                line.Fail(what + " needs True or False, not " +
                          Quote(word.empty() ? line.Rest() : word));
            }
            value.Boolean = word == "True";
            break;
        }
        case TValueKind::String:
            if (!line.Peek('"')) {
                line.Fail(what + " needs a string in double quotes, not " + Quote(line.Rest()));
            }
            value.Text = line.String();
            break;
        case TValueKind::Choice: {
            const std::string_view word = line.Identifier();
            if (word.empty()) {
                line.Fail(what + " needs a name, not " + Quote(line.Rest()));
            }
            CheckChoice(line, schema, what, word);
            value.Text = word;
            break;
        }
        case TValueKind::Set:
            line.Expect('[', "'[' opening a set");
            // An empty set "[]" is valid and leaves Items empty. After a comma another name must
            // follow, so "[biMinimize,]" is refused.
            if (!line.Accept(']')) {
                do {
                    const std::string_view word = line.ExpectIdentifier("a name in the set");
                    CheckChoice(line, schema, what, word);
                    if (std::find(value.Items.begin(), value.Items.end(), word) !=
                        value.Items.end()) {
                        line.Fail(Quote(word) + " appears twice in the set of " + what);
                    }
                    value.Items.emplace_back(word);
                } while (line.Accept(','));
                line.Expect(']', "',' or ']' in the set");
            }
            break;
        case TValueKind::Handler: {
            const std::string_view word = line.Identifier();
            if (word.empty()) {
                line.Fail(what + " needs a handler name, not " + Quote(line.Rest()));
            }
            value.Text = word;
            break;
        }
        case TValueKind::File: {
            // The bare word file must come before the quoted path, so a plain string is not taken
            // for a file.
            if (line.Identifier() != "file") {
                line.Fail(what + " needs file \"path\", not " + Quote(line.Rest()));
            }
            if (!line.Peek('"')) {
                line.Fail(what + " needs a path in double quotes after file");
            }
            value.Text = line.String();
            CheckRelativePath(line, what, value.Text);
            break;
        }
        }
        return value;
    }

    // The comparison is exact, including case, and a failure lists the allowed names.
    static void CheckChoice(TLine& line, const TPropertySchema& schema, const std::string& what,
                            std::string_view word) {
        if (std::find(schema.Choices.begin(), schema.Choices.end(), word) == schema.Choices.end()) {
            line.Fail("unknown value " + Quote(word) + " for " + what + "; known values are " +
                      Join(schema.Choices));
        }
    }

    // A file value names a file beside the definition or below it, never one elsewhere.
    static void CheckRelativePath(TLine& line, const std::string& what, const std::string& path) {
        // Backslashes are refused so that '/' is the only separator the loop below has to split
        // at.
        bool escapes = path.empty() || path.front() == '/' || path.find('\\') != std::string::npos;
        std::size_t start = 0;
        // Looks at each part between slashes: "assets/cards.picture" has two good parts, while
        // "a//b" has an empty one and "a/../b" a "..". Because of <=, the empty part after a final
        // slash, as in "assets/", is seen and refused as well.
        while (!escapes && start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) {
                end = path.size();
            }
            const std::string_view part = std::string_view(path).substr(start, end - start);
            escapes = part.empty() || part == "." || part == "..";
            start = end + 1;
        }
        if (escapes) {
            line.Fail("the file " + Quote(path) + " of " + what +
                      " must be a relative path below the definition's folder");
        }
    }

    // ReadHeader calls this once the form is known, so the form's name is already filled in.
    const TComponentDefinition* FindComponent(std::string_view name) const {
        if (definition_.Form.Name == name) {
            return &definition_.Form;
        }
        for (const TComponentDefinition& control : definition_.Controls) {
            if (control.Name == name) {
                return &control;
            }
        }
        return nullptr;
    }

    static std::string Describe(const TComponentDefinition& component) {
        return component.Name + " (" + component.ClassName + ")";
    }

    const std::string& source_;
    TFormDefinition definition_;
    bool hasForm_ = false;
    // The component that takes the next property: null before the form, then the form or the last
    // control added.
    TComponentDefinition* current_ = nullptr;
};

} // namespace

// The result owns its strings and points only into the grammar's table, so the text and the source
// may go once this returns.
TFormDefinition ReadFormDefinition(std::string_view text, const std::string& source) {
    return TReader(source).Read(text);
}
