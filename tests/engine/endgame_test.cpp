// The endgame database: solved by retrograde analysis, checked against a plain search that
// only asks whether a side can force the end within n turns; its bytes; the search playing
// from it.

#include "../persistence/temp_folder.h"
#include "engine/endgame.h"
#include "engine/search.h"
#include "make_position.h"
#include "persistence/saved_game.h"
#include "support/positions.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

namespace pelmo::engine {
namespace {

#ifndef PELMO_ENDGAME_TEST_PIECES
#define PELMO_ENDGAME_TEST_PIECES 3
#endif

using testing::MakePosition;

class Endgame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (bool draw : {true, false}) {
            const auto bytes =
                BuildEndgameDatabase(PELMO_ENDGAME_TEST_PIECES, Rules{.NoMoveIsDraw = draw}, {},
                                     nullptr, draw ? &report_ : nullptr);
            ASSERT_TRUE(bytes.has_value());
            (draw ? drawBytes_ : lossBytes_) = *bytes;
        }
    }
    static const EndgameDatabase& Db(bool draw) {
        static const EndgameDatabase drawDb = *EndgameDatabase::FromBytes(drawBytes_);
        static const EndgameDatabase lossDb = *EndgameDatabase::FromBytes(lossBytes_);
        return draw ? drawDb : lossDb;
    }
    static std::vector<std::uint8_t> drawBytes_, lossBytes_;
    static EndgameBuildReport report_;
};
std::vector<std::uint8_t> Endgame::drawBytes_, Endgame::lossBytes_;
EndgameBuildReport Endgame::report_;

TEST_F(Endgame, AgreesWithAPlainSearchUnderBothRules) {
    for (bool draw : {true, false}) {
        SCOPED_TRACE(draw ? "no move is a draw" : "no move loses");
        const EndgameCheck check = VerifyEndgameDatabase(Db(draw), 400, 7, 17);
        EXPECT_EQ(check.Mismatches, 0u) << check.FirstMismatch;
        // The search plays each of them as the database says: the fastest win, the longest
        // loss.
        EXPECT_EQ(check.Misplayed, 0u) << check.FirstMisplayed;
        EXPECT_EQ(check.Checked, 400u);
        EXPECT_GT(check.Decided, 40u);
    }
}

