#include "persistence/saved_game.h"
#include "support/positions.h"
#include "support/recording_toolkit.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace pelmo {
namespace {

using testing::MakePosition;
using testing::RecordingToolkit;

const char* const OpenFailed = "Nepodarilo sa otvorit danú hru";
const char* const BackupFailed = "Nepodarilo sa otvorit danú hru ani zalohu, spúšťa sa nová hra...";
const char* const BackupNotWritten =
    "Vyskytol sa problém, ktorý tento program nedokáže teraz vyriešiť.\r\n"
    "Program nemá oprávnenie vytvoriť/prepísať tento súbor: zaloha_save.zal\r\n"
    "Skúste to znova alebo sa pokúste vymazať vlastnoručne daný súbor.\r\n"
    "Tento súbor slúži len na zálohovanie dát pri načítavaní uloženej hry.";
const char* const EraseFailed = "Nepodarilo sa odstrániť zálohu hry: \r\nSkúste to ručne";
const char* const SaveFailed = "Nepodarilo sa uložiť hru";

// A game saved at once after the start.
std::string WorkedExample() {
    std::string text = "0 1\r\n1 0\r\n2 1\r\n3 0\r\n4 1\r\n5 0\r\n6 1\r\n7 0\r\n"
                       "0 7\r\n1 6\r\n2 7\r\n3 6\r\n4 7\r\n5 6\r\n6 7\r\n7 6\r\n";
    for (int i = 0; i < 16; ++i) {
        text += "FALSE\r\nTRUE\r\n";
    }
    text += "2\r\nFALSE\r\nFALSE\r\n0 0\r\n";
    for (int i = 0; i < 16; ++i) {
        text += "0\r\n";
    }
    return text + "FALSE\r\n0\r\n0\r\n";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
        text += lines[i] + "\r\n";
    }
    return text;
}

// The worked example with some lines (numbered from 1) replaced.
std::string WithLines(const std::vector<std::pair<int, std::string>>& replacements) {
    std::vector<std::string> lines = Lines(WorkedExample());
    for (const auto& [number, content] : replacements) {
        lines.at(static_cast<std::size_t>(number - 1)) = content;
    }
    return Join(lines, lines.size());
}

std::string WithLine(int number, const std::string& content) {
    return WithLines({{number, content}});
}

std::string FirstLines(std::size_t count) {
    return Join(Lines(WorkedExample()), count);
}

class SavedGameTest : public testing::TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        game.Referee.Update(game.Pieces, options, ui); // as the window does at start-up
    }

    void Click(int x, int y) { game.BoardClick(x, y); }

    // White's first move, finished: the board is no longer the starting position.
    void PlayOneMove() {
        Click(1, 6);
        Click(0, 5);
        game.FinishMove();
    }

    OpenResult Open(const std::string& path) {
        ui.openAnswer = path;
        return OpenGame(game);
    }

    // The whole stored state of the game, to compare games by. Without a selection the
    // cell left behind by the last one is not part of the game: a file does not restore it.
    std::string State() const {
        TFigurky pieces = game.Pieces;
        if (!pieces.Selected) {
            pieces.SelX = 0;
            pieces.SelY = 0;
        }
        return FormatSavedGame(pieces, game.Referee, ui.ButtonEnabled(Button::Huff));
    }

    RecordingToolkit ui;
    PlayOptions options{
        .UseTextures = true, .Animations = false, .MarkCapturable = true, .NoMoveIsDraw = true};
    TGame game{ui, options};
};

TEST_F(SavedGameTest, SavedRightAfterTheStartIsTheWorkedExample) {
    NewGame(game);
    const int refreshes = ui.refreshes;
    ui.saveAnswer = "start.ksv";

    SaveGameAs(game);

    EXPECT_EQ(ReadFile("start.ksv"), WorkedExample());
    EXPECT_EQ(ui.refreshes, refreshes); // saving does not repaint
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"start.ksv"});
}

