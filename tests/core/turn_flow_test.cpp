// Scripted games through the turn flow: each script is a short table of clicks, keys and
// buttons, each followed by what the window and the board must show afterwards.

#include "core/game.h"
#include "support/positions.h"
#include "support/recording_toolkit.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pelmo {
namespace {

using testing::MakePosition;
using testing::PieceAt;
using testing::RecordingToolkit;

constexpr bool M = false, K = true;

// One step: an action, then expectations, both as short words.
//   actions:      "click X Y", "key N", "finish", "huff", "draw", "tick", "-" (nothing)
//   expectations (in a message, _ stands for a blank and | for CR LF):
//                 "finish=on|off", "huff=on|off", "draw=on|off", "turn=B|W", "sel=X,Y", "nosel",
//                 "W1@X,Y" / "B3@X,Y" (piece on a cell), "W1=gone", "W1=king", "W1=man",
//                 "msg=<text with _ for blanks>", "nomsg", "over", "huffmode=N", "timer=on|off"
struct Step {
    std::string action;
    std::string expect;
};

struct Script {
    const char* name;
    std::vector<PieceAt> position; // empty: the starting position
    int turn = White;
    PlayOptions settings{
        .UseTextures = true, .Animations = false, .MarkCapturable = true, .NoMoveIsDraw = true};
    std::vector<Step> steps;
};

class ScriptRunner {
  public:
    explicit ScriptRunner(const Script& script) : settings(script.settings), game(ui, settings) {
        if (!script.position.empty()) {
            game.Pieces = testing::MakePosition(script.position);
        }
        game.Referee.Turn = script.turn;
        game.Referee.Update(game.Pieces, settings, ui);
    }

    void Run(const Script& script) {
        int n = 0;
        for (const Step& step : script.steps) {
            SCOPED_TRACE(::testing::Message() << "step " << ++n << ": " << step.action);
            const size_t before = ui.messages.size();
            Act(step.action);
            Check(step.expect, before);
        }
    }

    RecordingToolkit ui;
    PlayOptions settings;
    TGame game;

  private:
    // Every word of a script is checked: a typo fails the script with a message that starts
    // with "script:", instead of reading as "off" or "man" and passing.
    void Act(const std::string& action) {
        std::istringstream in(action);
        std::string verb;
        in >> verb;
        std::vector<int> numbers;
        for (int number = 0; in >> number;) {
            numbers.push_back(number);
        }
        const bool wordsOnly = in.eof(); // a word where a number belongs stops the reading early
        const auto is = [&](const char* word, size_t count) {
            return wordsOnly && verb == word && numbers.size() == count;
        };
        if (is("click", 2)) {
            game.BoardClick(numbers[0], numbers[1]);
        } else if (is("key", 1)) {
            game.FormKeyPress(static_cast<char>(numbers[0]));
        } else if (is("finish", 0)) {
            // A disabled button ignores clicks.
            if (ui.ButtonEnabled(Button::FinishMove)) {
                game.SpeedButton2Click();
            }
        } else if (is("huff", 0)) {
            if (ui.ButtonEnabled(Button::Huff)) {
                game.SpeedButton3Click();
            }
        } else if (is("draw", 0)) {
            if (ui.ButtonEnabled(Button::Draw)) {
                game.SpeedButton1Click();
            }
        } else if (is("tick", 0)) {
            game.Timer1Timer();
        } else if (!is("-", 0)) {
            ADD_FAILURE() << "script: unknown action \"" << action << '"';
        }
    }

    static std::optional<bool> OnOff(const std::string& value) {
        if (value == "on" || value == "off") {
            return value == "on";
        }
        ADD_FAILURE() << "script: \"on\" or \"off\" expected, not \"" << value << '"';
        return std::nullopt;
    }

    static int ColorOf(const std::string& letter) {
        if (letter == "B" || letter == "W") {
            return letter == "B" ? Black : White;
        }
        ADD_FAILURE() << "script: colour \"B\" or \"W\" expected, not \"" << letter << '"';
        return 0;
    }

    // A whole number in low..high, every character of the text a digit; 0 (after a failure)
    // when the text is anything else.
    static int Number(const std::string& text, int low, int high) {
        const bool digits = !text.empty() && text.size() <= 2 &&
                            text.find_first_not_of("0123456789") == std::string::npos;
        if (digits && std::stoi(text) >= low && std::stoi(text) <= high) {
            return std::stoi(text);
        }
        ADD_FAILURE() << "script: a number " << low << ".." << high << " expected, not \"" << text
                      << '"';
        return 0;
    }

