// pelmo-engine as a player or a script runs it: saved games in a folder, the program's
// output and exit status.

#include "../persistence/temp_folder.h"
#include "core/game.h"
#include "core/turn_action.h"
#include "engine/turns.h"
#include "persistence/pdn.h"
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

} // namespace
} // namespace pelmo::engine