TEST_F(SavedGameTest, OpeningTheWorkedExampleGivesTheStart) {
    PlayOneMove();
    WriteFile("start.ksv", WorkedExample());
    const int refreshes = ui.refreshes;

    EXPECT_EQ(Open("start.ksv"), OpenResult::Opened);

    EXPECT_EQ(State(), WorkedExample());
    EXPECT_FALSE(game.Pieces.Selected);
    EXPECT_EQ(game.Referee.Turn, White);
    EXPECT_TRUE(ui.labels.at(Label::WhiteToMove));
    EXPECT_FALSE(ui.labels.at(Label::BlackToMove));
    EXPECT_FALSE(ui.buttons.at(Button::FinishMove));
    EXPECT_FALSE(ui.buttons.at(Button::Huff));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.refreshes, refreshes); // the menu handler repaints, not the command
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"start.ksv"});
}

TEST_F(SavedGameTest, OpenBringsBackTheSavedPositionAndRemovesTheBackup) {
    PlayOneMove();
    ui.saveAnswer = "game.ksv";
    SaveGameAs(game);
    const std::string saved = State();
    Click(2, 1); // Black answers
    Click(3, 2);
    game.FinishMove();
    ASSERT_NE(State(), saved);

    Open("game.ksv");

    EXPECT_EQ(State(), saved);
    EXPECT_EQ(game.Referee.Turn, Black);
    EXPECT_TRUE(ui.labels.at(Label::BlackToMove));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(BackupFileName));
}

TEST_F(SavedGameTest, GameSavedMidChainOpensMidChain) {
    game.Pieces = MakePosition(
        {{White, false, 2, 5}, {Black, false, 3, 4}, {Black, false, 5, 2}, {Black, false, 0, 1}});
    game.Referee.Update(game.Pieces, options, ui);
    Click(2, 5);
    Click(4, 3); // takes (3, 4); (5, 2) can be taken next
    ASSERT_TRUE(game.Referee.ChainActive);
    ui.saveAnswer = "chain.ksv";
    SaveGameAs(game);
    const std::string saved = State();
    Click(6, 1);
    game.FinishMove();
    ui.buttons[Button::FinishMove] = false;

    Open("chain.ksv");

    EXPECT_EQ(State(), saved);
    EXPECT_TRUE(game.Referee.ChainActive);
    EXPECT_EQ(game.Referee.CaptureCount, 1);
    EXPECT_TRUE(game.Pieces.Selected);
    EXPECT_EQ(game.Pieces.SelX, 4);
    EXPECT_EQ(game.Pieces.SelY, 3);
    EXPECT_TRUE(ui.buttons.at(Button::FinishMove));
    // The chain goes on: only the further capture is accepted.
    Click(6, 1);
    EXPECT_FALSE(game.Pieces.Alive[Black][2]);
    EXPECT_EQ(game.Referee.CaptureCount, 2);
}

TEST_F(SavedGameTest, HuffButtonAndModeComeBackAsSaved) {
    PlayOneMove();
    game.Referee.MaxCaptures[White][3] = 1; // as if White had passed up a capture
    game.Pieces.HuffMode = White;
    ui.buttons[Button::Huff] = true;
    ui.saveAnswer = "huff.ksv";
    SaveGameAs(game);
    EXPECT_EQ(Lines(ReadFile("huff.ksv")).at(68), "TRUE");
    NewGame(game);
    ASSERT_FALSE(ui.buttons.at(Button::Huff));

    Open("huff.ksv");

    EXPECT_TRUE(ui.buttons.at(Button::Huff));
    EXPECT_EQ(game.Pieces.HuffMode, White);
}

TEST_F(SavedGameTest, AGameEndedByTheDrawButtonOpensInProgress) {
    game.Referee.GameOver = true;
    ui.saveAnswer = "drawn.ksv";
    SaveGameAs(game);

    Open("drawn.ksv");

    EXPECT_FALSE(game.Referee.GameOver);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SavedGameTest, AFinishedPositionIsAnnouncedAgain) {
    std::vector<std::string> lines = Lines(WorkedExample());
    for (int i = 1; i <= 8; ++i) {
        lines.at(static_cast<std::size_t>(16 + 2 * i) - 1) = "FALSE"; // Black's alive flags
    }
    WriteFile("won.ksv", Join(lines, lines.size()));

    Open("won.ksv");

    EXPECT_EQ(ui.messages, std::vector<std::string>{"Vyhral Biely"});
    EXPECT_TRUE(game.Referee.GameOver);
}

