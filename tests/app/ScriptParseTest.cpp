/*
 * Checks the script parser on its own, without starting the app. Wrong scripts come from two
 * tables that run through one parameterised test, which compares the whole error message. Further
 * tests cover text that must be accepted, the scripts in the scripts folder and a file that cannot
 * be read. Parse and Load both answer with true or false and put the reason into the error string
 * passed to them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Script.h"

namespace fs = std::filesystem;

namespace {

// One wrong script and the exact message it must give.
struct BadScript {
    const char* text;
    const char* error;

    // GoogleTest finds this by the argument's type and uses it to show a failing case as its
    // script text.
    friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.text; }
};

class ScriptParseErrorTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptParseErrorTest, NamesTheLineAndWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(Script::Parse(GetParam().text, error));
    // The full text is compared, so a change to the parser's wording has to be made in the tables
    // too.
    EXPECT_EQ(error, GetParam().error);
}

// Unknown commands and wrong argument counts. Names are case-sensitive, so Wait is not wait. For
// button the command name counts as an argument, so CC_EnterStage 1 2 3 makes four.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptParseErrorTest,
    ::testing::Values(
        BadScript{"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
        BadScript{"Wait 1\n", "line 1: unknown command 'Wait'"},
        // Blank and comment lines count as lines.
        BadScript{"# start\n\n   \nwait 1  # a second\ntap 10\n",
                  "line 5: tap takes 2 arguments (tap X Y), not 1"},
        BadScript{"wait\n", "line 1: wait takes 1 argument (wait S), not 0"},
        BadScript{"drag 1 2 3 4 5 6\n", "line 1: drag takes 5 arguments (drag X1 Y1 X2 Y2 S), not 6"},
        BadScript{"quit now\n", "line 1: quit takes no arguments, not 1"},
        BadScript{"button\n", "line 1: button takes 1 to 3 arguments (button CMD [A [B]]), not 0"},
        BadScript{"button CC_EnterStage 1 2 3\n",
                  "line 1: button takes 1 to 3 arguments (button CMD [A [B]]), not 4"}));

// Right counts with wrong values. Positions are counted after the command word: in 'button
// CC_EnterStage abc', abc is the 2nd argument. 99999999999 is made of digits only, but is beyond a
// 32-bit int, whose largest value is 2147483647. Button commands and screen names are checked here
// as well, so a misspelt one fails before anything runs.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ScriptParseErrorTest,
    ::testing::Values(
        BadScript{"wait 1\nbutton CC_EnterStage abc\n",
                  "line 2: 'abc', the 2nd argument of button, should be a whole number"},
        BadScript{"button CC_EnterStage 0 1.5\n",
                  "line 1: '1.5', the 3rd argument of button, should be a whole number"},
        BadScript{"button CC_EnterStage 99999999999\n",
                  "line 1: '99999999999', the 2nd argument of button, should be a whole number"},
        BadScript{"button CC_EnterStagee 1\n",
                  "line 1: 'CC_EnterStagee', the 1st argument of button, should be a button command such as "
                  "CC_EnterStage"},
        BadScript{"pinch 1 2 3 4 five 1\n", "line 1: 'five', the 5th argument of pinch, should be a number"},
        BadScript{"wheel 1 2 +3\n", "line 1: '+3', the 3rd argument of wheel, should be a number"},
        // A wait that never ends, or never begins, is no number of seconds.
        BadScript{"wait Infinity\n", "line 1: 'Infinity', the 1st argument of wait, should be a number"},
        BadScript{"wait NaN\n", "line 1: 'NaN', the 1st argument of wait, should be a number"},
        BadScript{"canvas-tap 10 ten\n", "line 1: 'ten', the 2nd argument of canvas-tap, should be a number"},
        BadScript{"ad skip\n", "line 1: 'skip', the 1st argument of ad, should be 'watch' or 'close'"},
        BadScript{
            "expect-screen lobby\n",
            "line 1: 'lobby', the 1st argument of expect-screen, should be a screen name such as Lobby"},
        // The first wrong line is the one reported.
        BadScript{"tap x 1\njump\n", "line 1: 'x', the 1st argument of tap, should be a number"}));

TEST(ScriptParseTest, AcceptsEveryCommandWithItsArguments) {
    // The edges of what is allowed: negative numbers (even for wait), a leading point, exponents,
    // and an empty script. A # ends the argument it touches, so '2#glued' is 2, and a carriage
    // return before the line break is ignored.
    const char* const valid[] = {
        "wait 0.5\nwait -1\nwait 1E-05\n",
        "tap 10 20\npress 1 2\nmove 3.5 4\nrelease -5 6\n",
        "drag 0 0 10 10 .5\npinch 100 100 200 200 -50 1e-1\nwheel 1 2 -3\n",
        "button CC_EnterLobby\nbutton CC_EnterStage 61\nbutton CC_EnterStage 0 -1\n",
        "canvas-tap 360 300\nad watch\nad close\n",
        "expect-screen Lobby\nexpect-screen CrayonColoringStage\n",
        "state out/s.json\nscreenshot out/a.png\nquit\n",
        "",
        "# only a comment\n\n",
        "tap 1 2#glued to a comment\n",
        "tap 1 2\r\nquit\r\n",
    };
    for (const char* text : valid) {
        std::string error;
        EXPECT_TRUE(Script::Parse(text, error)) << text << ": " << error;
    }
}

TEST(ScriptParseTest, EveryBundledScriptParses) {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(fs::path(CZ_RESOURCES_DIR) / "../scripts"))
        if (entry.path().extension() == ".cz") scripts.push_back(entry.path());
    // An empty folder would otherwise pass, as the loop below would check nothing.
    ASSERT_FALSE(scripts.empty());
    for (const fs::path& file : scripts) {
        std::string error;
        // The list has full paths, and Load both reads and parses, so either kind of failure shows
        // up here.
        EXPECT_TRUE(Script::Load(file, error)) << error;
    }
}

TEST(ScriptParseTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/run.cz", error));
    // There is no line to name when the file cannot be read, so the message gives the path
    // instead.
    EXPECT_EQ(error, "cannot read /nonexistent/run.cz");
}

}  // namespace
