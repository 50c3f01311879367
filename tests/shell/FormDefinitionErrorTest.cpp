// A form definition or card sheet that cannot be read: the exception box names what is wrong
// and where, start-up ends, and no window was ever shown.
#include "DefinitionOverride.h"
#include "ShellFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <functional>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

// Starts the program with a form definition or picture broken in one way and checks that the
// exception box names the fault, that Form1 stays null and that no window was shown. Each case
// names a line to find or replace, an edit of the picture's bytes or a change to the installed
// files. The test applies the first two to a TDefinitionOverride, installs it, applies the third
// and then calls StartUp, which reports what happened in a TStartup. A last test runs the same
// start-up on an intact definition. A QApplication must already exist, because StartUp puts its
// event filter on it first.
struct TBrokenCase {
    const char* Name;
    std::string Line;        // the line of the definition to change ...
    std::string Replacement; // ... and what it becomes; empty: the line stays
    // Edits the picture in memory, so it has to run before Install; AfterInstall is for what can
    // only be done to files on disk.
    std::function<void(QByteArray& picture)> BreakPicture;
    std::vector<std::string> Says; // what the message must name
    // False where no single line is at fault, as with a component that is missing or a definition
    // that is too large as a whole.
    bool NamesTheLine = true;
    // Run once the files are written: puts something else in their place.
    std::function<void(const TDefinitionOverride&)> AfterInstall = nullptr;
};

// Lets GoogleTest print a case by its name in its reports.
std::ostream& operator<<(std::ostream& out, const TBrokenCase& c) {
    return out << c.Name;
}

// Start-up as the program runs it: Initialize, Title, CreateForm, and the catch that shows the
// exception box.
struct TStartup {
    // Set only after CreateForm has returned, so an exception from any of the three start-up calls
    // leaves it false.
    bool Created = false;
    bool Caught = false;
    // Keeps its default value when no box appeared.
    TBoxSeen Box;
    bool WindowEverShown = false;
};

// Installed on the application object, where a filter sees the events of every object in the main
// thread, so it notices a window that is shown and gone again before start-up ends.
class ShowWatcher : public QObject {
public:
    bool Shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The exception box is a window too; it does not count.
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() &&
            qobject_cast<QDialog*>(widget) == nullptr) {
            Shown = true;
        }
        // False lets the event go on to its receiver; the watcher must not change what it
        // observes.
        return false;
    }
};

TStartup StartUp() {
    // Static, so that the arguments outlive the application object that is given them.
    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    TStartup result;
    ShowWatcher watcher;
    // Installed before the application and the form are created, so that no show event can be
    // missed.
    qApp->installEventFilter(&watcher);
    {
        // Declared before the application and so destroyed after it: the closer is there for any
        // box that opens while the application lives. Without it a modal box would wait for a
        // click that no one makes.
        TBoxCloser closer;
        // Built outside the try: only a failure in the three calls below counts as a failed
        // start-up.
        TApplication application(1, argv);
        try {
            application.Initialize();
            application.SetTitle("Velmora");
            application.CreateForm(Form1);
            result.Created = true;
        } catch (const Exception& error) {
            result.Caught = true;
            // Form1 is a global that outlives this start-up, so a pointer left behind by a failed
            // construction would reach the tests that follow.
            EXPECT_EQ(Form1, nullptr) << "Form1 must be null again after a failed construction";
            application.ShowException(error);
        }
        // Copied out while the closer still exists; its list ends with this block.
        if (!closer.Seen().empty()) {
            result.Box = closer.Seen().front();
        }
    }
    qApp->removeEventFilter(&watcher);
    // Read after the block has closed, so a window shown while the application was being taken
    // down would count as well.
    result.WindowEverShown = watcher.Shown;
    return result;
}

class BrokenDefinitionTest : public ::testing::TestWithParam<TBrokenCase> {};

