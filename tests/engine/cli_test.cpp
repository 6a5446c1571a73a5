// pelmo-engine as a player or a script runs it: saved games in a folder, the program's
// output and exit status.

#include "../persistence/temp_folder.h"
#include "core/game.h"
#include "core/notation.h"
#include "core/turn_action.h"
#include "engine/turns.h"
#include "persistence/saved_game.h"
#include "support/positions.h"
#include "support/recording_toolkit.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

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
    void Save(const std::string& name, const TFigurky& pieces, int turn, bool chainActive = false) {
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

} // namespace
} // namespace pelmo::engine
