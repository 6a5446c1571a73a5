// Turn actions: their words, and playing them through the game's handlers exactly when a
// person's input could.

#include "core/game.h"
#include "core/turn_action.h"
#include "support/positions.h"
#include "support/recording_toolkit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelmo {
namespace {

using testing::FormatPosition;
using testing::ParsePosition;
using testing::RecordingToolkit;

// Checks the text form of an action in both directions, then plays actions on a game whose window
// is a RecordingToolkit. ParseAction gives an optional Action, CanPlayAction says whether it would
// be accepted, and PlayAction carries it out or refuses it. ActionGame sets the game up as at the
// start of a turn; each table case plays its earlier actions, then compares both answers with the
// expected one. The toolkit's list of calls shows whether a handler ran, which is how a refusal is
// proved to have had no effect.
TEST(ActionWords, FormatAndParseRoundTrip) {
    const std::vector<std::pair<Action, std::string>> cases = {
        {{ActionKind::Huff, {3, 4}}, "huff 3 4"}, {{ActionKind::From, {2, 5}}, "from 2 5"},
        {{ActionKind::To, {4, 3}}, "to 4 3"},     {{ActionKind::To, {0, 7}}, "to 0 7"},
        {{ActionKind::From, {7, 0}}, "from 7 0"}, {{ActionKind::Finish, {}}, "finish"},
    };
    for (const auto& [action, text] : cases) {
        EXPECT_EQ(FormatAction(action), text);
        EXPECT_EQ(ParseAction(text), action) << text;
    }
}

TEST(ActionWords, MalformedLinesParseToNothing) {
    // The parser takes exactly one spelling of each action: lower case, single blanks, plain
    // digits 0 to 7 and nothing before or after. "to 04 3" is refused although its numbers would
    // fit the board, and "to 8 3" because column 8 does not exist.
    for (const char* line :
         {"",         "finish ", " finish", "finish\r", "Finish",   "finish 1 2",
          "to 4",     "to 4 3 ", "to  4 3", "to 4  3",  "to 4 3\n", "to 8 3",
          "to 4 8",   "to -1 3", "to 4 -0", "to 04 3",  "to a b",   "to 4,3",
          "move 4 3", "from",    "huff 3",  "huff3 4",  "tto 4 3",  "HUFF 3 4"}) {
        EXPECT_FALSE(ParseAction(line).has_value()) << '"' << line << '"';
    }
}

// A game set up at the start of a turn: the side to move's capture chains counted as the
// referee counts them when a turn begins.
struct Setup {
    // Pieces separated by semicolons, each as colour, M for man or K for king, x and y. They are
    // numbered per colour in this order, so in "W M 2 5; W M 6 7" the man on (6, 7) is White's
    // piece 2.
    const char* position;
    int turn = White;
    // When on, a man that reaches its far row is not crowned by that click but at the end of the
    // glide or by the next click, so a chain can go on while the crown is still due.
    bool animations = false;
};

class ActionGame {
  public:
    explicit ActionGame(const Setup& setup)
        : settings{.UseTextures = false,
                   .Animations = setup.animations,
                   .MarkCapturable = true,
                   .NoMoveIsDraw = true},
          game(ui, settings) {
        // The pieces must be in place before the chains are counted, because LongestCapture reads
        // them.
        game.Pieces = ParsePosition(setup.position);
        game.Referee.Turn = setup.turn;
        for (int i = 1; i <= 8; ++i) {
            // Whether a huff is offered later depends on these counts. With White's man on (2, 5)
            // facing Black's on (3, 4) the count is 1, so finishing without that capture opens the
            // offer; left unset, the missed capture would go unnoticed.
            game.Referee.MaxCaptures[setup.turn][i] = game.Pieces.LongestCapture(setup.turn, i);
        }
        // Runs last, so that the referee judges the finished setup and not a half-built one.
        game.Referee.Update(game.Pieces, settings, ui);
    }