TEST_F(SavedGameTest, CancelledOpenOnlyUpdates) {
    PlayOneMove();
    WriteFile(BackupFileName, "an old backup");
    const std::string before = State();
    ui.labels[Label::BlackToMove] = false;
    ui.labels[Label::WhiteToMove] = false;
    ui.openAnswer.reset();

    EXPECT_EQ(OpenGame(game), OpenResult::Cancelled);

    EXPECT_EQ(ui.openDialogs, 1);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(ui.labels.at(Label::BlackToMove)); // the update ran: Black is to move
    EXPECT_EQ(ReadFile(BackupFileName), "an old backup");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{BackupFileName});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SavedGameTest, CancelledSaveDoesNothing) {
    ui.saveAnswer.reset();
    SaveGameAs(game);
    EXPECT_EQ(ui.saveDialogs, 1);
    EXPECT_TRUE(FolderEntries().empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SavedGameTest, NewGameInTheMiddleOfBlacksChain) {
    game.Pieces = MakePosition({{White, true, 0, 7},
                                {White, false, 2, 3},
                                {White, false, 4, 5},
                                {Black, false, 1, 2},
                                {Black, true, 7, 0}});
    game.Referee.Turn = Black;
    ui.buttons[Button::Draw] = true;
    ui.buttons[Button::Huff] = true;
    Click(1, 2);
    Click(3, 4); // takes (2, 3); (4, 5) can be taken next
    ASSERT_TRUE(game.Referee.ChainActive);
    ASSERT_TRUE(ui.buttons.at(Button::FinishMove));
    ui.calls.clear();

    NewGame(game);

    EXPECT_EQ(State(), WorkedExample());
    EXPECT_FALSE(game.Referee.GameOver);
    EXPECT_TRUE(ui.labels.at(Label::WhiteToMove));
    EXPECT_FALSE(ui.labels.at(Label::BlackToMove));
    EXPECT_FALSE(ui.buttons.at(Button::Draw));
    EXPECT_FALSE(ui.buttons.at(Button::FinishMove));
    EXPECT_FALSE(ui.buttons.at(Button::Huff));
    EXPECT_EQ(ui.calls, std::vector<std::string>{"refresh"});
}

// A file that cannot be read leaves the game that was on the board, through the backup.
TEST_F(SavedGameTest, UnreadableFileKeepsTheGameOnTheBoard) {
    std::filesystem::create_directories("folder.ksv/inside");
    const struct {
        const char* name;
        std::string content; // written to bad.ksv when that is the path
        const char* path = "bad.ksv";
    } cases[] = {
        {"a word in line 1", WithLine(1, "jeden dva")},
        {"one number in line 1, a word after", WithLine(1, "0 x")},
        {"Boolean line that breaks the rule", WithLine(17, "yes")},
        {"Boolean with a blank after it", WithLine(30, "TRUE ")},
        {"empty Boolean line", WithLine(50, "")},
        {"cut after line 68", FirstLines(68)},
        {"cut after line 16", FirstLines(16)},
        {"column 8", WithLine(3, "8 1")},
        {"row -1", WithLine(16, "7 -1")},
        {"captured piece off the board", WithLines({{1, "0 99"}, {18, "FALSE"}})},
        {"turn 0", WithLine(49, "0")},
        {"turn 3", WithLine(49, "3")},
        {"huff mode 3", WithLine(71, "3")},
        {"huff mode -1", WithLine(71, "-1")},
        {"capture chain -1", WithLine(53, "-1")},
        {"capture chain 9", WithLine(68, "9")},
        {"capture count 9", WithLine(70, "9")},
        {"capture count -1", WithLine(70, "-1")},
        {"selected cell off the board", WithLines({{51, "TRUE"}, {52, "8 0"}})},
        {"a number beyond 32 bits", WithLine(49, "4294967298")},
        // Well-formed values that play cannot reach.
        {"two pieces on one cell", WithLine(2, "0 1")},
        {"Black's piece on White's", WithLine(1, "1 6")},
        {"a piece on a light square", WithLine(1, "0 0")},
        {"a selected cell on a light square is fine, a king on one is not",
         WithLines({{9, "0 6"}, {33, "TRUE"}})},
        {"captures counted outside a chain", WithLine(70, "1")},
        {"eight captures counted outside a chain", WithLine(70, "8")},
        {"more captures in the chain than pieces missing", WithLines({{50, "TRUE"}, {70, "1"}})},
        {"captures counted of the mover's own pieces",
         WithLines({{48, "FALSE"}, {50, "TRUE"}, {70, "1"}})},
        {"two captures, one piece missing", WithLines({{18, "FALSE"}, {50, "TRUE"}, {70, "2"}})},
        {"empty file", ""},
        {"binary", std::string("\0\x01\x02\xff\r\n\x80", 7)},
        {"a folder", "", "folder.ksv"},
        {"a missing file", "", "missing.ksv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui = RecordingToolkit();
        game.Pieces = TFigurky();
        game.Referee = TRozhodca();
        PlayOneMove();
        const std::string before = State();
        if (std::string(c.path) == "bad.ksv") {
            WriteFile("bad.ksv", c.content);
        }

        EXPECT_EQ(Open(c.path), OpenResult::BackupRestored);

        EXPECT_EQ(State(), before);
        EXPECT_EQ(ui.messages, std::vector<std::string>{OpenFailed});
        EXPECT_FALSE(std::filesystem::exists(BackupFileName));
    }
}

// States of the huff and of the selection that no play leads to, each refused like a damaged
// file, beside their reachable neighbours, which open. (Lines: 18 Black's first piece alive,
// 34 White's, 49 the turn, 50 a chain, 51-52 the selection, 53 Black's first chain, 61
// White's, 69 the huff button, 71 the huff mode; White is to move, Black has just moved.)
TEST_F(SavedGameTest, StatesPlayCannotReachAreRefusedTheirNeighboursOpen) {
    const struct {
        const char* name;
        std::string content;
        bool opens;
    } cases[] = {
        {"huff button, Black's piece could have captured", WithLines({{53, "1"}, {69, "TRUE"}}),
         true},
        {"huff mode on it", WithLines({{53, "1"}, {69, "TRUE"}, {71, "1"}}), true},
        {"huff mode with a piece of White's selected",
         WithLines({{51, "TRUE"}, {52, "1 6"}, {53, "1"}, {69, "TRUE"}, {71, "1"}}), true},
        {"a chain counted for a captured piece of the side that has moved",
         WithLines({{18, "FALSE"}, {53, "1"}}), true},
        {"huff mode without the huff button", WithLines({{53, "1"}, {71, "1"}}), false},
        {"huff mode on the side to move", WithLines({{53, "1"}, {69, "TRUE"}, {71, "2"}}), false},
        {"huff button with no chain counted", WithLine(69, "TRUE"), false},
        {"huff mode with no chain counted", WithLines({{69, "TRUE"}, {71, "1"}}), false},
        {"huff button whose only capturer is captured",
         WithLines({{18, "FALSE"}, {53, "1"}, {69, "TRUE"}}), false},
        {"huff button after a move of the turn",
         WithLines({{50, "TRUE"}, {51, "TRUE"}, {52, "1 6"}, {53, "1"}, {69, "TRUE"}}), false},
        {"the side to move counted a chain for a captured piece",
         WithLines({{34, "FALSE"}, {61, "1"}}), false},
        {"a selection on Black's piece", WithLines({{51, "TRUE"}, {52, "0 1"}}), false},
        {"a selection on an empty cell", WithLines({{51, "TRUE"}, {52, "0 3"}}), false},
        {"a chain without a selection", WithLine(50, "TRUE"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui = RecordingToolkit();
        game.Pieces = TFigurky();
        game.Referee = TRozhodca();
        PlayOneMove();
        const std::string before = State();
        WriteFile("state.ksv", c.content);

        if (c.opens) {
            EXPECT_EQ(Open("state.ksv"), OpenResult::Opened);
            EXPECT_EQ(State(), c.content);
        } else {
            EXPECT_EQ(Open("state.ksv"), OpenResult::BackupRestored);
            EXPECT_EQ(State(), before);
            EXPECT_EQ(ui.messages, std::vector<std::string>{OpenFailed});
        }
    }
}

TEST_F(SavedGameTest, FailedLoadChangesNothing) {
    PlayOneMove();
    ui.buttons[Button::Draw] = true; // a new referee would disable it
    ui.buttons[Button::Huff] = true;
    const std::string before = State();
    WriteFile("late.ksv", WithLine(71, "7")); // fails at the very last value
    WriteFile("short.ksv", FirstLines(60));

    for (const char* path : {"late.ksv", "short.ksv", "missing.ksv"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(LoadGame(game, path), TextFileError);
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(ui.buttons.at(Button::Draw));
        EXPECT_TRUE(ui.buttons.at(Button::Huff));
    }
}

TEST_F(SavedGameTest, ValuesOutsideTheStrictFormAreAccepted) {
    const struct {
        const char* name;
        std::string content;
        void (*check)(const TGame&);
    } cases[] = {
        {"text after the values", WithLine(1, "3 4 and more"),
         [](const TGame& g) {
             EXPECT_EQ(g.Pieces.Pos[Black][1], (Cell{3, 4}));
         }},
        {"cut after line 69", FirstLines(69),
         [](const TGame& g) {
             EXPECT_EQ(g.Referee.CaptureCount, 0);
             EXPECT_EQ(g.Pieces.HuffMode, 0);
         }},
        {"lines after line 71", WorkedExample() + "extra\r\n",
         [](const TGame& g) { EXPECT_EQ(g.Referee.Turn, White); }},
        {"LF line ends",
         [] {
             std::string text;
             for (const std::string& line : Lines(WithLine(49, "1"))) {
                 text += line + "\n";
             }
             return text;
         }(),
         [](const TGame& g) { EXPECT_EQ(g.Referee.Turn, Black); }},
        {"CR line ends, last line unended",
         [] {
             std::string text;
             for (const std::string& line :
                  Lines(WithLines({{53, "1"}, {69, "TRUE"}, {71, "1"}}))) {
                 text += line + "\r";
             }
             text.pop_back();
             return text;
         }(),
         [](const TGame& g) { EXPECT_EQ(g.Pieces.HuffMode, Black); }},
        // What play does reach, at the edge of what the reader accepts.
        {"a captured piece keeps a cell another piece stands on",
         WithLines({{2, "0 1"}, {20, "FALSE"}}),
         [](const TGame& g) {
             EXPECT_EQ(g.Pieces.Pos[Black][2], (Cell{0, 1}));
             EXPECT_FALSE(g.Pieces.Alive[Black][2]);
         }},
        {"a captured piece on a light square", WithLines({{1, "0 0"}, {18, "FALSE"}}),
         [](const TGame& g) {
             EXPECT_EQ(g.Pieces.Pos[Black][1], (Cell{0, 0}));
         }},
        {"a chain as long as the pieces missing",
         WithLines(
             {{18, "FALSE"}, {22, "FALSE"}, {50, "TRUE"}, {51, "TRUE"}, {52, "1 6"}, {70, "2"}}),
         [](const TGame& g) { EXPECT_EQ(g.Referee.CaptureCount, 2); }},
        {"a chain that has only moved", WithLines({{50, "TRUE"}, {51, "TRUE"}, {52, "1 6"}}),
         [](const TGame& g) { EXPECT_TRUE(g.Referee.ChainActive); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui = RecordingToolkit();
        NewGame(game);
        WriteFile("odd.ksv", c.content);

        EXPECT_EQ(Open("odd.ksv"), OpenResult::Opened);

        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        c.check(game);
    }
}

TEST_F(SavedGameTest, TrueAndOneReadAsKingAndAlive) {
    std::vector<std::string> lines = Lines(WorkedExample());
    lines.at(16) = "true";
    lines.at(17) = "1";
    lines.at(18) = "-4"; // Black 2 is a king as well: a number other than 0
    WriteFile("flags.ksv", Join(lines, lines.size()));

    Open("flags.ksv");

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(game.Pieces.King[Black][1]);
    EXPECT_TRUE(game.Pieces.Alive[Black][1]);
    EXPECT_TRUE(game.Pieces.King[Black][2]);
}

TEST_F(SavedGameTest, UnselectedCellIsIgnoredAndSavedAgainAsZero) {
    WriteFile("sel.ksv", WithLine(52, "3 4"));
    Open("sel.ksv");
    EXPECT_FALSE(game.Pieces.Selected);
    EXPECT_EQ(game.Pieces.SelX, 0);
    EXPECT_EQ(game.Pieces.SelY, 0);

    ui.saveAnswer = "again.ksv";
    SaveGameAs(game);
    EXPECT_EQ(Lines(ReadFile("again.ksv")).at(51), "0 0");
    // Off the board too, an unselected cell does not matter.
    WriteFile("sel.ksv", WithLine(52, "-9 99"));
    Open("sel.ksv");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SavedGameTest, FormatAndParseAgree) {
    // Every field away from its default: a chain under way, then a huff in hand.
    for (const bool chain : {true, false}) {
        SCOPED_TRACE(chain ? "chain" : "huff");
        game.Pieces = MakePosition({{White, true, 7, 0}, {Black, false, 2, 5}});
        game.Pieces.Pos[White][3] = {5, 6}; // a captured piece keeps its cell
        game.Referee = TRozhodca();
        game.Referee.MaxCaptures[White][1] = 8;
        game.Referee.MaxCaptures[Black][1] = 2;
        game.Referee.MaxCaptures[Black][8] = 2;
        if (chain) {
            game.Pieces.Select(7, 0);
            game.Referee.ChainActive = true;
            game.Referee.CaptureCount = 3;
        } else {
            game.Pieces.HuffMode = Black;
        }
        const std::string text = FormatSavedGame(game.Pieces, game.Referee, !chain);

        const SavedGame parsed = ParseSavedGame(text);

        EXPECT_EQ(FormatSavedGame(parsed.Pieces, parsed.Referee, parsed.HuffButtonEnabled), text);
        EXPECT_EQ(Lines(text).size(), 71u);
    }
}

// --- Faults of the file system ---

TEST_F(SavedGameTest, BackupBlockedByAFolder) {
    // A non-empty folder named like the backup: it can be neither written nor deleted.
    std::filesystem::create_directories(std::string(BackupFileName) + "/inside");
    WriteFile("good.ksv", WorkedExample());
    PlayOneMove();

    Open("good.ksv");

    EXPECT_EQ(State(), WorkedExample());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{BackupNotWritten, EraseFailed}));
    EXPECT_TRUE(std::filesystem::is_directory(BackupFileName));
}

TEST_F(SavedGameTest, BackupBlockedAndTheFileBadShowsAllThreeMessagesInOrder) {
    std::filesystem::create_directories(std::string(BackupFileName) + "/inside");
    WriteFile("bad.ksv", "bad");
    PlayOneMove();
    const std::string before = State();

    EXPECT_EQ(Open("bad.ksv"), OpenResult::GameKept);

    EXPECT_EQ(State(), before);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{BackupNotWritten, OpenFailed, EraseFailed}));
}

TEST_F(SavedGameTest, AnOlderBackupIsNeverLoadedInPlaceOfTheGame) {
    // A read-only backup from an earlier open could not be replaced by this one.
    WriteFile(BackupFileName, WorkedExample());
    std::filesystem::permissions(BackupFileName, std::filesystem::perms::owner_read);
    WriteFile("bad.ksv", FirstLines(40));
    PlayOneMove();
    const std::string before = State();

    Open("bad.ksv");

    EXPECT_EQ(State(), before);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{BackupNotWritten, OpenFailed}));
    EXPECT_FALSE(std::filesystem::exists(BackupFileName));
}

// A leftover backup chosen in the dialog, by any name, is opened as the game it holds, never
// overwritten by the game on the board first; a bad one is refused and left as it was.
TEST_F(SavedGameTest, ALeftoverBackupOpensAsTheGameItHolds) {
    std::filesystem::create_symlink(BackupFileName, "link.ksv");
    const std::string absolute = (folder_ / BackupFileName).string();
    for (const std::string& chosen :
         {std::string(BackupFileName), "./" + std::string(BackupFileName), absolute,
          std::string("link.ksv")}) {
        SCOPED_TRACE(chosen);
        ui = RecordingToolkit();
        NewGame(game);
        PlayOneMove();
        const std::string leftover = State();
        WriteFile(BackupFileName, leftover);
        NewGame(game);

        EXPECT_EQ(Open(chosen), OpenResult::Opened);

        EXPECT_EQ(State(), leftover);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ReadFile(BackupFileName), leftover);

        WriteFile(BackupFileName, "damaged");
        const std::string before = State();
        EXPECT_EQ(Open(chosen), OpenResult::GameKept);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(ui.messages, std::vector<std::string>{OpenFailed});
        EXPECT_EQ(ReadFile(BackupFileName), "damaged");
    }
}