    static std::string CellText(Cell cell) {
        return std::to_string(cell.X) + "," + std::to_string(cell.Y);
    }

    // "W1@X,Y", "B3=gone", "W1=king", "W1=man".
    void CheckPiece(const std::string& word, const std::string& key) {
        const int color = ColorOf(key.substr(0, 1));
        const int index = Number(key.substr(1), 1, 8);
        const auto at = word.find('@');
        const auto eq = word.find('=');
        const std::string value = word.substr(std::min(at, eq) + 1);
        if (color == 0 || index == 0) {
            return;
        }
        if (at != std::string::npos) {
            EXPECT_TRUE(game.Pieces.Alive[color][index]);
            EXPECT_EQ(CellText(game.Pieces.Pos[color][index]), value);
        } else if (eq != std::string::npos && value == "gone") {
            EXPECT_FALSE(game.Pieces.Alive[color][index]);
        } else if (eq != std::string::npos && (value == "king" || value == "man")) {
            EXPECT_EQ(game.Pieces.King[color][index], value == "king");
        } else {
            ADD_FAILURE() << "script: \"@X,Y\", \"=gone\", \"=king\" or \"=man\" expected";
        }
    }

    void Check(const std::string& expect, size_t messagesBefore) {
        std::istringstream in(expect);
        std::string word;
        bool messageExpected = false;
        while (in >> word) {
            SCOPED_TRACE(word);
            const auto eq = word.find('=');
            const auto at = word.find('@');
            const std::string key = word.substr(0, std::min(eq, at));
            const std::string value = eq != std::string::npos ? word.substr(eq + 1) : "";
            const bool bare = eq == std::string::npos && at == std::string::npos;
            if (key == "finish" || key == "huff" || key == "draw" || key == "timer") {
                const bool shown = key == "finish" ? ui.buttons[Button::FinishMove]
                                   : key == "huff" ? ui.buttons[Button::Huff]
                                   : key == "draw" ? ui.buttons[Button::Draw]
                                                   : ui.timerEnabled;
                if (const auto on = OnOff(value)) {
                    EXPECT_EQ(shown, *on);
                }
            } else if (key == "turn") {
                if (ColorOf(value) == 0) {
                    continue;
                }
                EXPECT_EQ(game.Referee.Turn, ColorOf(value));
                EXPECT_EQ(ui.labels[Label::BlackToMove], value == "B");
                EXPECT_EQ(ui.labels[Label::WhiteToMove], value == "W");
            } else if (key == "sel") {
                EXPECT_TRUE(game.Pieces.Selected);
                EXPECT_EQ(CellText({game.Pieces.SelX, game.Pieces.SelY}), value);
            } else if (key == "nosel" && bare) {
                EXPECT_FALSE(game.Pieces.Selected);
            } else if (key == "over" && bare) {
                EXPECT_TRUE(game.Referee.GameOver);
            } else if (key == "huffmode") {
                EXPECT_EQ(game.Pieces.HuffMode, Number(value, 0, 2));
            } else if (key == "msg") {
                messageExpected = true;
                std::string text = value;
                for (size_t i = 0; i < text.size(); ++i) {
                    if (text[i] == '_') {
                        text[i] = ' ';
                    }
                    if (text[i] == '|') {
                        text.replace(i, 1, "\r\n");
                    }
                }
                ASSERT_GT(ui.messages.size(), messagesBefore);
                EXPECT_EQ(ui.messages[messagesBefore], text);
                EXPECT_EQ(ui.messages.size(), messagesBefore + 1);
            } else if (key == "nomsg" && bare) {
                messageExpected = true;
                EXPECT_EQ(ui.messages.size(), messagesBefore);
            } else if (key.size() >= 2 && (key[0] == 'W' || key[0] == 'B')) {
                CheckPiece(word, key);
            } else {
                ADD_FAILURE() << "script: unknown expectation";
            }
        }
        if (!messageExpected) {
            EXPECT_EQ(ui.messages.size(), messagesBefore) << "an unexpected message box";
        }
        EXPECT_TRUE(game.Pieces.IsSound());
    }
};

class TurnFlowTest : public ::testing::TestWithParam<Script> {};

TEST_P(TurnFlowTest, Plays) {
    ScriptRunner runner(GetParam());
    runner.Run(GetParam());
}

PlayOptions Options(bool animations, bool markCapturable, bool noMoveIsDraw) {
    return {.UseTextures = true,
            .Animations = animations,
            .MarkCapturable = markCapturable,
            .NoMoveIsDraw = noMoveIsDraw};
}

// Black steps next to White's man on (4, 3), which could then take it and doesn't.
const std::vector<PieceAt> missedCapture = {
    {White, M, 4, 3}, {White, M, 6, 7}, {Black, M, 1, 0}, {Black, M, 4, 1}};
// Once Black has moved, White's man on (2, 5) has a chain of two captures on offer.
const std::vector<PieceAt> chainOfTwo = {
    {White, M, 2, 5}, {White, M, 6, 7}, {Black, M, 3, 4}, {Black, M, 5, 2}, {Black, M, 0, 1}};

const Script scripts[] = {
    {"selection_rules",
     {},
     White,
     Options(false, true, true),
     {
         {"click 1 0", "nosel"}, // Black may not start
         {"click 0 0", "nosel"}, // a light, empty square
         {"click 1 6", "sel=1,6 finish=off"},
         {"click 2 1", "sel=1,6"},        // an opponent's piece
         {"click 3 6", "sel=3,6"},        // another own piece
         {"click 5 4", "sel=3,6 W4@3,6"}, // two rows away, nothing between
         {"click 3 5", "sel=3,6 W4@3,6"}, // a light square
         {"click 9 5", "sel=3,6 W4@3,6"}, // off the board
         {"key 13", "turn=W finish=off"}, // nothing moved yet
         {"click 2 5", "sel=2,5 W4@2,5 finish=on huff=off turn=W"},
         {"click 1 4", "W4@2,5"},        // a second plain step is refused
         {"click 1 6", "sel=2,5"},       // no new selection during the turn
         {"key 65", "turn=W finish=on"}, // other keys do nothing
         {"key 32", "turn=B nosel finish=off"},
         {"click 2 1", "sel=2,1"},
         {"click 3 2", "B3@3,2 finish=on"},
         {"finish", "turn=W nosel"},
     }},
    {"capture_chain_by_one_piece",
     {{White, M, 2, 5}, {White, M, 6, 5}, {Black, M, 3, 4}, {Black, M, 5, 2}, {Black, M, 1, 0}},
     White,
     Options(false, true, true),
     {
         {"click 2 5", "sel=2,5"},
         {"click 4 3", "W1@4,3 B1=gone finish=on"},
         {"click 6 5", "sel=4,3"},       // the other man may not join in
         {"click 5 4", "W2@6,5 W1@4,3"}, // so this is the chained man's step: refused
         {"click 6 1", "W1@6,1 B2=gone"},
         {"key 13", "turn=B huff=off"}, // best chain was not known: no offer
     }},
    {"man_crowned_mid_chain_continues_as_king",
     {{White, M, 3, 2}, {Black, M, 2, 1}, {Black, M, 4, 3}, {Black, M, 7, 0}},
     White,
     Options(false, true, true),
     {
         {"click 3 2", "sel=3,2"},
         {"click 1 0", "W1@1,0 W1=king B1=gone"},
         {"click 5 4", "W1@5,4 B2=gone"}, // backwards, as a king
         {"finish", "turn=B"},
     }},
    {"crowned_by_the_sweep_of_the_next_click_with_animations",
     {{White, M, 3, 2}, {Black, M, 2, 1}, {Black, M, 4, 3}, {Black, M, 7, 0}},
     White,
     Options(true, true, true),
     {
         {"click 3 2", "sel=3,2"},
         {"click 1 0", "W1@1,0 W1=man timer=on"},
         {"click 5 4", "W1@5,4 W1=king B2=gone"},
     }},
    // White's only man glides onto row 0: uncrowned it would have no move, but the game
    // is judged as it stands after the glide, so it goes on.
    {"crowned_at_the_end_of_the_glide",
     {{White, M, 2, 1}, {Black, M, 7, 0}},
     White,
     Options(true, true, true),
     {
         {"click 2 1", "sel=2,1"},
         {"click 3 0", "W1@3,0 W1=man timer=on"},
         {"tick", "W1=man timer=on"},
     }},
    {"huff_after_a_missed_capture",
     missedCapture,
     Black,
     Options(false, true, true),
     {
         {"click 4 1", "sel=4,1"},
         {"click 3 2", "B2@3,2"},
         {"finish", "turn=W huff=off"}, // White's chains are computed now
         {"click 6 7", "sel=6,7"},
         {"click 5 6", "W2@5,6"}, // W1 could have taken (3, 2)
         {"finish", "turn=B huff=on"},
         {"huff", "huffmode=2 huff=on"},
         {"click 5 6", "W2@5,6 huffmode=2"}, // this man could not capture
         {"click 1 0", "huffmode=2"},        // an own piece
         {"click 4 5", "huffmode=2"},        // an empty square
         {"click 4 3", "W1=gone huffmode=0 huff=off"},
         {"click 3 2", "sel=3,2"}, // and Black still moves
         {"click 4 3", "B2@4,3 finish=on"},
     }},
    {"huff_toggle_messages_when_marks_are_off",
     missedCapture,
     Black,
     Options(false, false, true),
     {
         {"click 4 1", ""},
         {"click 3 2", ""},
         {"finish", "turn=W"},
         {"click 6 7", ""},
         {"click 5 6", ""},
         {"finish", "turn=B huff=on"},
         {"huff", "huffmode=2 msg=Teraz_môžte_zobrať_súperovi_figúrku_ktorou_vás_mohol_vyhodiť.|"
                  "Pre_pokračovanie_v_hre_bez_bratia_figúrky_znova_stlačte_červené_X_(vpravo)."},
         {"huff", "huffmode=0 huff=on msg=Režim_brania_figúrok_je_vypnutý"},
         {"click 4 1", "nosel"}, // the man moved away from here
         {"click 1 0", "sel=1,0"},
         {"click 0 1", "B1@0,1 huff=off"}, // a move ends the offer
     }},
    {"shortened_chain_gives_the_huff",
     chainOfTwo,
     Black,
     Options(false, true, true),
     {
         {"click 0 1", ""},
         {"click 1 2", "B3@1,2"},
         {"finish", "turn=W"},
         {"click 2 5", ""},
         {"click 4 3", "B1=gone"},
         {"finish", "turn=B huff=on"}, // two were on offer, one was taken
     }},
    {"full_chain_gives_no_huff",
     chainOfTwo,
     Black,
     Options(false, true, true),
     {
         {"click 0 1", ""},
         {"click 1 2", ""},
         {"finish", "turn=W"},
         {"click 2 5", ""},
         {"click 4 3", ""},
         {"click 6 1", "B2=gone"},
         {"finish", "turn=B huff=off"},
     }},
    {"draw_button_with_only_kings",
     {{White, K, 0, 7}, {Black, K, 7, 0}},
     White,
     Options(false, true, true),
     {
         {"-", "draw=on"},
         {"draw", "over draw=on msg=Remiza"}, // no update: the button stays enabled
         {"draw", "msg=Remiza"},
         {"click 0 7", "nosel"}, // clicks after the end are ignored
     }},
    {"last_piece_taken_wins",
     {{White, M, 2, 5}, {Black, M, 3, 4}},
     White,
     Options(false, true, false),
     {
         {"click 2 5", ""},
         {"click 4 3", "over msg=Vyhral_Biely finish=off huff=off draw=off"},
         {"key 13", "turn=W"},
         {"click 4 3", "sel=4,3"}, // selection is not changed after the end
     }},
    {"stuck_opponent_draws",
     {{White, M, 0, 7}, {White, M, 2, 7}, {Black, M, 0, 5}},
     White,
     Options(false, true, true),
     {
         {"click 0 7", "sel=0,7"},
         {"click 1 6", "over msg=Remiza finish=off"}, // Black's man is now blocked
     }},
    {"stuck_opponent_loses_by_setting",
     {{White, M, 0, 7}, {White, M, 2, 7}, {Black, M, 0, 5}},
     White,
     Options(false, true, false),
     {
         {"click 0 7", ""},
         {"click 1 6", "over msg=Vyhral_Biely"},
     }},
    {"own_move_leaving_oneself_stuck_wins_for_the_mover",
     {{White, M, 2, 3}, {Black, M, 0, 1}, {Black, M, 2, 1}, {Black, M, 3, 0}, {Black, M, 7, 0}},
     White,
     Options(false, true, false),
     {
         {"click 2 3", ""},
         {"click 1 2", "over msg=Vyhral_Biely"},
     }},
};

INSTANTIATE_TEST_SUITE_P(Scripts, TurnFlowTest, ::testing::ValuesIn(scripts),
                         [](const auto& info) { return std::string(info.param.name); });

// A typo in a script must fail it, whichever word or value it hits; each row would pass on
// the starting position if it were read leniently.
TEST(ScriptLanguage, RejectsUnknownWordsAndValues) {
    const Step typos[] = {
        {"clik 1 6", ""},
        {"click 1", ""},
        {"click 1 6 7", ""},
        {"click 1 six", ""},
        {"key", ""},
        {"finish now", ""},
        {"", ""},
        {"-", "finish=of"},
        {"-", "huff=no"},
        {"-", "draw"},
        {"-", "timer=On"},
        {"-", "turn=X"},
        {"-", "nosel=1"},
        {"-", "over=no"},
        {"-", "nomsg=x"},
        {"-", "huffmode=two"},
        {"-", "huffmode=3"},
        {"-", "W1=kinng"},
        {"-", "W1"},
        {"-", "W9=man"},
        {"-", "Wx=man"},
        {"-", "selected=1,6"},
    };
    for (const Step& typo : typos) {
        SCOPED_TRACE(::testing::Message() << '"' << typo.action << "\" / \"" << typo.expect << '"');
        const Script script{"typo", {}, White, Options(false, true, true), {typo}};
        ScriptRunner runner(script);
        EXPECT_NONFATAL_FAILURE(runner.Run(script), "script:");
    }
}

// ---- The glide ----------------------------------------------------------------------------

TEST(Glide, SixteenTicksASquareWithOffsetsBeforeEachTick) {
    RecordingToolkit ui;
    PlayOptions settings = Options(true, true, true);
    TGame game(ui, settings);
    game.Pieces = MakePosition({{White, M, 2, 5}, {Black, M, 3, 4}, {Black, M, 7, 0}});
    game.BoardClick(2, 5);
    game.BoardClick(4, 3); // a two-square capture glide
    EXPECT_EQ(game.Pieces.AnimColor, White);
    EXPECT_EQ((Cell{game.Pieces.FromX, game.Pieces.FromY}), (Cell{2, 5}));
    for (int n = 0; n < 32; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(ui.timerEnabled);
        game.Timer1Timer();
        EXPECT_EQ(game.Pieces.OffsetX, n);
        EXPECT_EQ(game.Pieces.OffsetY, -n);
    }
    EXPECT_FALSE(ui.timerEnabled);
    EXPECT_EQ(game.Pieces.AnimColor, 0);
    EXPECT_EQ(game.Pieces.LastColor, White) << "kept after the glide";
}

TEST(Glide, ManIsCrownedOnlyAfterTheLastTick) {
    RecordingToolkit ui;
    PlayOptions settings = Options(true, true, true);
    TGame game(ui, settings);
    game.Pieces = MakePosition({{White, M, 2, 1}, {Black, M, 7, 0}});
    game.BoardClick(2, 1);
    game.BoardClick(1, 0);
    for (int n = 0; n < 15; ++n) {
        game.Timer1Timer();
    }
    EXPECT_FALSE(game.Pieces.King[White][1]);
    const int refreshes = ui.refreshes;
    game.Timer1Timer();
    EXPECT_TRUE(game.Pieces.King[White][1]);
    EXPECT_EQ(ui.refreshes, refreshes + 2) << "one repaint for the tick, one for the crown";
}

TEST(Glide, HuffButtonStopsDrawingTheGlideButLeavesTheTimer) {
    RecordingToolkit ui;
    PlayOptions settings = Options(true, true, true);
    TGame game(ui, settings);
    game.Pieces = MakePosition({{White, M, 2, 1}, {Black, M, 7, 0}});
    game.BoardClick(2, 1);
    game.BoardClick(1, 0);
    game.SpeedButton3Click();
    EXPECT_EQ(game.Pieces.AnimColor, 0);
    EXPECT_TRUE(ui.timerEnabled);
    for (int n = 0; n < 16; ++n) {
        game.Timer1Timer();
    }
    EXPECT_TRUE(game.Pieces.King[White][1]) << "the end step still crowns";
}

TEST(Glide, TickAfterANewPieceSetEndsAtOnceAndCrownsNothing) {
    RecordingToolkit ui;
    PlayOptions settings = Options(true, true, true);
    TGame game(ui, settings);
    game.BoardClick(1, 6);
    game.BoardClick(0, 5);
    game.Pieces = TFigurky();
    game.Timer1Timer();
    EXPECT_FALSE(ui.timerEnabled);
    EXPECT_EQ(game.Pieces.CountPieces(White, true), 0);
    EXPECT_EQ(game.Pieces.CountPieces(Black, true), 0);
}

TEST(BoardClick, StopsTheGlideAndRepaintsBeforeJudging) {
    RecordingToolkit ui;
    PlayOptions settings = Options(true, true, true);
    TGame game(ui, settings);
    game.BoardClick(1, 6);
    ui.calls.clear();
    game.BoardClick(3, 3); // refused: only the first repaint, then the update's repaint
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"timer off", "refresh", "refresh"}));
    ui.calls.clear();
    game.BoardClick(0, 0); // nothing selected would be ignored, but a selection exists
    game.Pieces.Deselect();
    ui.calls.clear();
    game.BoardClick(0, 0); // ignored: no update and no second repaint
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"timer off", "refresh"}));
}

} // namespace
} // namespace pelmo