    // Members are built in the order they are declared, and the game's constructor is given the
    // toolkit and the settings, so both must stay above it.
    RecordingToolkit ui;
    PlayOptions settings;
    TGame game;
};

// White's man on (2, 5) may take Black's on (3, 4); Black's may take it back the other way.
constexpr const char* kFaceToFace = "W M 2 5; W M 6 7; B M 3 4; B M 1 0";
// White takes Black's last piece.
constexpr const char* kLastPiece = "W M 2 5; B M 3 4";
// White's man jumps onto row 0 and, crowned, may go on over (4, 3).
constexpr const char* kCrownedMidChain = "W M 3 2; B M 2 1; B M 4 3; B M 7 0";

struct ActionCase {
    const char* name;
    Setup setup;
    std::vector<std::string> before; // played first; each must be accepted
    std::string action;
    bool accepted;
    // Left empty, the case checks only that the action is accepted; a refused action is always
    // compared with the position before it.
    std::string after = ""; // the pieces afterwards, when the case checks them
};

// In the huff cases White moves (6, 7) to (7, 6) although (2, 5) could jump (3, 4) and land on (4,
// 3). Black may then huff (2, 5), but not (7, 6), which had no capture to miss. In the crowning
// case the man jumps from (3, 2) over (2, 1) to (1, 0), then over (4, 3) to (5, 4), a backward
// move that only a king may make.
const ActionCase kCases[] = {
    {"select_own_piece", {kFaceToFace}, {}, "from 2 5", true},
    {"select_opponents_piece", {kFaceToFace}, {}, "from 3 4", false},
    {"select_empty_cell", {kFaceToFace}, {}, "from 4 3", false},
    {"change_selection", {kFaceToFace}, {"from 2 5"}, "from 6 7", true},
    {"move_without_selection", {kFaceToFace}, {}, "to 1 4", false},
    {"plain_step",
     {kFaceToFace},
     {"from 2 5"},
     "to 1 4",
     true,
     "W M 1 4; W M 6 7; B M 3 4; B M 1 0"},
    {"capture", {kFaceToFace}, {"from 2 5"}, "to 4 3", true, "W M 4 3; W M 6 7; B M 1 0"},
    {"light_square", {kFaceToFace}, {"from 2 5"}, "to 2 4", false},
    {"two_rows_over_nothing", {kFaceToFace}, {"from 6 7"}, "to 4 5", false},
    {"backwards", {kFaceToFace}, {"from 2 5", "to 1 4"}, "to 2 5", false},
    {"onto_a_piece", {kFaceToFace}, {"from 2 5"}, "to 3 4", false},
    {"off_the_board", {kFaceToFace}, {"from 6 7"}, "to 8 6", false},
    {"second_plain_step", {kFaceToFace}, {"from 2 5", "to 1 4"}, "to 0 3", false},
    {"reselect_after_moving", {kFaceToFace}, {"from 2 5", "to 1 4"}, "from 6 7", false},
    {"finish_before_moving", {kFaceToFace}, {"from 2 5"}, "finish", false},
    {"finish_after_moving", {kFaceToFace}, {"from 2 5", "to 1 4"}, "finish", true},
    {"huff_not_offered", {kFaceToFace}, {}, "huff 3 4", false},
    // White steps away instead of taking: Black is offered the huff.
    {"huff_offered",
     {kFaceToFace},
     {"from 6 7", "to 7 6", "finish"},
     "huff 2 5",
     true,
     "W M 7 6; B M 3 4; B M 1 0"},
    {"huff_piece_that_could_not_capture",
     {kFaceToFace},
     {"from 6 7", "to 7 6", "finish"},
     "huff 7 6",
     false},
    {"huff_own_piece", {kFaceToFace}, {"from 6 7", "to 7 6", "finish"}, "huff 3 4", false},
    {"huff_empty_cell", {kFaceToFace}, {"from 6 7", "to 7 6", "finish"}, "huff 4 3", false},
    {"huff_after_moving",
     {kFaceToFace},
     {"from 6 7", "to 7 6", "finish", "from 1 0", "to 0 1"},
     "huff 2 5",
     false},
    {"huff_twice", {kFaceToFace}, {"from 6 7", "to 7 6", "finish", "huff 2 5"}, "huff 2 5", false},
    {"move_after_huff",
     {kFaceToFace},
     {"from 6 7", "to 7 6", "finish", "huff 2 5"},
     "from 3 4",
     true},
    {"crowned_mid_chain_goes_on_as_king",
     {kCrownedMidChain, White, true},
     {"from 3 2", "to 1 0"},
     "to 5 4",
     true,
     "W K 5 4; B M 7 0"},
    {"game_over_refuses_finish", {kLastPiece}, {"from 2 5", "to 4 3"}, "finish", false},
    {"game_over_refuses_select", {kLastPiece}, {"from 2 5", "to 4 3"}, "from 4 3", false},
};

class PlayActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(PlayActionTest, AcceptsExactlyWhatAPersonCould) {
    const ActionCase& c = GetParam();
    ActionGame g(c.setup);
    for (const std::string& line : c.before) {
        // The texts must be well formed, since the parsed value is used without a check. A refused
        // step stops the case, because what follows would be judged on the wrong position.
        ASSERT_TRUE(PlayAction(g.game, *ParseAction(line))) << line;
    }
    const Action action = *ParseAction(c.action);
    // The state is recorded before CanPlayAction is asked, so a refused case also fails if merely
    // asking changes or repaints something.
    const std::string piecesBefore = FormatPosition(g.game.Pieces);
    const bool selectedBefore = g.game.Pieces.Selected;
    const Cell selectionBefore{g.game.Pieces.SelX, g.game.Pieces.SelY};
    const int huffModeBefore = g.game.Pieces.HuffMode;
    const size_t callsBefore = g.ui.calls.size();