TEST_F(SavedGameTest, ReadOnlyWorkingFolder) {
    WriteFile("good.ksv", WorkedExample());
    std::filesystem::permissions("good.ksv", std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    PlayOneMove();
    if (!RunningAsRoot()) { // as root the child is a user who may not write the folder
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }

    const int result = RunUnprivileged([this] {
        ::testing::internal::CaptureStderr();
        const OpenResult opened = Open("good.ksv");
        ::testing::internal::GetCapturedStderr();
        if (opened != OpenResult::Opened || State() != WorkedExample()) {
            return 1;
        }
        return ui.messages == std::vector<std::string>{BackupNotWritten} ? 0 : 2;
    });

    ASSERT_LT(result, 100) << "could not run as an ordinary user";
    EXPECT_EQ(result, 0) << "1: not opened, 2: not exactly the backup's message";
    EXPECT_FALSE(std::filesystem::exists(BackupFileName));
}

// Should the game on the board be one the reader refuses, its backup would not read back:
// a failed open then keeps that game instead of starting a new one in its place.
TEST_F(SavedGameTest, AGameWhoseBackupWouldNotReadBackIsKept) {
    PlayOneMove();
    game.Referee.CaptureCount = 9;
    const std::string before = State();
    WriteFile("bad.ksv", "bad");
    ui.calls.clear();
    ::testing::internal::CaptureStderr();

    EXPECT_EQ(Open("bad.ksv"), OpenResult::GameKept);

    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(ui.messages, std::vector<std::string>{OpenFailed});
    EXPECT_FALSE(std::filesystem::exists(BackupFileName));
}

TEST_F(SavedGameTest, FailedSaveShowsItsMessageAndLeavesTheTarget) {
    std::filesystem::create_directories("folder.ksv/inside");
    WriteFile("locked.ksv", "locked");
    std::filesystem::permissions("locked.ksv", std::filesystem::perms::owner_read);
    for (const char* path : {"missing/game.ksv", "folder.ksv", "locked.ksv"}) {
        SCOPED_TRACE(path);
        ui.messages.clear();
        ui.saveAnswer = path;
        const std::string before = State();

        SaveGameAs(game);

        EXPECT_EQ(ui.messages, std::vector<std::string>{SaveFailed});
        EXPECT_EQ(State(), before);
    }
    EXPECT_EQ(ReadFile("locked.ksv"), "locked");
    EXPECT_TRUE(std::filesystem::exists("folder.ksv/inside"));
    EXPECT_FALSE(std::filesystem::exists("missing"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder.ksv", "locked.ksv"}));
}

// A save onto a FIFO, directly or through a link, fails with the save's message and leaves it
// a FIFO; a backup blocked that way is reported like any backup that cannot be written.
TEST_F(SavedGameTest, SpecialFilesAreNeverReplaced) {
    ASSERT_EQ(::mkfifo("pipe", 0666), 0);
    std::filesystem::create_symlink("pipe", "link.ksv");
    std::filesystem::create_symlink("pipe", BackupFileName);
    for (const char* path : {"pipe", "link.ksv"}) {
        SCOPED_TRACE(path);
        ui.messages.clear();
        ui.saveAnswer = path;
        ::testing::internal::CaptureStderr();
        SaveGameAs(game);
        // The message names the file the link leads to.
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("pipe"), std::string::npos);
        EXPECT_EQ(ui.messages, std::vector<std::string>{SaveFailed});
    }
    WriteFile("good.ksv", WorkedExample());
    PlayOneMove();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Open("good.ksv"), OpenResult::Opened);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(State(), WorkedExample());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{SaveFailed, BackupNotWritten}));
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status("pipe")));
    EXPECT_TRUE(std::filesystem::is_symlink("link.ksv"));
}