TEST_F(Endgame, KnownPositions) {
    using R = EndgameValue::Result;
    const struct {
        const char* pieces;
        int side;
        bool draw;
        EndgameValue value;
    } cases[] = {
        // The king takes the last man at once.
        {"W K 2 5; B M 3 4", White, true, {R::Win, 1}},
        // Black to move with its man in front of the king: any step is taken.
        {"W K 2 5; B M 3 2", Black, true, {R::Loss, 2}},
        // Black's man on (7, 4) blocked by White's on (7, 6) and (6, 5)... after White steps
        // there it has no move: a win only when that loses.
        {"W M 5 6; W M 7 6; B M 7 4", White, false, {R::Win, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        const Position p = MakePosition(c.pieces, c.side);
        if (std::popcount(p.Occupied()) > Db(c.draw).MaxPieces()) {
            continue; // the sanitizers' build solves two pieces only
        }
        ASSERT_TRUE(Db(c.draw).Covers(p, Rules{.NoMoveIsDraw = c.draw}));
        EXPECT_FALSE(Db(c.draw).Covers(p, Rules{.NoMoveIsDraw = !c.draw}));
        EXPECT_EQ(Db(c.draw).Probe(p), c.value);
    }
    EXPECT_FALSE(Db(true).Probe(StartPosition()).has_value());
}

TEST_F(Endgame, CountsAreTheSameForBothColours) {
    ASSERT_FALSE(report_.Materials.empty());
    for (const EndgameMaterialStats& m : report_.Materials) {
        EXPECT_EQ(m.Won + m.Lost + m.Drawn, m.Positions) << m.Name;
        const std::size_t dash = m.Name.find('-');
        const std::string mirrored = m.Name.substr(dash + 1) + "-" + m.Name.substr(0, dash);
        const auto other = std::find_if(report_.Materials.begin(), report_.Materials.end(),
                                        [&](const auto& o) { return o.Name == mirrored; });
        ASSERT_NE(other, report_.Materials.end()) << m.Name;
        EXPECT_EQ(other->Won, m.Won) << m.Name;
        EXPECT_EQ(other->Lost, m.Lost) << m.Name;
    }
}

// The threads share the material's positions and the huff values they have worked out: the
// bytes must not depend on how many there are.
TEST_F(Endgame, SeveralThreadsBuildTheSameBytes) {
    const auto bytes =
        BuildEndgameDatabase(PELMO_ENDGAME_TEST_PIECES, Rules{}, {}, nullptr, nullptr, 3);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, drawBytes_);
}

// A build stopped after some of its materials, or cut off in the middle of one, goes on from
// the whole materials it wrote and gives the bytes of a build never stopped; what it cannot go
// on from (damage, another rule's file) is built anew.
TEST_F(Endgame, AStoppedBuildGoesOnFromItsWholeMaterials) {
    const EndgamePlan plan{.MaxPieces = PELMO_ENDGAME_TEST_PIECES, .GameRules = Rules{}};
    std::atomic<bool> cancel{false};
    std::vector<std::uint8_t> stopped;
    int materials = 0;
    ASSERT_FALSE(BuildEndgameDatabaseInto(
        plan, {},
        [&](std::span<const std::uint8_t> more) {
            stopped.insert(stopped.end(), more.begin(), more.end());
            // The front, then the materials.
            cancel = ++materials == 4;
        },
        {}, &cancel));
    ASSERT_LT(stopped.size(), drawBytes_.size());
    EXPECT_TRUE(std::equal(stopped.begin(), stopped.end(), drawBytes_.begin()));
    EXPECT_FALSE(EndgameDatabase::FromBytes(stopped).has_value());
    const auto goOn = [&](std::vector<std::uint8_t> done) {
        done.resize(EndgameResumeLength(done, plan));
        std::vector<std::uint8_t> bytes = done;
        EndgameBuildReport report;
        EXPECT_TRUE(BuildEndgameDatabaseInto(
            plan, done,
            [&](std::span<const std::uint8_t> more) {
                bytes.insert(bytes.end(), more.begin(), more.end());
            },
            {}, nullptr, &report));
        return std::pair(bytes, report.Materials.size());
    };
    const std::size_t all = report_.Materials.size();
    std::vector<std::uint8_t> cut = drawBytes_;
    cut.resize(cut.size() - 10);
    std::vector<std::uint8_t> damaged = stopped;
    damaged.back() ^= 1;
    const struct {
        const char* what;
        std::vector<std::uint8_t> done;
        std::size_t solved; // materials solved anew
    } cases[] = {
        {"stopped after three materials", stopped, all - 3},
        {"cut off in the last material", cut, 1},
        {"the third material's values damaged", damaged, all - 2},
        {"whole", drawBytes_, 0},
        {"nothing", {}, all},
        {"the other rule's", lossBytes_, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [bytes, solved] = goOn(c.done);
        EXPECT_EQ(bytes, drawBytes_);
        EXPECT_EQ(solved, c.solved);
    }
}

// Every damage a kept file can come to is refused, with what is wrong in words; a sound file
// of the rule asked for is read, and one of the other rule only by FromBytes, which takes
// either.
TEST_F(Endgame, LoadingRefusesEachDamageWithItsReason) {
    using D = EndgameDamage;
    const std::vector<std::uint8_t>& sound = drawBytes_;
    // The file ends with the values of its last material, far longer than `tail` bytes even
    // in the sanitizers' small database: damage there is in values, not in a header.
    const std::size_t tail = 256;
    const std::size_t deep = sound.size() - tail;
    const auto changed = [&](auto change) {
        std::vector<std::uint8_t> bytes = sound;
        change(bytes);
        return bytes;
    };
    const auto flip = [](std::vector<std::uint8_t>& bytes, std::size_t bit) {
        bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    };
    std::mt19937_64 rng(29);
    const auto flipHundred = [&](std::vector<std::uint8_t>& bytes) {
        std::uniform_int_distribution<std::size_t> bit(8 * deep, 8 * bytes.size() - 1);
        for (int n = 0; n < 100; ++n) {
            flip(bytes, bit(rng));
        }
    };
    const struct {
        const char* damage;
        std::vector<std::uint8_t> bytes;
        D expected;
        const char* says;
    } cases[] = {
        {"the last values turned over", changed([&](auto& b) {
             std::for_each(b.begin() + static_cast<long>(deep), b.end(),
                           [](auto& v) { v ^= 0xff; });
         }),
         D::Block, "fails its check sum"},
        {"one bit flipped in the values", changed([&](auto& b) { flip(b, 8 * deep + 3); }),
         D::Block, "fails its check sum"},
        {"a hundred bits flipped in the values", changed(flipHundred), D::Block,
         "fails its check sum"},
        {"one bit flipped in the first material's header",
         changed([&](auto& b) { flip(b, 8 * 20 + 1); }), D::Header, "damaged header"},
        {"the number of materials changed", changed([&](auto& b) { flip(b, 8 * 11); }), D::Header,
         "damaged header"},
        {"the rule's bit flipped", changed([&](auto& b) { flip(b, 8 * 10); }), D::Header,
         "damaged header"},
        {"the last byte cut off", changed([](auto& b) { b.pop_back(); }), D::Truncated,
         "cut short"},
        {"cut in the header", changed([](auto& b) { b.resize(20); }), D::Truncated,
         "cut short in its header"},
        {"a byte more", changed([](auto& b) { b.push_back(0); }), D::TooLong, "too long"},
        {"the other rule's file", lossBytes_, D::OtherRule, "other rule"},
        {"the first format", changed([](auto& b) { b[8] = 1; }), D::OlderFormat,
         "older format (version 1)"},
        {"the second format", changed([](auto& b) { b[8] = 2; }), D::OlderFormat,
         "older format (version 2)"},
        {"a later format", changed([](auto& b) { b[8] = 4; }), D::NewerFormat, "newer format"},
        {"another file", changed([](auto& b) { b[0] = 'X'; }), D::NotADatabase,
         "no endgame database"},
        {"empty", {}, D::Empty, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const EndgameLoad load = EndgameDatabase::Load(c.bytes, Rules{.NoMoveIsDraw = true});
        EXPECT_FALSE(load.Database.has_value());
        EXPECT_EQ(load.Damage, c.expected);
        EXPECT_NE(load.Reason.find(c.says), std::string::npos) << load.Reason;
        EXPECT_EQ(load.Block >= 0, c.expected == D::Block);
        EXPECT_EQ(EndgameDatabase::FromBytes(c.bytes).has_value(), c.expected == D::OtherRule);
    }
    for (bool draw : {true, false}) {
        const EndgameLoad load =
            EndgameDatabase::Load(draw ? drawBytes_ : lossBytes_, Rules{.NoMoveIsDraw = draw});
        ASSERT_TRUE(load.Database.has_value()) << load.Reason;
        EXPECT_EQ(load.Damage, D::None);
        EXPECT_EQ(load.Database->GameRules().NoMoveIsDraw, draw);
        EXPECT_EQ(load.Database->Probe(MakePosition("W K 2 5; B M 3 4", White)),
                  Db(draw).Probe(MakePosition("W K 2 5; B M 3 4", White)));
    }
}

// Bytes the caller holds (a file mapped into memory) are read where they are: the database
// and its copies keep what holds them, and let it go with the last of them; damaged ones are
// refused as a copy would be.
TEST_F(Endgame, ReadsBytesTheCallerHoldsWhereTheyAreAndKeepsTheirKeeper) {
    auto held = std::make_shared<std::vector<std::uint8_t>>(drawBytes_);
    const std::weak_ptr<std::vector<std::uint8_t>> watch = held;
    const Position p = MakePosition("W K 2 5; B M 3 4", White);
    std::optional<EndgameDatabase> copy;
    {
        EndgameLoad load = EndgameDatabase::Load(*held, held, Rules{.NoMoveIsDraw = true});
        held.reset();
        ASSERT_TRUE(load.Database.has_value()) << load.Reason;
        EXPECT_FALSE(watch.expired());
        copy = *load.Database;
        EXPECT_EQ(load.Database->Probe(p), Db(true).Probe(p));
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(copy->Probe(p), Db(true).Probe(p));
    copy.reset();
    EXPECT_TRUE(watch.expired());

    std::vector<std::uint8_t> damaged = drawBytes_;
    damaged[damaged.size() / 2] ^= 1;
    const EndgameLoad refused = EndgameDatabase::Load(std::span<const std::uint8_t>(damaged),
                                                      nullptr, Rules{.NoMoveIsDraw = true});
    EXPECT_FALSE(refused.Database.has_value());
    EXPECT_EQ(refused.Damage, EndgameDamage::Block);
    EXPECT_EQ(EndgameDatabase::Load(std::span<const std::uint8_t>(lossBytes_), nullptr,
                                    Rules{.NoMoveIsDraw = true})
                  .Damage,
              EndgameDamage::OtherRule);
}

// What a database holds, for the holder that builds one anew when it holds fewer endings than
// it uses (of five pieces: the four kings against one piece of an earlier build, or all).
TEST_F(Endgame, HoldsThePlansOfNoMoreThanItsMaterials) {
    const auto plan = [](int pieces, EndgameFivePieces five) {
        return EndgamePlan{.MaxPieces = pieces, .Five = five, .GameRules = {}};
    };
    const EndgameDatabase& db = Db(true);
    ASSERT_EQ(db.MaxPieces(), PELMO_ENDGAME_TEST_PIECES);
    EXPECT_TRUE(db.Holds(plan(2, EndgameFivePieces::Named)));
    EXPECT_TRUE(db.Holds(plan(PELMO_ENDGAME_TEST_PIECES, EndgameFivePieces::Named)));
    EXPECT_FALSE(db.Holds(plan(PELMO_ENDGAME_TEST_PIECES + 1, EndgameFivePieces::Named)));
    EXPECT_FALSE(db.Holds(plan(5, EndgameFivePieces::Every)));
    const EndgameDatabase two = *EndgameDatabase::FromBytes(*BuildEndgameDatabase(2, Rules{}));
    EXPECT_TRUE(two.Holds(plan(2, EndgameFivePieces::Every)));
    EXPECT_FALSE(two.Holds(plan(3, EndgameFivePieces::Named)));
}

TEST_F(Endgame, BuildingReportsProgressEvenlyAndStopsWhenCancelled) {
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    const auto bytes = BuildEndgameDatabase(
        PELMO_ENDGAME_TEST_PIECES, Rules{},
        [&](std::size_t done, std::size_t all) { calls.emplace_back(done, all); });
    EXPECT_TRUE(bytes.has_value());
    ASSERT_FALSE(calls.empty());
    for (std::size_t n = 1; n < calls.size(); ++n) {
        EXPECT_GT(calls[n].first, calls[n - 1].first);
        EXPECT_EQ(calls[n].second, calls[0].second);
    }
    EXPECT_EQ(calls.back().first, calls.back().second);
    // Counted in positions, not in materials.
    EXPECT_GT(calls.back().second, report_.Materials.size());
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(BuildEndgameDatabase(2, Rules{}, {}, &cancel).has_value());
}

// Stopped from another thread once it is into the materials of most pieces, the build gives
// up without finishing them (one piece more than the fixture takes seconds).
TEST(EndgameCancel, AStopFromAnotherThreadEndsABuildMidway) {
    std::atomic<bool> cancel{false};
    std::size_t last = 0;
    std::thread stopper;
    const auto progress = [&](std::size_t done, std::size_t all) {
        last = done;
        EXPECT_LT(done, all);
        if (20 * done >= all && !stopper.joinable()) {
            stopper = std::thread([&] { cancel = true; });
        }
    };
    const auto bytes =
        BuildEndgameDatabase(PELMO_ENDGAME_TEST_PIECES + 1, Rules{}, progress, &cancel, nullptr, 2);
    ASSERT_TRUE(stopper.joinable());
    stopper.join();
    EXPECT_FALSE(bytes.has_value());
    EXPECT_GT(last, 0u);
}

// pelmo-engine egdb as a script runs it: each rule's file, a line per material with its
// counts, packed size and time, then the check against the plain search; bad options are a
// usage error.
class EndgameTool : public pelmo::testing::TempFolderTest {
  protected:
    static std::pair<int, std::string> Run(const std::string& args) {
        return RunEngine("egdb " + args);
    }
    static std::pair<int, std::string> RunEngine(const std::string& args) {
        const std::string command = std::string(PELMO_ENGINE_EXE) + " " + args + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        if (pipe == nullptr) {
            return {-1, out};
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        const int raw = ::pclose(pipe);
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
    }
};

TEST_F(EndgameTool, BuildsReportsEachMaterialAndVerifies) {
    const auto [status, out] = Run("build db --pieces 2 --threads 2");
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(std::filesystem::exists("db/endgame-draw.bin"));
    EXPECT_TRUE(std::filesystem::exists("db/endgame-loss.bin"));
    std::istringstream lines(out);
    std::string line;
    int headers = 0;
    int materials = 0;
    while (std::getline(lines, line)) {
        if (line.starts_with("material")) {
            ++headers;
            for (const char* column : {"positions", "won", "lost", "drawn", "bytes", "seconds"}) {
                EXPECT_NE(line.find(column), std::string::npos) << line;
            }
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        unsigned long long positions = 0, won = 0, lost = 0, drawn = 0, bytes = 0;
        int longest = 0;
        double seconds = -1;
        if (fields >> name >> positions >> won >> lost >> drawn >> longest >> bytes >> seconds) {
            ++materials;
            EXPECT_EQ(won + lost + drawn, positions) << line;
            EXPECT_GT(bytes, 0u) << line;
            EXPECT_GE(seconds, 0) << line;
        }
    }
    EXPECT_EQ(headers, 2);
    EXPECT_EQ(materials, 8); // king or man against king or man, under each rule
    const auto [verified, report] = Run("verify db --positions 200 --pieces 2");
    EXPECT_EQ(verified, 0) << report;
    EXPECT_NE(report.find("200 positions"), std::string::npos) << report;
    EXPECT_NE(report.find(" 0 mismatches"), std::string::npos) << report;
}

// A build that was stopped leaves its .part file; --resume goes on from it (solving only the
// materials after its whole ones) to the file of a build never stopped, and without --resume
// the file is built anew.
TEST_F(EndgameTool, ResumesFromWhatAStoppedBuildLeft) {
    ASSERT_EQ(Run("build whole --pieces 2").first, 0);
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<char> whole = read("whole/endgame-draw.bin");
    std::filesystem::create_directory("db");
    for (const char* name : {"db/endgame-draw.bin.part", "db/endgame-loss.bin.part"}) {
        // Cut off in the last material's values.
        std::ofstream(name, std::ios::binary)
            .write(whole.data(), static_cast<std::streamsize>(whole.size() - 100));
    }
    const auto materials = [](const std::string& out) {
        return std::count(out.begin(), out.end(), '\n');
    };
    const auto [status, out] = Run("build db --pieces 2 --resume");
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(read("db/endgame-draw.bin"), whole);
    EXPECT_FALSE(std::filesystem::exists("db/endgame-draw.bin.part"));
    // Each rule's two lines and the last material solved again; the loss rule's .part held the
    // other rule's bytes, so all of its materials are.
    const auto [again, fresh] = Run("build db --pieces 2");
    ASSERT_EQ(again, 0) << fresh;
    EXPECT_EQ(materials(out), 2 + 1 + 2 + 4) << out;
    EXPECT_EQ(materials(fresh), 2 + 4 + 2 + 4) << fresh;
    EXPECT_EQ(read("db/endgame-draw.bin"), whole);
    EXPECT_EQ(read("db/endgame-loss.bin"), read("whole/endgame-loss.bin"));
}

TEST_F(EndgameTool, RefusesOptionsOutOfRange) {
    for (const char* args : {"build db --pieces 6", "build db --pieces 1", "build db --threads 0",
                             "build db --threads", "verify db --depth 13", "build"}) {
        EXPECT_EQ(Run(args).first, 1) << args;
    }
    EXPECT_FALSE(std::filesystem::exists("db"));
}

// A damaged file stops egdb verify and play --egdb alike: each names the file and what is
// wrong with it, says how to mend it, and fails with the status of a bad file. (A missing
// file, or something else in its place, is the command line's own test's.)
TEST_F(EndgameTool, ADamagedFileIsNamedWithItsDamage) {
    ASSERT_EQ(Run("build db --pieces 2").first, 0);
    TRozhodca referee;
    referee.Turn = White;
    std::ofstream("start.ksv", std::ios::binary) << FormatSavedGame(TFigurky(), referee, false);
    ASSERT_EQ(RunEngine("play start.ksv --egdb db").first, 0);
    const std::filesystem::path draw = "db/endgame-draw.bin";
    const std::filesystem::path loss = "db/endgame-loss.bin";
    const auto rewrite = [](const std::filesystem::path& file, auto change) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
        in.close();
        change(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    const struct {
        const char* damage;
        std::function<void()> make;
        const char* says;
    } cases[] = {
        {"the last values turned over",
         [&] {
             rewrite(draw, [](std::vector<char>& b) {
                 std::for_each(b.end() - 64, b.end(), [](char& v) { v = static_cast<char>(~v); });
             });
         },
         "fails its check sum"},
        {"the rules' files swapped",
         [&] {
             std::filesystem::rename(draw, "swap");
             std::filesystem::rename(loss, draw);
             std::filesystem::rename("swap", loss);
         },
         "other rule"},
        {"the first format", [&] { rewrite(draw, [](std::vector<char>& b) { b[8] = 1; }); },
         "older format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        std::filesystem::remove_all("db");
        ASSERT_EQ(Run("build db --pieces 2").first, 0);
        c.make();
        for (const char* command : {"egdb verify db --positions 10", "play start.ksv --egdb db"}) {
            const auto [status, out] = RunEngine(command);
            EXPECT_EQ(status, 2) << command;
            EXPECT_NE(out.find(draw.string() + " "), std::string::npos) << out;
            EXPECT_NE(out.find(c.says), std::string::npos) << out;
            EXPECT_NE(out.find("egdb build"), std::string::npos) << out;
        }
    }
}

TEST_F(Endgame, TheSearchPlaysTheFastestWinFromIt) {
    // Two kings against a man: the database knows the shortest way.
    const Position p = MakePosition("W K 0 7; W K 7 6; B M 2 1", White);
    if (Db(true).MaxPieces() < 3) {
        GTEST_SKIP() << "the sanitizers' build solves two pieces only";
    }
    const auto value = Db(true).Probe(p);
    ASSERT_TRUE(value.has_value());
    ASSERT_EQ(value->Outcome, EndgameValue::Result::Win);
    Searcher searcher(16);
    searcher.SetEndgameDatabase(&Db(true));
    const SearchResult r = searcher.Search(p, Rules{}, {});
    EXPECT_TRUE(r.Solved);
    EXPECT_EQ(r.Score, kWinScore - value->Turns);
    // Each turn of the line takes the win one turn closer.
    Position at = p;
    for (std::size_t n = 0; n + 1 < r.Pv.size(); ++n) {
        at = Play(at, r.Pv[n]);
        const auto next = Db(true).Probe(at);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->Turns, value->Turns - static_cast<int>(n) - 1);
    }
    EXPECT_EQ(r.Pv.size(), static_cast<std::size_t>(value->Turns));
}

} // namespace
} // namespace pelmo::engine