    // Asked before playing, as the answer belongs to this position and playing may change it.
    EXPECT_EQ(CanPlayAction(g.game, action), c.accepted);
    ASSERT_EQ(PlayAction(g.game, action), c.accepted);
    if (c.accepted) {
        EXPECT_GT(g.ui.calls.size(), callsBefore);
        if (!c.after.empty()) {
            EXPECT_EQ(FormatPosition(g.game.Pieces), c.after);
        }
    } else {
        // Refused: no handler ran, so nothing was repainted, and nothing changed.
        EXPECT_EQ(g.ui.calls.size(), callsBefore);
        EXPECT_EQ(FormatPosition(g.game.Pieces), piecesBefore);
        EXPECT_EQ(g.game.Pieces.Selected, selectedBefore);
        EXPECT_EQ((Cell{g.game.Pieces.SelX, g.game.Pieces.SelY}), selectionBefore);
        EXPECT_EQ(g.game.Pieces.HuffMode, huffModeBefore);
    }
    // Taking the last piece ends the game with a message box, so only those cases may show one.
    // The comparison is of pointers, not text: such a case has to use the constant itself.
    EXPECT_TRUE(g.ui.messages.empty() || c.setup.position == kLastPiece);
}

INSTANTIATE_TEST_SUITE_P(Actions, PlayActionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayAction, HuffWhenThePersonHasAlreadyPressedTheButton) {
    ActionGame g({kFaceToFace});
    for (const char* line : {"from 6 7", "to 7 6", "finish"}) {
        ASSERT_TRUE(PlayAction(g.game, *ParseAction(line)));
    }
    g.game.SpeedButton3Click();
    // The mode holds the colour whose piece may be taken, not the side that pressed the button: it
    // is Black's turn here.
    ASSERT_EQ(g.game.Pieces.HuffMode, White);
    // The button works as a toggle, so PlayAction has to notice that the mode is already on;
    // pressing again would switch it off and the click would take nothing.
    ASSERT_TRUE(PlayAction(g.game, *ParseAction("huff 2 5")));
    EXPECT_EQ(g.game.Pieces.HuffMode, 0); // the click took the piece; no second press
    EXPECT_FALSE(g.game.Pieces.Alive[White][1]);
    // With the huff mode on, a person's click on an own piece selects nothing.
    g.game.SpeedButton3Click();
    // The same selection is accepted after a huff when the mode is off, so the refusal here comes
    // from the mode alone.
    EXPECT_FALSE(PlayAction(g.game, *ParseAction("from 3 4")));
}

} // namespace
} // namespace pelmo