TEST_P(BrokenDefinitionTest, StartUpShowsTheBoxNamingTheFaultAndNoWindow) {
    const TBrokenCase& broken = GetParam();
    TDefinitionOverride definition;
    // Looked up even when the line stays as it is: a broken picture is reported at the line that
    // names it, and this is the number the message must carry.
    int line = definition.LineOf(broken.Line);
    if (!broken.Replacement.empty()) {
        line = definition.ReplaceLine(broken.Line, broken.Replacement);
    }
    if (broken.BreakPicture) {
        broken.BreakPicture(definition.Picture());
    }
    // Comes after the edits to the text and the picture and before AfterInstall, which replaces a
    // file that must already be on disk.
    definition.Install();
    if (broken.AfterInstall) {
        broken.AfterInstall(definition);
        // GTEST_SKIP leaves only the function it stands in, so the skip must be looked for here,
        // or the test would go on with a picture that was never broken.
        if (IsSkipped()) {
            return;
        }
    }

    const TStartup startup = StartUp();
    EXPECT_FALSE(startup.Created);
    // An assertion, because without a caught exception there is no box whose contents the checks
    // below could examine.
    ASSERT_TRUE(startup.Caught);
    ASSERT_TRUE(startup.Box.Shown);
    EXPECT_EQ(startup.Box.Title, QStringLiteral("Velmora"));
    EXPECT_TRUE(startup.Box.Critical);
    EXPECT_EQ(startup.Box.Buttons, QStringList{QStringLiteral("OK")});
    const std::string text = startup.Box.Text.toStdString();
    for (const std::string& part : broken.Says) {
        EXPECT_NE(text.find(part), std::string::npos) << "\"" << part << "\" missing in: " << text;
    }
    if (broken.NamesTheLine) {
        EXPECT_NE(text.find("line " + std::to_string(line) + ":"), std::string::npos)
            << "line " << line << " missing in: " << text;
    }
    EXPECT_FALSE(startup.WindowEverShown);
    EXPECT_EQ(Form1, nullptr);
}

// The message must give both sizes: the record promises 57938 bytes and 57937 are left.
void Truncate(QByteArray& picture) {
    picture.chop(1);
}
// The intact file is 57950 bytes long, 12 before the bitmap and 57938 of bitmap, so the added byte
// sits at offset 57950, the one the message must name.
void AppendAByte(QByteArray& picture) {
    picture.append('\0');
}
// The class name starts at offset 1, so its seventh and last letter is at offset 7. The length
// stays right and only the name is unknown.
void MisnameTheClass(QByteArray& picture) {
    picture[7] = 'q'; // "TBitmap" becomes "TBitmaq"
}
// The bitmap starts at offset 12. Only its first byte changes, so the message quotes "XM".
void BreakTheSignature(QByteArray& picture) {
    picture[12] = 'X'; // the BMP file's "BM"
}
// One byte more than the 33554432 allowed, the smallest size that must be refused.
void GrowPastItsCap(QByteArray& picture) {
    picture.resize(32 * 1024 * 1024 + 1);
}

QString PicturePath(const TDefinitionOverride& definition) {
    return definition.PathOf(QStringLiteral("assets/cards.picture"));
}
// No writer ever opens it: a reader that opened it blocking would wait for ever.
void PictureIsAFifo(const TDefinitionOverride& definition) {
#if defined(_WIN32)
    (void)definition;
    GTEST_SKIP() << "Windows has no FIFOs";
#else
    // The installed picture has to go first: mkfifo fails when the name is already taken.
    ASSERT_TRUE(QFile::remove(PicturePath(definition)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(PicturePath(definition)).constData(), 0600), 0);
#endif
}
// An endless file: a reader that trusted its size would read until memory ran out.
void PictureLinksToAnEndlessFile(const TDefinitionOverride& definition) {
#if defined(_WIN32)
    (void)definition;
    GTEST_SKIP() << "Windows has no endless file, and links only as shortcuts, files of their own";
#endif
    // On Windows the skip above has already returned. Elsewhere the old file must go, since a link
    // cannot be made over an existing name.
    ASSERT_TRUE(QFile::remove(PicturePath(definition)));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), PicturePath(definition)));
}
// A folder in the picture's place has the right name but is no regular file, which the message
// must say.
void PictureIsAFolder(const TDefinitionOverride& definition) {
    ASSERT_TRUE(QFile::remove(PicturePath(definition)));
    ASSERT_TRUE(QDir().mkpath(PicturePath(definition)));
}