TEST_F(SavedGameTest, WriteFailingMidwayLeavesTheOldFile) {
    ui.saveAnswer = "game.ksv";
    SaveGameAs(game);
    PlayOneMove();
    const std::size_t size = FormatSavedGame(game).size();
    for (const std::size_t failAfter : {std::size_t{0}, size / 2, size - 1}) {
        SCOPED_TRACE(failAfter);
        {
            const testing::FileSizeLimit fullDisk(failAfter);
            EXPECT_THROW(SaveGame(game, "game.ksv"), TextFileError);
        }
        EXPECT_EQ(ReadFile("game.ksv"), WorkedExample());
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"game.ksv"});
    }
}

TEST_F(SavedGameTest, EraseBackupReportsWhatItCannotDelete) {
    WriteFile("file", "x");
    EraseBackup(ui, "file");
    EXPECT_FALSE(std::filesystem::exists("file"));
    EXPECT_TRUE(ui.messages.empty());

    std::filesystem::create_directory("empty folder");
    for (const char* path : {"missing", "empty folder"}) {
        SCOPED_TRACE(path);
        ui.messages.clear();
        EraseBackup(ui, path);
        EXPECT_EQ(ui.messages, std::vector<std::string>{EraseFailed});
    }
    EXPECT_TRUE(std::filesystem::is_directory("empty folder"));
}

