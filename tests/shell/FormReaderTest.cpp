// Reading a form definition's text into its description, and the errors that name the line.
#include "platform/FormReader.h"

#include "raster/Exception.h"

#include <gtest/gtest.h>

namespace {

// Feeds definition texts to the form reader and checks the description it returns or the exception
// it throws. This helper gives each text the name "test.form", which the error messages must
// repeat in front of the line number. One test reads a sound definition in full, a table of faulty
// ones checks message and line, and the last two tie the reader to its table of control classes.
// Only strings are read, so the pictures and handlers they mention need not exist.
TFormDefinition Read(const std::string& text) {
    return ReadFormDefinition(text, "test.form");
}

// The text ends its lines in CR LF and holds a comment and a blank line, neither of which may
// disturb the values or the count of lines.
TEST(FormReaderTest, ReadsTheFormAndItsControlsInStoredOrderWithTheirLines) {
    const TFormDefinition definition = Read("# a comment\r\n"
                                            "form Main: TMain\r\n"
                                            "  Caption = \"Say \\\"hi\\\" \\\\ go\"\r\n"
                                            "  BorderIcons = [biMinimize, biSystemMenu]\r\n"
                                            "  Font.Style = []\r\n"
                                            "\r\n"
                                            "control Back: TShape\r\n"
                                            "  Left = -2147483648\r\n"
                                            "  Brush.Color = clOlive\r\n"
                                            "control Board: TImage\r\n"
                                            "  Picture.Data = file \"assets/cards.picture\"\r\n"
                                            "  Visible=False\r\n"
                                            "  OnMouseUp = BoardUp\r\n");
    EXPECT_EQ(definition.Form.Name, "Main");
    EXPECT_EQ(definition.Form.ClassName, "TMain");
    EXPECT_EQ(definition.Form.Line, 2);
    ASSERT_EQ(definition.Form.Properties.size(), 3u);
    EXPECT_EQ(definition.Form.Properties[0].Schema->Name, "Caption");
    EXPECT_EQ(definition.Form.Properties[0].Value.Text, "Say \"hi\" \\ go");
    EXPECT_EQ(definition.Form.Properties[0].Line, 3);
    // The names of a set keep the order in which they were written.
    EXPECT_EQ(definition.Form.Properties[1].Value.Items,
              (std::vector<std::string>{"biMinimize", "biSystemMenu"}));
    // An empty pair of brackets is a valid value, an empty set, and differs from a property with
    // no value, which is refused.
    EXPECT_TRUE(definition.Form.Properties[2].Value.Items.empty());

    // Controls keep the order of the text, so Back comes before Board, and each takes the
    // properties that follow its own header.
    ASSERT_EQ(definition.Controls.size(), 2u);
    const TComponentDefinition& back = definition.Controls[0];
    EXPECT_EQ(back.Name, "Back");
    EXPECT_EQ(back.Class, TClassId::Shape);
    EXPECT_EQ(back.Line, 7);
    ASSERT_EQ(back.Properties.size(), 2u);
    // The smallest 32-bit integer must be read without overflow. It is written as a subtraction
    // because 2147483648 by itself does not fit a 32-bit int.
    EXPECT_EQ(back.Properties[0].Value.Integer, -2147483647 - 1);
    EXPECT_EQ(back.Properties[1].Value.Text, "clOlive");

    const TComponentDefinition& board = definition.Controls[1];
    EXPECT_EQ(board.Class, TClassId::Image);
    ASSERT_EQ(board.Properties.size(), 3u);
    EXPECT_EQ(board.Properties[0].Schema->Name, "Picture.Data");
    // Only the path is kept; the word file and the quotes belong to the notation.
    EXPECT_EQ(board.Properties[0].Value.Text, "assets/cards.picture");
    // The line is written Visible=False, so blanks around the equals sign are optional.
    EXPECT_FALSE(board.Properties[1].Value.Boolean);
    EXPECT_EQ(board.Properties[2].Schema->Name, "OnMouseUp");
    // A handler is kept as the name that was written; BoardUp belongs to nothing in this test and
    // is accepted all the same.
    EXPECT_EQ(board.Properties[2].Value.Text, "BoardUp");
    EXPECT_EQ(board.Properties[2].Line, 13);
}

// Says is a part of the message and not the whole of it, so the wording around it may change
// without breaking a case.
struct TBadCase {
    const char* Name;
    std::string Text;
    int Line; // 0: the message names no line
    std::string Says;
};

// Without this GoogleTest would print a failing case as raw bytes.
std::ostream& operator<<(std::ostream& out, const TBadCase& c) {
    return out << c.Name;
}

class BadDefinitionTest : public ::testing::TestWithParam<TBadCase> {};

TEST_P(BadDefinitionTest, IsRejectedWithAMessageNamingTheFaultAndItsLine) {
    const TBadCase& bad = GetParam();
    try {
        Read(bad.Text);
        // Reached only when the reader accepts the text. FAIL records the failure and returns, so
        // a faulty text that passes cannot go unnoticed.
        FAIL() << "accepted";
    } catch (const Exception& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(bad.Says), std::string::npos) << message;
        if (bad.Line > 0) {
            EXPECT_NE(message.find("test.form, line " + std::to_string(bad.Line) + ": "),
                      std::string::npos)
                << message;
        }
    }
}

