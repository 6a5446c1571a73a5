// pelmo-engine as a player or a script runs it: saved games in a folder, the program's
// output and exit status.

#include "../persistence/temp_folder.h"
#include "core/game.h"
#include "core/notation.h"
#include "core/turn_action.h"
#include "engine/cli/progress.h"
#include "engine/cli/record_messages.h"
#include "engine/turns.h"
#include "make_position.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"
#include "support/positions.h"
#include "support/recording_toolkit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelmo::engine {
namespace {

struct EngineRun {
    int status;
    std::string out;
};

EngineRun RunEngine(const std::string& args) {
    const std::string command = std::string(PELMO_ENGINE_EXE) + " " + args + " 2>stderr.txt";
    FILE* pipe = ::popen(command.c_str(), "r");
    EngineRun run{-1, ""};
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.out += buffer;
    }
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string ReadStderr() {
    std::ifstream in("stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class EngineCli : public pelmo::testing::TempFolderTest {
  protected:
    // A saved game holding the position, White or Black to move, the rest as the game has it
    // at the start of a turn.
    void Save(const std::string& name, TFigurky pieces, int turn, bool chainActive = false) {
        // A turn under way has its piece selected.
        for (int i = 8; i >= 1 && chainActive; --i) {
            if (pieces.Alive[turn][i]) {
                pieces.Select(pieces.Pos[turn][i].X, pieces.Pos[turn][i].Y);
            }
        }
        TRozhodca referee;
        referee.Turn = turn;
        referee.ChainActive = chainActive;
        for (int i = 1; i <= 8; ++i) {
            referee.MaxCaptures[turn][i] = pieces.LongestCapture(turn, i);
        }
        std::ofstream(name, std::ios::binary) << FormatSavedGame(pieces, referee, false);
    }
};

TEST_F(EngineCli, PerftPrintsOneLine) {
    Save("start.ksv", TFigurky(), White);
    const Position start = StartPosition();
    for (int depth : {1, 3}) {
        const EngineRun run = RunEngine("perft " + std::to_string(depth) + " start.ksv");
        EXPECT_EQ(run.status, 0) << ReadStderr();
        EXPECT_EQ(run.out, std::to_string(Perft(start, Rules{}, depth)) + "\n");
    }
}

TEST_F(EngineCli, PlayPrintsATurnTheGameAccepts) {
    Save("start.ksv", TFigurky(), White);
    for (const char* options : {"", "--level 1 --seed 5", "--level 3 --movetime 200"}) {
        SCOPED_TRACE(options);
        const EngineRun run = RunEngine(std::string("play start.ksv ") + options);
        ASSERT_EQ(run.status, 0) << ReadStderr();
        pelmo::testing::RecordingToolkit ui;
        const PlayOptions settings;
        TGame game(ui, settings);
        std::istringstream lines(run.out);
        std::string line, last;
        while (std::getline(lines, line)) {
            last = line;
            const auto action = ParseAction(line);
            ASSERT_TRUE(action.has_value()) << line;
            EXPECT_TRUE(PlayAction(game, *action)) << line;
        }
        EXPECT_EQ(last, "finish");
        EXPECT_EQ(game.Referee.Turn, Black);
    }
}

TEST_F(EngineCli, NoMoveLosesTakesTheWinThatIsOtherwiseADraw) {
    // White's man stepping to (6, 5) leaves Black's man without a move.
    Save("block.ksv", pelmo::testing::ParsePosition("W M 5 6; W M 7 6; B M 7 4"), White);
    const EngineRun wins = RunEngine("play block.ksv --no-move-loses");
    EXPECT_EQ(wins.status, 0);
    EXPECT_EQ(wins.out, "from 7 6\nto 6 5\n");
    const EngineRun plays = RunEngine("play block.ksv");
    EXPECT_EQ(plays.status, 0);
    EXPECT_NE(plays.out, "from 7 6\nto 6 5\n");
    EXPECT_TRUE(plays.out.ends_with("finish\n")) << plays.out;
}

// A game record is played from the position after its last turn, as the game reads it.
constexpr const char* kRecord = "[GameType \"29,W,8,8,N2,0\"]\r\n\r\n1. 26-22 6-10 *\r\n";

TEST_F(EngineCli, PlaysFromTheEndOfAGameRecord) {
    std::ofstream("game.pdn", std::ios::binary) << kRecord;
    const ImportedGame imported = ParsePdn(kRecord, PlayOptions{.NoMoveIsDraw = true});
    Save("game.ksv", imported.State.Pieces, imported.State.Referee.Turn);
    for (const char* args : {"perft 3 %s", "play %s --level 2 --seed 7"}) {
        std::string ksv = args, pdn = args;
        ksv.replace(ksv.find("%s"), 2, "game.ksv");
        pdn.replace(pdn.find("%s"), 2, "game.pdn");
        SCOPED_TRACE(pdn);
        const EngineRun fromSave = RunEngine(ksv);
        const EngineRun fromRecord = RunEngine(pdn);
        EXPECT_EQ(fromRecord.status, 0) << ReadStderr();
        EXPECT_EQ(fromRecord.out, fromSave.out);
    }
}

TEST_F(EngineCli, PvIsOneLineStartingWithThePrintedTurn) {
    Save("start.ksv", TFigurky(), White);
    const EngineRun run = RunEngine("play start.ksv --level 4 --pv");
    ASSERT_EQ(run.status, 0) << ReadStderr();
    std::istringstream lines(run.out);
    std::string line;
    std::vector<int> squares; // the printed turn's cells as square numbers
    while (std::getline(lines, line) && !line.starts_with("pv ")) {
        const auto action = ParseAction(line);
        ASSERT_TRUE(action.has_value()) << line;
        if (action->Kind != ActionKind::Finish) {
            squares.push_back(SquareNumber(action->At));
        }
    }
    ASSERT_TRUE(line.starts_with("pv ")) << run.out;
    std::istringstream turns(line.substr(3));
    std::string first;
    turns >> first;
    const auto parsed = ParseMove(first);
    ASSERT_TRUE(parsed.has_value()) << line;
    EXPECT_EQ(parsed->Squares, squares) << line;
    std::string rest;
    EXPECT_FALSE(std::getline(lines, rest)) << "one line only";
}

TEST_F(EngineCli, AnalyzeGivesTheBestTurnOrALineForEveryTurn) {
    Save("start.ksv", TFigurky(), White);
    const EngineRun position = RunEngine("analyze start.ksv --movetime 100");
    ASSERT_EQ(position.status, 0) << ReadStderr();
    EXPECT_TRUE(position.out.starts_with("best ")) << position.out;
    EXPECT_NE(position.out.find("\neval "), std::string::npos) << position.out;

    std::ofstream("game.pdn") << "[GameType \"Pelmo\"]\n1. 25-22 5-9 2. 26-23 6-10 3. 22-18 *\n";
    const EngineRun record = RunEngine("analyze game.pdn --movetime 50");
    ASSERT_EQ(record.status, 0) << ReadStderr();
    std::istringstream lines(record.out);
    const char* starts[] = {"1. 25-22 ", "1... 5-9 ", "2. 26-23 ", "2... 6-10 ", "3. 22-18 "};
    std::string line;
    for (const char* start : starts) {
        ASSERT_TRUE(std::getline(lines, line)) << record.out;
        EXPECT_TRUE(line.starts_with(start)) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << record.out;

    std::ofstream("broken.pdn") << "[GameType \"Pelmo\"]\n1. 25-18 *\n";
    EXPECT_EQ(RunEngine("analyze broken.pdn").status, 2);
    EXPECT_EQ(RunEngine("analyze missing.pdn").status, 2);
    EXPECT_EQ(RunEngine("analyze game.pdn --movetime x").status, 1);
}

TEST_F(EngineCli, RefusesWhatItCannotPlay) {
    std::ofstream("garbage.ksv") << "not a saved game\r\n";
    Save("over.ksv", pelmo::testing::ParsePosition("W M 2 5"), Black);
    Save("midturn.ksv", TFigurky(), White, true);
    // White's man on (4, 1) boxed in by Black's men: White has no move.
    Save("stuck.ksv", pelmo::testing::ParsePosition("W M 4 1; B M 3 0; B M 5 0; B M 0 1"), White);
    const std::string record = kRecord;
    std::ofstream("cut.pdn", std::ios::binary) << record.substr(0, record.size() - 4);
    const std::string head = "[GameType \"29,W,8,8,N2,0\"]\r\n";
    std::ofstream("won.pdn", std::ios::binary) << head << "[FEN \"W:W18:B14\"]\r\n1. 18x9 2-0";
    std::ofstream("drawn.pdn", std::ios::binary)
        << head << "[FEN \"W:WK29:BK4\"]\r\n1. 29-25 1-1\r\n";
    // White's 12-8 leaves Black's man without a move: won under "no move loses" only.
    std::ofstream("blocked.pdn", std::ios::binary)
        << head << "[FEN \"W:W11,12:B4\"]\r\n1. 12-8 2-0";
    std::ofstream("open.pdn", std::ios::binary)
        << head << "[FEN \"W:W18:B14,5\"]\r\n[PelmoOpenTurn \"1\"]\r\n1. 18x9 *";
    const struct {
        const char* args;
        int status;
    } cases[] = {
        {"play missing.ksv", 2},
        {"perft 2 missing.ksv", 2},
        {"play garbage.ksv", 2},
        {"play over.ksv", 3},
        {"play midturn.ksv", 3},
        {"perft 1 midturn.ksv", 3},
        {"play stuck.ksv", 3},
        {"play cut.pdn", 2},
        {"perft 1 cut.pdn", 2},
        {"play missing.pdn", 2},
        {"play won.pdn", 3},
        {"play drawn.pdn", 3},
        {"perft 1 drawn.pdn", 3},
        {"play open.pdn", 3},
        {"perft 1 blocked.pdn", 3},
        {"play blocked.pdn", 3},
        {"play blocked.pdn --no-move-loses", 3},
        {"", 1},
        {"perft", 1},
        {"perft x over.ksv", 1},
        {"play", 1},
        {"play over.ksv --level 6", 1},
        {"play over.ksv --movetime", 1},
        {"play over.ksv --bogus", 1},
        {"walk over.ksv", 1},
    };
    for (const auto& c : cases) {
        const EngineRun run = RunEngine(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_FALSE(ReadStderr().empty()) << c.args;
    }
}

// A position given as FEN gets its best lines, best first, each a line of its own turns; a
// position the endgame database holds gets the database's verdict too.
TEST_F(EngineCli, AnalyzeGivesAFensBestLinesAndTheDatabasesVerdict) {
    const EngineRun start = RunEngine("analyze --fen W:W25-32:B1-8 --lines 3 --movetime 50");
    ASSERT_EQ(start.status, 0) << ReadStderr();
    std::istringstream out(start.out);
    std::string line;
    std::string best;
    std::vector<std::pair<double, std::string>> lines;
    while (std::getline(out, line)) {
        if (line.starts_with("best ")) {
            best = line.substr(5);
        } else if (line.starts_with("line ")) {
            const std::size_t eval = line.find(" eval ");
            const std::size_t turns = line.find(": ");
            ASSERT_NE(eval, std::string::npos) << line;
            ASSERT_NE(turns, std::string::npos) << line;
            lines.emplace_back(std::stod(line.substr(eval + 6)), line.substr(turns + 2));
        }
    }
    ASSERT_EQ(lines.size(), 3u) << start.out;
    EXPECT_TRUE(lines[0].second.starts_with(best + " ")) << start.out;
    EXPECT_GE(lines[1].first, lines[2].first) << start.out;
    std::set<std::string> firstTurns;
    for (const auto& [eval, turns] : lines) {
        firstTurns.insert(turns.substr(0, turns.find(' ')));
    }
    EXPECT_EQ(firstTurns.size(), 3u) << "three different first turns: " << start.out;

    ASSERT_EQ(RunEngine("egdb build db --pieces 3").status, 0) << ReadStderr();
    // A white king and man against a lone black king: the database knows the win.
    const EngineRun ending = RunEngine("analyze --fen W:WK29,22:BK4 --egdb db --movetime 50");
    ASSERT_EQ(ending.status, 0) << ReadStderr();
    EXPECT_NE(ending.out.find("\negdb win in "), std::string::npos) << ending.out;

    const EngineRun over = RunEngine("analyze --fen W:W21:B");
    EXPECT_EQ(over.status, 3);
    EXPECT_EQ(ReadStderr(), "pelmo-engine: the game in the FEN is over: the other side has no "
                            "pieces\n");
    EXPECT_EQ(RunEngine("analyze --fen W:W99:B1").status, 1);
}

struct Refusal {
    const char* args;
    std::string message;
};

// Each invocation exits with the status, prints nothing on stdout and exactly its message (and
// nothing more) on stderr.
template <std::size_t N> void ExpectRefusals(const Refusal (&cases)[N], int status) {
    for (const Refusal& c : cases) {
        const EngineRun run = RunEngine(c.args);
        EXPECT_EQ(run.status, status) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(ReadStderr(), c.message + "\n") << c.args;
    }
}

// Every way to call the program wrongly is told by one line naming the argument at fault and
// its value, and nothing runs.
TEST_F(EngineCli, BadInvocationsNameTheirFault) {
    Save("start.ksv", TFigurky(), White);
    const std::string commands = "(perft, play, analyze, egdb build, egdb verify)";
    const Refusal cases[] = {
        {"", "usage: pelmo-engine COMMAND ... " + commands +
                 "; pelmo-engine help gives each one's usage"},
        {"walk start.ksv", "pelmo-engine: walk: not a command " + commands},
        {"egdb", "pelmo-engine: egdb: not a command " + commands},
        {"egdb fly db", "pelmo-engine: egdb fly: not a command " + commands},
        {"help walk", "pelmo-engine: help: no command walk " + commands},
        {"help egdb fly", "pelmo-engine: help: no command egdb fly " + commands},
        {"help 'egdb  fly'", "pelmo-engine: help: no command egdb fly " + commands},
        {"perft", "pelmo-engine: perft: missing DEPTH"},
        {"perft 3", "pelmo-engine: perft: missing FILE"},
        {"perft x start.ksv", "pelmo-engine: DEPTH x: not a number of turns"},
        {"perft -1 start.ksv", "pelmo-engine: DEPTH -1: not a number of turns"},
        {"perft 11 start.ksv", "pelmo-engine: DEPTH 11: must be from 0 to 10"},
        {"perft 99999999999999999999999 start.ksv",
         "pelmo-engine: DEPTH 99999999999999999999999: must be from 0 to 10"},
        {"perft 3 start.ksv start.ksv", "pelmo-engine: perft: one argument too many: start.ksv"},
        {"play", "pelmo-engine: play: missing FILE"},
        {"play start.ksv --movetime abc",
         "pelmo-engine: --movetime abc: not a number of milliseconds"},
        {"play start.ksv --movetime 0", "pelmo-engine: --movetime 0: must be at least 1"},
        {"play start.ksv --movetime 1e3",
         "pelmo-engine: --movetime 1e3: not a number of milliseconds"},
        {"play start.ksv --movetime", "pelmo-engine: --movetime: needs a number of milliseconds"},
        {"play start.ksv --level 6", "pelmo-engine: --level 6: must be from 1 to 5"},
        {"play start.ksv --level 0", "pelmo-engine: --level 0: must be from 1 to 5"},
        {"play start.ksv --level ' 2'", "pelmo-engine: --level  2: not a level"},
        {"play start.ksv --seed -1", "pelmo-engine: --seed -1: not a seed"},
        {"play start.ksv --egdb", "pelmo-engine: --egdb: needs a folder"},
        {"play start.ksv --bogus", "pelmo-engine: --bogus: not an option of play"},
        {"play --pv", "pelmo-engine: play: missing FILE"},
        {"analyze start.ksv --level 3", "pelmo-engine: --level: not an option of analyze"},
        {"analyze start.ksv --max-turns 0",
         "pelmo-engine: --max-turns 0: must be from 1 to 1000000"},
        {"analyze", "pelmo-engine: analyze: needs FILE or --fen FEN"},
        {"analyze start.ksv --fen W:W21:B1", "pelmo-engine: analyze: FILE and --fen: give one"},
        {"analyze --fen", "pelmo-engine: --fen: needs a position"},
        {"analyze --fen W:W21:B1 --lines 0", "pelmo-engine: --lines 0: must be from 1 to 10"},
        {"analyze --fen W:W21:B1 --lines 11", "pelmo-engine: --lines 11: must be from 1 to 10"},
        {"egdb build", "pelmo-engine: egdb build: missing DIR"},
        {"egdb build db --pieces 6", "pelmo-engine: --pieces 6: must be from 2 to 5"},
        {"egdb build db --threads 2x", "pelmo-engine: --threads 2x: not a number of threads"},
        {"egdb build db --depth 3", "pelmo-engine: --depth: not an option of egdb build"},
        {"egdb verify db --depth 13", "pelmo-engine: --depth 13: must be from 1 to 12"},
        {"egdb verify db --positions 0",
         "pelmo-engine: --positions 0: must be from 1 to 100000000"},
    };
    ExpectRefusals(cases, 1);
    EXPECT_FALSE(std::filesystem::exists("db")) << "a refused build makes no folder";
}

// The usage is where the limits the reader enforces are written down, for every command.
TEST_F(EngineCli, HelpGivesEveryCommandWithItsLimits) {
    const EngineRun all = RunEngine("help");
    EXPECT_EQ(all.status, 0);
    for (const char* text :
         {"usage: pelmo-engine perft DEPTH FILE\n", "usage: pelmo-engine play FILE [options]\n",
          "usage: pelmo-engine analyze [FILE] [options]\n", "(1 to 10)",
          "usage: pelmo-engine egdb build DIR [options]\n",
          "usage: pelmo-engine egdb verify DIR [options]\n", "(0 to 10)", "(1 to 5)",
          "larger values are taken as 600000", "(1 to 1000000)", "(2 to 5)", "(1 to 256)",
          "(1 to 12)", "100000000)", "Exit status"}) {
        EXPECT_NE(all.out.find(text), std::string::npos) << text;
    }
    std::istringstream lines(all.out);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
    }
    const EngineRun play = RunEngine("play --help");
    EXPECT_EQ(play.status, 0);
    EXPECT_TRUE(play.out.starts_with("usage: pelmo-engine play FILE [options]\n")) << play.out;
    EXPECT_EQ(play.out.find("analyze"), std::string::npos) << play.out;
    // A command of two words may be asked for as one argument too, and "egdb" alone gives both.
    const std::string verify = RunEngine("egdb verify --help").out;
    const std::string build = RunEngine("egdb build --help").out;
    EXPECT_EQ(RunEngine("help egdb verify").out, verify);
    EXPECT_EQ(RunEngine("help 'egdb verify'").out, verify);
    EXPECT_EQ(RunEngine("help egdb").out, build + "\n" + verify);
}

// A value beyond the top of a capped range is taken as the top, with a note; a larger number
// than 64 bits hold is still only a large number.
TEST_F(EngineCli, CapsTheMoveTimeItDoesNotRefuse) {
    // Two men against one: the search solves it at once, whatever time it is given.
    Save("block.ksv", pelmo::testing::ParsePosition("W M 5 6; W M 7 6; B M 7 4"), White);
    const EngineRun plain = RunEngine("play block.ksv --movetime 100");
    ASSERT_EQ(plain.status, 0) << ReadStderr();
    for (const char* ms : {"99999999999", "99999999999999999999999"}) {
        const EngineRun capped = RunEngine(std::string("play block.ksv --movetime ") + ms);
        EXPECT_EQ(capped.status, 0) << ms;
        EXPECT_EQ(capped.out, plain.out) << ms;
        EXPECT_EQ(ReadStderr(), std::string("pelmo-engine: --movetime ") + ms +
                                    ": taken as 600000, the most it may be\n");
    }
    EXPECT_EQ(RunEngine("analyze block.ksv --movetime 99999999999").status, 0) << ReadStderr();
}

// perft splits its count into parts for its progress: the parts must add up to the engine's
// own count, from the start and from a position of kings, at the deepest depth allowed too.
TEST_F(EngineCli, PerftCountsAsTheEngineDoesUpToItsMaximumDepth) {
    const char* kings = "W K 0 7; W K 2 7; W M 5 6; B K 7 0; B M 3 2; B M 6 1";
    Save("kings.ksv", pelmo::testing::ParsePosition(kings), White);
    Save("start.ksv", TFigurky(), White);
    Save("tiny.ksv", pelmo::testing::ParsePosition("W M 5 6; B M 1 2"), White);
    const Position kingsPosition = testing::MakePosition(kings, White);
    const Position tinyPosition = testing::MakePosition("W M 5 6; B M 1 2", White);
    const struct {
        std::string args;
        std::uint64_t count;
    } cases[] = {
        {"perft 0 start.ksv", 1},
        {"perft 2 start.ksv", Perft(StartPosition(), Rules{}, 2)},
        {"perft 5 start.ksv", Perft(StartPosition(), Rules{}, 5)},
        {"perft 4 kings.ksv", Perft(kingsPosition, Rules{}, 4)},
        {"perft 10 tiny.ksv", Perft(tinyPosition, Rules{}, 10)},
    };
    for (const auto& c : cases) {
        const EngineRun run = RunEngine(c.args);
        EXPECT_EQ(run.status, 0) << c.args << ReadStderr();
        EXPECT_EQ(run.out, std::to_string(c.count) + "\n") << c.args;
        EXPECT_EQ(ReadStderr(), "") << c.args << ": a quick count tells no progress";
    }
}

// A long run tells how far it has got once it has taken a while, and only then.
TEST(EngineCliProgress, TellsOnlyPastItsQuietTime) {
    std::ostringstream quiet, told;
    cli::Progress patient("perft", "parts", quiet, std::chrono::hours(1));
    cli::Progress eager("perft", "parts", told, std::chrono::seconds(0));
    for (int done = 1; done <= 3; ++done) {
        patient.Report(done, 3);
        eager.Report(done, 3);
    }
    EXPECT_EQ(quiet.str(), "");
    EXPECT_TRUE(told.str().starts_with("pelmo-engine: perft: 1 of 3 parts, 0 s\n")) << told.str();
    EXPECT_NE(told.str().find("pelmo-engine: perft: 3 of 3 parts, "), std::string::npos);
}

// Two kings walking back and forth: a legal record as long as one likes.
std::string KingsWalking(int fullTurns) {
    std::string record = "[GameType \"29,W,8,8,N2,0\"]\n[FEN \"W:WK29:BK4\"]\n";
    for (int i = 0; i < fullTurns; ++i) {
        record += std::to_string(i + 1) + (i % 2 == 0 ? ". 29-25 4-8 " : ". 25-29 8-4 ");
    }
    return record + "*\n";
}

int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(EngineCli, AnalyzeReviewsARecordOnlyAsFarAsItsTurnLimit) {
    std::ofstream("short.pdn") << KingsWalking(3);
    const EngineRun whole = RunEngine("analyze short.pdn --max-turns 6");
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(LineCount(whole.out), 6) << whole.out;
    EXPECT_EQ(ReadStderr(), "");

    std::ofstream("long.pdn") << KingsWalking(600);
    const EngineRun limited = RunEngine("analyze long.pdn --max-turns 7");
    EXPECT_EQ(limited.status, 0);
    EXPECT_EQ(LineCount(limited.out), 7) << limited.out;
    EXPECT_EQ(ReadStderr(),
              "pelmo-engine: long.pdn holds 1200 turns: the first 7 are reviewed (--max-turns)\n");

    const EngineRun byDefault = RunEngine("analyze long.pdn");
    EXPECT_EQ(byDefault.status, 0);
    EXPECT_EQ(LineCount(byDefault.out), 1000);
    EXPECT_TRUE(ReadStderr().starts_with(
        "pelmo-engine: long.pdn holds 1200 turns: the first 1000 are reviewed (--max-turns)\n"));
}

// A game record is told by its contents or by its extension in any case; anything else is
// read as a saved game.
TEST_F(EngineCli, ReadsARecordByItsContentsOrAnExtensionInAnyCase) {
    const std::string record = "[GameType \"Pelmo\"]\n1. 25-22 5-9 2. 26-23 6-10 *\n";
    std::ofstream("game.pdn") << record;
    const ImportedGame imported = ParsePdn(record, PlayOptions{.NoMoveIsDraw = true});
    Save("game.ksv", imported.State.Pieces, imported.State.Referee.Turn);
    const EngineRun expected = RunEngine("play game.pdn --level 2 --seed 3");
    ASSERT_EQ(expected.status, 0) << ReadStderr();
    ASSERT_EQ(RunEngine("play game.ksv --level 2 --seed 3").out, expected.out);
    // A record in UTF-8 with its byte order mark, and one with blank lines before its tags.
    std::ofstream("marked") << "\xEF\xBB\xBF" << record;
    std::ofstream("spaced.txt") << "\r\n\r\n  " << record;
    std::ofstream("cut.Pdn") << "1. 25-22 5-9";
    for (const char* name : {"G.PDN", "game.Pdn", "record.ksv", "noextension"}) {
        std::filesystem::copy_file("game.pdn", name);
    }
    for (const char* name :
         {"G.PDN", "game.Pdn", "record.ksv", "noextension", "marked", "spaced.txt"}) {
        const EngineRun run = RunEngine(std::string("play ") + name + " --level 2 --seed 3");
        EXPECT_EQ(run.status, 0) << name << ": " << ReadStderr();
        EXPECT_EQ(run.out, expected.out) << name;
    }
    const EngineRun analyzed = RunEngine("analyze G.PDN --movetime 20");
    EXPECT_EQ(analyzed.status, 0) << ReadStderr();
    EXPECT_EQ(LineCount(analyzed.out), 4) << analyzed.out;
    // A saved game under another name is still a saved game; a cut record named .Pdn a record.
    std::filesystem::copy_file("game.ksv", "saved.txt");
    EXPECT_EQ(RunEngine("play saved.txt --level 2 --seed 3").out, expected.out);
    EXPECT_EQ(RunEngine("play cut.Pdn").status, 2);
    EXPECT_EQ(ReadStderr(),
              "pelmo-engine: cannot read cut.Pdn: the game record is incomplete or damaged\n");
}

// What stands where a game file should be, made in the test's folder.
struct FileKindCase {
    const char* kind;
    void (*make)(const char* name);
    const char* reason;
};

void PrintTo(const FileKindCase& c, std::ostream* out) {
    *out << c.kind;
}

class EngineCliFileKind : public EngineCli, public ::testing::WithParamInterface<FileKindCase> {};

// Each command says which kind of file it could not read, and none hangs on a FIFO.
TEST_P(EngineCliFileKind, SaysWhatTheFileIs) {
    const FileKindCase& c = GetParam();
    if (std::string(c.kind) == "unreadable" && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file whatever its permission bits say";
    }
    for (const char* name : {"game.pdn", "game.ksv"}) {
        c.make(name);
        for (const std::string command : {"perft 2 ", "play ", "analyze "}) {
            const EngineRun run = RunEngine(command + name);
            EXPECT_EQ(run.status, 2) << command << name;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(ReadStderr(),
                      std::string("pelmo-engine: cannot read ") + name + ": " + c.reason + "\n")
                << command << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EngineCliFileKind,
    ::testing::Values(
        FileKindCase{"missing", [](const char*) {}, "no such file"},
        FileKindCase{"folder", [](const char* name) { std::filesystem::create_directory(name); },
                     "it is a folder"},
        FileKindCase{"fifo", [](const char* name) { ASSERT_EQ(::mkfifo(name, 0644), 0); },
                     "it is a FIFO, not a file"},
        FileKindCase{"unreadable",
                     [](const char* name) {
                         std::ofstream(name) << "[GameType \"Pelmo\"]\n*\n";
                         std::filesystem::permissions(name, std::filesystem::perms::none);
                     },
                     "cannot open it: Permission denied"}),
    [](const ::testing::TestParamInfo<FileKindCase>& info) { return info.param.kind; });

// The record reader's refusals, in the window's Slovak, reach the command line in English.
TEST_F(EngineCli, TellsWhyARecordIsRefusedInEnglish) {
    const std::string head = "[GameType \"29,W,8,8,N2,0\"]\n";
    const struct {
        const char* name;
        std::string content;
        const char* reason;
    } cases[] = {
        {"empty.pdn", "  \n", "the file holds no game record"},
        {"binary.pdn", std::string("\x01\x02\x03", 3), "not a game record in text"},
        {"cut.pdn", head + "1. 26-22", "the game record is incomplete or damaged"},
        {"other.pdn", "[GameType \"20\"]\n1. 32-28 *\n",
         "the record is of another game, not of Pelmo"},
        {"start.pdn", head + "[FEN \"W:Wxx:B1\"]\n*\n",
         "the record's starting position cannot be read"},
        {"unreadable.pdn", head + "1. 26/22 *\n", "White's turn 1 \"26/22\" cannot be read"},
        {"illegal.pdn", head + "1. 26-22 6-1 *\n", "Black's turn 1 \"6-1\" is against the rules"},
        {"after.pdn", head + "[FEN \"W:W18:B14\"]\n1. 18x9 5-1 2-0\n",
         "Black's turn 1 \"5-1\" comes after the end of the game"},
        {"tag.pdn", head + "[Result \"2-0\"]\n1. 26-22 *\n",
         "the Result tag (2-0) differs from the result at the end of the record (*)"},
        {"result.pdn", head + "1. 26-22 2-0\n",
         "the record's result 2-0 does not match the game: by the rules it has not ended (*)"},
        {"ended.pdn", head + "[FEN \"W:W18:B14\"]\n1. 18x9 0-2\n",
         "the record's result 0-2 does not match the game: by the rules it ended 2-0"},
    };
    for (const auto& c : cases) {
        std::ofstream(c.name, std::ios::binary) << c.content;
        const EngineRun run = RunEngine(std::string("play ") + c.name);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(ReadStderr(),
                  std::string("pelmo-engine: cannot read ") + c.name + ": " + c.reason + "\n");
    }
}

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every pattern the record reader words its refusals by has its English, so that no Slovak
// can reach the command line, however the pattern's parts are filled.
TEST(EngineCliMessages, EveryRecordRefusalHasItsEnglish) {
    for (const char* pattern : kPdnMessagePatterns) {
        std::string filled = pattern;
        for (const char* hole : {"%1", "%2"}) {
            if (const std::size_t at = filled.find(hole); at != std::string::npos) {
                filled.replace(at, 2, "2-0");
            }
        }
        const std::string english = cli::RecordMessageInEnglish(filled);
        EXPECT_TRUE(IsAscii(english)) << pattern << " -> " << english;
        EXPECT_NE(english, "the record cannot be read") << pattern;
    }
    // Two lines, the first naming a turn by a pattern of its own.
    EXPECT_EQ(cli::RecordMessageInEnglish("Ťah 12. čierneho „h3 9-14“ sa nedá prečítať.\r\n"
                                          "Hra bola hraná s iným nastavením „Ak nie je možný "
                                          "ťah...“."),
              "Black's turn 12 \"h3 9-14\" cannot be read; the game was played under the other "
              "rule for a side without a move (see --no-move-loses)");
    EXPECT_EQ(cli::RecordMessageInEnglish("Niečo celkom nové."), "the record cannot be read");
}

// egdb build looks at its folder before it spends minutes building; verify and play --egdb
// say which file is missing or what stands in its place.
TEST_F(EngineCli, EndgameFoldersAreCheckedBeforeTheWork) {
    std::ofstream("afile") << "not a folder";
    std::filesystem::create_directories("taken/endgame-draw.bin");
    ::mkfifo("piped", 0755);
    std::filesystem::create_directory("fifo");
    ASSERT_EQ(::mkfifo("fifo/endgame-draw.bin", 0644), 0);
    Save("start.ksv", TFigurky(), White);
    const Refusal cases[] = {
        {"egdb build afile", "pelmo-engine: cannot build into afile: it is not a folder"},
        {"egdb build afile/db",
         "pelmo-engine: cannot build into afile/db: cannot make the folder: Not a directory"},
        {"egdb build piped", "pelmo-engine: cannot build into piped: it is not a folder"},
        {"egdb build taken", "pelmo-engine: cannot build into taken: "
                             "taken/endgame-draw.bin is there and is not a file"},
        {"egdb verify nothing", "pelmo-engine: cannot read nothing/endgame-draw.bin: no such file"},
        {"egdb verify taken", "pelmo-engine: cannot read taken/endgame-draw.bin: it is a folder"},
        {"egdb verify fifo",
         "pelmo-engine: cannot read fifo/endgame-draw.bin: it is a FIFO, not a file"},
        {"play start.ksv --egdb nothing",
         "pelmo-engine: cannot read nothing/endgame-draw.bin: no such file"},
    };
    ExpectRefusals(cases, 2);
    std::ifstream in("afile");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a folder");
}

} // namespace
} // namespace pelmo::engine