// The text to find leaves out a property's indent, while its replacement brings the two spaces
// along. With an empty replacement the first text serves only to find the line number.
// DefinitionPastItsCap puts '#' and 1048576 letters in place of a comment, so that line alone
// exceeds the limit by one byte, and being a comment it can be refused for nothing but its size.
INSTANTIATE_TEST_SUITE_P(
    Startup, BrokenDefinitionTest,
    ::testing::Values(
        TBrokenCase{"UnknownClass",
                    "control Shape1: TShape",
                    "control Shape1: TEllipse",
                    {},
                    {"unknown class", "TEllipse", "Shape1"}},
        TBrokenCase{"UnknownProperty",
                    "Brush.Color = clOlive",
                    "  Brush.Colour = clOlive",
                    {},
                    {"unknown property", "Brush.Colour", "Shape1"}},
        TBrokenCase{"UnknownValue", "Color = clOlive", "  Color = clOlve", {}, {"clOlve", "Color"}},
        TBrokenCase{"UnknownBooleanValue",
                    "Default = True",
                    "  Default = Yes",
                    {},
                    {"Default", "True or False", "Yes"}},
        TBrokenCase{"UnknownHandler",
                    "OnClick = ButtonShowClick",
                    "  OnClick = ButtonShineClick",
                    {},
                    {"unknown handler", "ButtonShineClick", "ButtonShow.OnClick"}},
        TBrokenCase{"HandlerOfTheWrongKind",
                    "OnClick = ButtonTurnClick",
                    "  OnClick = Image3MouseUp",
                    {},
                    {"Image3MouseUp", "ButtonTurn.OnClick", "does not take"}},
        TBrokenCase{"PositiveFontHeight",
                    "Font.Height = -11",
                    "  Font.Height = 11",
                    {},
                    {"Form1.Font.Height", "a positive height (11) is not supported"}},
        TBrokenCase{"OldCreateOrderTrue",
                    "OldCreateOrder = False",
                    "  OldCreateOrder = True",
                    {},
                    {"Form1.OldCreateOrder", "True is not supported"}},
        TBrokenCase{"PixelsPerInchOtherThan96",
                    "PixelsPerInch = 96",
                    "  PixelsPerInch = 120",
                    {},
                    {"Form1.PixelsPerInch", "120 is not supported", "96 pixels per inch"}},
        TBrokenCase{"NegativeTextHeight",
                    "TextHeight = 13",
                    "  TextHeight = -13",
                    {},
                    {"Form1.TextHeight", "a negative text height is meaningless"}},
        TBrokenCase{"MalformedLine", "Left = 185", "  Left 185", {}, {"expected '='", "185"}},
        TBrokenCase{"FormOfAnotherClass",
                    "form Form1: TForm1",
                    "form Form1: TForm2",
                    {},
                    {"TForm2", "TForm1"}},
        TBrokenCase{"MissingComponent",
                    "control ButtonAgain: TButton",
                    "control ButtonAgian: TButton",
                    {},
                    {"no component", "ButtonAgain"},
                    false},
        TBrokenCase{"MissingPictureFile",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "  Picture.Data = file \"assets/gone.picture\"",
                    {},
                    {"ImageOrig.Picture.Data", "gone.picture", "cannot be read"}},
        TBrokenCase{"TruncatedPictureRecord",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "",
                    Truncate,
                    {"ImageOrig.Picture.Data", "truncated", "57938", "57937"}},
        TBrokenCase{"BytesLeftOverAfterThePicture",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "",
                    AppendAByte,
                    {"ImageOrig.Picture.Data", "1 bytes are left over", "offset 57950"}},
        TBrokenCase{"PictureOfAnUnknownClass",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "",
                    MisnameTheClass,
                    {"class name at offset 1", "TBitmaq"}},
        TBrokenCase{"PictureThatIsNoBitmap",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "",
                    BreakTheSignature,
                    {"signature at offset 12", "\"XM\""}},
        TBrokenCase{"DefinitionPastItsCap",
                    "# The main window of Velmora and its nine controls.",
                    "#" + std::string(1024 * 1024, 'x'),
                    {},
                    {"Form definition of TForm1", "larger than the 1048576 bytes allowed"},
                    false},
        TBrokenCase{"PicturePastItsCap",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "",
                    GrowPastItsCap,
                    {"ImageOrig.Picture.Data", "larger than the 33554432 bytes allowed"}},
        TBrokenCase{"PictureIsAFifo",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "",
                    {},
                    {"ImageOrig.Picture.Data", "cards.picture", "not a regular file"},
                    true,
                    PictureIsAFifo},
        TBrokenCase{"PictureIsASymbolicLink",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "",
                    {},
                    {"ImageOrig.Picture.Data", "cards.picture", "it is a symbolic link"},
                    true,
                    PictureLinksToAnEndlessFile},
        TBrokenCase{"PictureIsAFolder",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "",
                    {},
                    {"ImageOrig.Picture.Data", "cards.picture", "not a regular file"},
                    true,
                    PictureIsAFolder},
        TBrokenCase{"PictureOutsideTheFolder",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "  Picture.Data = file \"assets/../../cards.picture\"",
                    {},
                    {"Picture.Data of ImageOrig", "must be a relative path below"}},
        TBrokenCase{"PictureByAnAbsolutePath",
                    "Picture.Data = file \"assets/cards.picture\"",
                    "  Picture.Data = file \"/dev/zero\"",
                    {},
                    {"Picture.Data of ImageOrig", "must be a relative path below"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The same start-up with the definition intact creates the window: the cases above fail for
// what they break and nothing else.
TEST(IntactDefinitionTest, StartUpCreatesTheWindowWithoutABox) {
    // Installed without a change, so it takes the same path through the override as the broken
    // cases do.
    TDefinitionOverride definition;
    definition.Install();
    const TStartup startup = StartUp();
    EXPECT_TRUE(startup.Created);
    EXPECT_FALSE(startup.Box.Shown) << startup.Box.Text.toStdString();
    // Also proves that the watcher does notice the main window; without this, its false in the
    // broken cases would mean little.
    EXPECT_TRUE(startup.WindowEverShown);
}

} // namespace