// A backup found at an open that does not read (left by an open that never ended, and damaged
// since) is set aside under its date with the reader's reason, and said, before the open
// writes its own; the few newest such copies stay.
TEST_F(SavedGameTest, ADamagedBackupFoundAtAnOpenIsSetAsideAndSaid) {
    const std::string sound = WorkedExample();
    std::string flipped = sound;
    flipped[2] = '9'; // a cell off the board
    const struct {
        const char* name;
        std::string content;
    } damages[] = {
        {"one byte changed", flipped},
        {"cut in half", sound.substr(0, sound.size() / 2)},
        {"empty", ""},
        {"6 MB", std::string(6 << 20, '0')},
        {"not a saved game", "garbage"},
        {"again in the same second", "garbage"},
        {"and once more", ""},
    };
    WriteFile("good.ksv", sound);
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        ui.messages.clear();
        WriteFile(BackupFileName, damage.content);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Open("good.ksv"), OpenResult::Opened);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(State(), sound);
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::vector<std::string> lines = Lines(ui.messages[0] + "\r\n");
        ASSERT_EQ(lines.size(), 5u) << ui.messages[0];
        EXPECT_EQ(lines[0], "Záloha hry sa nedala prečítať:");
        EXPECT_EQ(lines[1], (folder_ / BackupFileName).string());
        EXPECT_FALSE(lines[2].empty());
        EXPECT_EQ(lines[3], "Poškodená záloha je odložená ako:");
        EXPECT_EQ(ReadFile(lines[4]), damage.content);
        EXPECT_EQ(std::filesystem::path(lines[4]).parent_path(), folder_);
        EXPECT_FALSE(std::filesystem::exists(BackupFileName)); // the open's own, erased
    }
    std::vector<std::string> copies;
    for (const std::string& name : FolderEntries()) {
        if (name.starts_with("zaloha_save.")) {
            copies.push_back(name);
        }
    }
    EXPECT_EQ(copies.size(), 5u);

    // A sound leftover is the open's to replace, as before, and is not said.
    ui.messages.clear();
    WriteFile(BackupFileName, sound);
    EXPECT_EQ(Open("good.ksv"), OpenResult::Opened);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace pelmo