const std::string Form = "form F: TF\n";

INSTANTIATE_TEST_SUITE_P(
    Reader, BadDefinitionTest,
    ::testing::Values(
        TBadCase{"Empty", "", 0, "no form is defined"},
        TBadCase{"OnlyComments", "# nothing\n\n", 0, "no form is defined"},
        TBadCase{"PropertyBeforeTheForm", "Left = 1\n" + Form, 1, "comes before the form"},
        TBadCase{"ControlBeforeTheForm", "control A: TImage\n" + Form, 1, "comes before the form"},
        TBadCase{"ASecondForm", Form + "form G: TG\n", 2, "a second form"},
        TBadCase{"UnknownItem", Form + "widget A: TImage\n", 2, "unknown item \"widget\""},
        TBadCase{"HeaderWithoutColon", Form + "control A TImage\n", 2, "expected ':'"},
        TBadCase{"UnknownClass", Form + "control A: TLabel\n", 2, "unknown class \"TLabel\""},
        TBadCase{"TwoComponentsOfOneName", Form + "control A: TImage\ncontrol A: TShape\n", 3,
                 "a second component named \"A\""},
        TBadCase{"ControlNamedLikeTheForm", Form + "control F: TImage\n", 2,
                 "a second component named \"F\""},
        TBadCase{"UnknownProperty", Form + "Colour = clOlive\n", 2,
                 "unknown property \"Colour\" of F (TF)"},
        TBadCase{"PropertyOfAnotherClass", Form + "control A: TImage\nCaption = \"x\"\n", 3,
                 "unknown property \"Caption\" of A (TImage)"},
        TBadCase{"NoEqualsSign", Form + "Left 185\n", 2, "expected '='"},
        TBadCase{"NoValue", Form + "Left =\n", 2, "has no value"},
        TBadCase{"NameEndingInADot", Form + "Font. = 1\n", 2, "may not end in"},
        TBadCase{"IntegerTooLarge", Form + "Left = 2147483648\n", 2, "out of the 32-bit range"},
        TBadCase{"IntegerTooSmall", Form + "Left = -2147483649\n", 2, "out of the 32-bit range"},
        TBadCase{"HugeInteger", Form + "Left = 99999999999999999999999999\n", 2,
                 "out of the 32-bit range"},
        TBadCase{"IntegerWithAUnit", Form + "Left = 12px\n", 2, "malformed integer"},
        TBadCase{"WordForAnInteger", Form + "Left = twelve\n", 2, "needs an integer"},
        TBadCase{"TrailingText", Form + "Left = 1 2\n", 2, "unexpected \"2\""},
        TBadCase{"YesForABoolean", Form + "Visible = Yes\n", 2, "needs True or False"},
        TBadCase{"LowerCaseBoolean", Form + "Visible = true\n", 2, "needs True or False"},
        TBadCase{"UnquotedString", Form + "Caption = Velmora\n", 2, "double quotes"},
        TBadCase{"UnclosedString", Form + "Caption = \"Velm\n", 2, "not closed"},
        TBadCase{"UnknownEscape", Form + "Caption = \"a\\nb\"\n", 2, "unknown escape"},
        TBadCase{"ControlCharacterInAString", Form + "Caption = \"a\tb\"\n", 2,
                 "control character"},
        TBadCase{"UnknownColour", Form + "Color = clPink\n", 2, "unknown value \"clPink\""},
        TBadCase{"UnknownChoice", Form + "BorderStyle = bsDialog\n", 2,
                 "known values are bsNone, bsSizeable"},
        TBadCase{"UnknownNameInASet", Form + "BorderIcons = [biHelp]\n", 2,
                 "unknown value \"biHelp\""},
        TBadCase{"NameTwiceInASet", Form + "BorderIcons = [biMinimize, biMinimize]\n", 2,
                 "appears twice"},
        TBadCase{"UnclosedSet", Form + "BorderIcons = [biMinimize\n", 2, "',' or ']'"},
        TBadCase{"SetWithATrailingComma", Form + "BorderIcons = [biMinimize,]\n", 2,
                 "a name in the set"},
        TBadCase{"SetWithoutBrackets", Form + "BorderIcons = biMinimize\n", 2, "'['"},
        TBadCase{"NumberForAHandler", Form + "OnCreate = 3\n", 2, "needs a handler name"},
        TBadCase{"PropertySetTwice", Form + "Left = 1\nTop = 2\nLeft = 3\n", 4,
                 "set twice; first at line 2"},
        TBadCase{"PictureWithoutFile",
                 Form + "control A: TImage\nPicture.Data = \"cards.picture\"\n", 3,
                 "needs file \"path\""},
        TBadCase{"PictureOutsideTheFolder",
                 Form + "control A: TImage\nPicture.Data = file \"../cards.picture\"\n", 3,
                 "relative path below"},
        TBadCase{"PictureByAbsolutePath",
                 Form + "control A: TImage\nPicture.Data = file \"/etc/passwd\"\n", 3,
                 "relative path below"},
        TBadCase{"PictureWithAnEmptyPathPart",
                 Form + "control A: TImage\nPicture.Data = file \"assets//cards\"\n", 3,
                 "relative path below"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FormReaderTest, ReadsAControlOfEveryClassOfTheTableAsThatClass) {
    // Runs over the table itself, so a class added there is tested without a change here, provided
    // that it takes both Left and Visible.
    for (const TControlClass& control : ControlClasses) {
        // Names the class in a failure message, since the checks in the loop look the same for
        // each one.
        SCOPED_TRACE(std::string(control.Name));
        const TFormDefinition definition = Read(Form + "control A: " + std::string(control.Name) +
                                                "\n  Left = 3\n  Visible = False\n");
        // An assertion, because the checks below index the first control and would read past an
        // empty list.
        ASSERT_EQ(definition.Controls.size(), 1u);
        EXPECT_EQ(definition.Controls[0].Class, control.Id);
        EXPECT_EQ(definition.Controls[0].ClassName, control.Name);
        // Both lines must arrive as properties: a class that did not know one of them would make
        // the reader throw.
        EXPECT_EQ(definition.Controls[0].Properties.size(), 2u);
    }
}

// The message is compared as a whole, unlike in the table of bad cases, so the order of the
// classes, the commas and the final "and" all count. A class added to the table changes this list,
// and the expected text has to change with it.
TEST(FormReaderTest, AnUnknownClassIsRefusedNamingTheKnownClasses) {
    try {
        Read(Form + "control A: TLabel\n");
        FAIL() << "accepted";
    } catch (const Exception& error) {
        const std::string message = error.what();
        // The list as the program has always written it, now made from the table of classes.
        EXPECT_EQ(message, "test.form, line 2: unknown class \"TLabel\" of control \"A\"; known "
                           "classes are TImage, TShape and TButton");
    }
}

} // namespace
