// The player's files in the real window: Qt's settings file that is not a regular one, the
// game kept for later and its failure message, the journal of the game in progress and the
// offer after an abnormal end, the one folder for the player's files, and where the move list
// opens.

#include "core/notation.h"
#include "persistence/resume_pair.h"
#include "persistence/saved_game.h"
#include "persistence/whole_file.h"
#include "support/positions.h"
#include "ui/desktop/message_place.h"
#include "ui/records/player_files.h"
#include "window_fixture.h"

#include <QDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pelmo::testing {
namespace {

class JournalTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    // The window as main() starts it: the session begins once it is up. An offer after an
    // abnormal end is answered with `answer_` and counted.
    TForm1& Start(bool begin = true) {
        TForm1& form = CreateForm();
        form.Records().ResumeFolder = QDir::current().filePath("data");
        form.Records().OldResumeFolder = QDir::current().filePath("Data");
        form.Records().AskToContinue = [this](const std::vector<InterruptedGame>& games) {
            ++asked_;
            offered_.clear();
            for (const InterruptedGame& game : games) {
                offered_.push_back(FormatSavedGame(game.Game.State));
            }
            return answer_ ? std::optional<std::size_t>(choice_) : std::nullopt;
        };
        if (begin) {
            form.Records().BeginSession();
        }
        return form;
    }

    std::string Saved() const { return FormatSavedGame(form_->Controller().Game()); }

    // The game the window's journal holds once it has caught up: the newest of the windows'
    // own files.
    std::optional<ResumePair> JournalPair() {
        EXPECT_EQ(form_->Records().FlushJournal(), std::nullopt);
        std::optional<std::filesystem::path> newest;
        std::filesystem::file_time_type newestTime;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path("data") / WindowGamesFolderName, error)) {
            if (!entry.path().filename().string().starts_with('.') &&
                (!newest || entry.last_write_time() > newestTime)) {
                newest = entry.path();
                newestTime = entry.last_write_time();
            }
        }
        return newest ? std::optional<ResumePair>(ParseResumePair(ReadWholeFile(*newest)))
                      : std::nullopt;
    }

    std::string Journaled() {
        const std::optional<ResumePair> pair = JournalPair();
        return pair ? pair->SavedGame : std::string("(none)");
    }

    void Turn(Cell from, Cell to) {
        ClickCell(from.X, from.Y);
        ClickCell(to.X, to.Y);
        QTest::keyClick(form_.get(), Qt::Key_Return);
    }

    // A game killed: its window goes without the close, as after SIGKILL its game stays where
    // the journal wrote it, and the lock on it goes. (The close writes its game elsewhere.)
    void Kill() {
        form_->Records().FlushJournal();
        form_->Records().ResumeFolder = QDir::current().filePath("elsewhere");
        DestroyForm();
    }

    void OpenPosition(const TFigurky& pieces) {
        TRozhodca referee;
        referee.Turn = White;
        const std::string path = QDir::current().filePath("position.ksv").toStdString();
        std::ofstream(path, std::ios::binary) << FormatSavedGame(pieces, referee, false);
        openAnswer_ = path;
        form_->MenuItems.at(5)->trigger();
    }

    // The last game closed, as "Pokračovať v poslednej hre" takes it.
    static std::string LastGame() {
        const std::optional<ResumePair> pair = ReadResumePair("data");
        return pair ? pair->SavedGame : std::string("(none)");
    }

    int asked_ = 0;
    bool answer_ = true;
    std::size_t choice_ = 0;
    std::vector<std::string> offered_; // the saved games of the last offer, newest first
};

const std::string kNewGame = FormatSavedGame(TFigurky(), TRozhodca(), false);

// A FIFO in the place of Qt's settings file: the window opens anyway, every choice at its
// default. Should a read block, a watchdog opens the FIFO's other end after a while, which
// lets the read end, and the test fails instead of hanging.
TEST_F(JournalTest, AFifoAtTheSettingsFileDoesNotHangTheStart) {
    ASSERT_TRUE(QDir().mkpath("pelmo-game"));
    const QByteArray fifo = QFile::encodeName(QDir::current().filePath("pelmo-game/Pelmo.conf"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::atomic<bool> built = false;
    std::atomic<bool> hung = false;
    auto watchdog = std::async(std::launch::async, [&] {
        for (int waited = 0; waited < 200 && !built; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Opening the writing end lets a blocked reader go on, and closing it gives EOF;
        // every settings object opens the file anew.
        while (!built) {
            hung = true;
            const int end = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (end >= 0) {
                ::close(end);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    TForm1& form = CreateForm();
    built = true;
    watchdog.get();
    EXPECT_FALSE(hung) << "the start waited on the FIFO";
    EXPECT_FALSE(form.Ui().TerminationRequested);
    form.MenuItems.at(kMarkLastTurnItem)->trigger(); // written nowhere, and nothing blocks
    DestroyForm();
    struct stat status {};
    ASSERT_EQ(::stat(fifo.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// The journal follows every change of the game as it happens, not only the close: a turn,
// take-back either way, an opened game. A new game with nothing played leaves the game kept
// before in place, and a position from the move list is not the game.
TEST_F(JournalTest, TheJournalFollowsTurnsTakeBackAndReplacedGames) {
    TForm1& form = Start();
    EXPECT_FALSE(QFile::exists("data/posledna_hra.dvojica")); // the new game of the start
    Turn({3, 6}, {2, 5});
    const std::string afterFirst = Saved();
    EXPECT_EQ(Journaled(), afterFirst);
    Turn({2, 1}, {3, 2});
    const std::string afterSecond = Saved();
    EXPECT_EQ(Journaled(), afterSecond);

    form.MenuItems.at(kUndoItem)->trigger();
    EXPECT_EQ(Journaled(), Saved());
    EXPECT_NE(Saved(), afterSecond);
    form.MenuItems.at(kRedoItem)->trigger();
    EXPECT_EQ(Journaled(), afterSecond);

    form.Records().ShowMoveList();
    form.Controller().ShowTurn(0);
    EXPECT_EQ(Journaled(), afterSecond);
    form.Controller().ReturnToGame();

    form.MenuItems.at(4)->trigger(); // a new game, nothing played in it yet
    EXPECT_EQ(Saved(), kNewGame);
    EXPECT_EQ(Journaled(), afterSecond);
    Turn({1, 6}, {0, 5});
    EXPECT_EQ(Journaled(), Saved());

    OpenPosition(MakePosition({{White, true, 2, 5}, {Black, false, 5, 0}}));
    EXPECT_EQ(Journaled(), Saved());
    EXPECT_TRUE(messages_.empty());
}

// After an abnormal end the next start offers the game at once: yes brings it back as it was
// after its last change, with its record; no starts a new game and keeps the interrupted one
// for "Pokračovať v poslednej hre". A normal close, or another window still open, is no
// abnormal end.
TEST_F(JournalTest, AnAbnormalEndIsOfferedBackAtTheNextStart) {
    Start();
    Turn({3, 6}, {2, 5});
    Turn({2, 1}, {3, 2});
    const std::string played = Saved();
    Kill();

    answer_ = false;
    TForm1& declined = Start();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(Saved(), kNewGame);
    declined.MenuItems.at(kResumeItem)->trigger();
    EXPECT_EQ(Saved(), played);
    DestroyForm(); // a normal close

    TForm1& again = Start();
    EXPECT_EQ(asked_, 1);
    again.MenuItems.at(kResumeItem)->trigger();
    Turn({5, 6}, {4, 5});
    const std::string longer = Saved();
    Kill();

    answer_ = true;
    TForm1& taken = Start();
    EXPECT_EQ(asked_, 2);
    EXPECT_EQ(Saved(), longer);
    EXPECT_EQ(SplitTurns(taken.Controller().Record()).size(), 3u);
    EXPECT_TRUE(messages_.empty());

    // The game taken back goes on in its window; a second window started meanwhile is not
    // offered it, and a kill of the first offers it again, longer.
    Turn({6, 5}, {7, 4});
    const std::string continued = Saved();
    std::unique_ptr<TForm1> first = std::move(form_);
    Start();
    EXPECT_EQ(asked_, 2);
    DestroyForm();
    form_ = std::move(first);
    Kill();
    Start();
    EXPECT_EQ(asked_, 3);
    EXPECT_EQ(Saved(), continued);
}

// The crash the marks of earlier versions hid: a mark naming a live process of another program
// (a number reused after a reboot), a FIFO or a folder beside the kept game. The game is offered
// back once, and the mark goes.
TEST_F(JournalTest, AStaleMarkOfAnEarlierVersionHidesNoCrash) {
    const std::string live =
        std::string("data/") + OldRunningMarkPrefix + std::to_string(::getppid());
    const struct {
        const char* mark;
        std::function<void()> make;
    } marks[] = {
        {"a live process", [&] { std::ofstream(live) << ""; }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(live.c_str(), 0600), 0); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(QString::fromStdString(live))); }},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.mark);
        QDir("data").removeRecursively();
        ASSERT_TRUE(QDir().mkpath("data"));
        Start(false);
        Turn({3, 6}, {2, 5});
        const std::string played = Saved();
        DestroyForm();
        ASSERT_EQ(LastGame(), played); // as an earlier version kept it, beside its mark
        m.make();
        const int asked = asked_;
        Start();
        EXPECT_EQ(asked_, asked + 1);
        EXPECT_EQ(offered_, std::vector<std::string>{played});
        EXPECT_EQ(Saved(), played);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(live)));
        DestroyForm();
        Start();
        EXPECT_EQ(asked_, asked + 1);
        DestroyForm();
    }
}

// A kept game that does not read is set aside and said at the next start: what, why and where
// it is now, whether a crash left it or a close; the start goes on with a new game.
TEST_F(JournalTest, ADamagedKeptGameIsSaidAtTheNextStart) {
    Start();
    Turn({3, 6}, {2, 5});
    DestroyForm();
    std::string text = ReadWholeFile("data/posledna_hra.dvojica");
    text[text.size() - 30] ^= 1;
    std::ofstream("data/posledna_hra.dvojica", std::ios::binary | std::ios::trunc) << text;

    Start();
    EXPECT_EQ(asked_, 0);
    ASSERT_EQ(messages_.size(), 1u);
    const QStringList lines = QString::fromStdString(messages_[0]).split("\r\n");
    ASSERT_EQ(lines.size(), 5) << messages_[0];
    EXPECT_EQ(lines[0], "Uloženú rozohratú hru sa nepodarilo prečítať:");
    EXPECT_EQ(lines[1], QDir::current().filePath("data/posledna_hra.dvojica"));
    EXPECT_TRUE(lines[2].contains("damaged")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Poškodený súbor je odložený ako:");
    EXPECT_EQ(ReadWholeFile(lines[4].toStdString()), text);
    EXPECT_FALSE(form_->Records().ResumeAvailable());
    EXPECT_EQ(Saved(), kNewGame);

    // A window's own game, killed and then cut short: the same, and nothing is offered.
    Turn({3, 6}, {2, 5});
    Kill();
    messages_.clear();
    for (const auto& entry : std::filesystem::directory_iterator("data/rozohrate")) {
        std::filesystem::resize_file(entry.path(), 10);
    }
    Start();
    EXPECT_EQ(asked_, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("cut short"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("/poskodene/posledna_hra."), std::string::npos) << messages_[0];

    // Damaged while the window runs: "Pokračovať v poslednej hre" says the same, and the game
    // on the board stays.
    messages_.clear();
    std::ofstream("data/posledna_hra.dvojica", std::ios::binary) << "Pelmo pokracovanie 1\r\n";
    const std::string before = Saved();
    form_->MenuItems.at(kResumeItem)->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Uloženú rozohratú hru sa nepodarilo prečítať:\r\n", 0), 0u);
    EXPECT_NE(messages_[0].find("cut short"), std::string::npos) << messages_[0];
    EXPECT_FALSE(QFile::exists("data/posledna_hra.dvojica"));
    EXPECT_EQ(Saved(), before);
}

// Two windows of one player: each keeps its own game. Whichever is killed and whichever
// closed, in either order, the next start offers the killed window's game and the closed
// one's is the last game; two killed are offered both, newest first; and every close writes
// its own game as the last one.
TEST_F(JournalTest, TwoWindowsOfOneHomeKeepBothGames) {
    const struct {
        const char* order;
        const char* first; // "kill A", "close A", ...
        const char* second;
    } cases[] = {
        {"A killed, B closed", "kill A", "close B"}, {"B closed, A killed", "close B", "kill A"},
        {"B killed, A closed", "kill B", "close A"}, {"A closed, B killed", "close A", "kill B"},
        {"both killed", "kill A", "kill B"},         {"both closed", "close A", "close B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        QDir("data").removeRecursively();
        // A plays two turns, B one, A's second after B's.
        Start();
        Turn({3, 6}, {2, 5});
        EXPECT_EQ(Journaled(), Saved());
        // Apart by more than the file system's clock step, so that the newer is told.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::unique_ptr<TForm1> a = std::move(form_);
        Start();
        Turn({1, 6}, {0, 5});
        const std::string gameB = Saved();
        EXPECT_EQ(Journaled(), gameB);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::unique_ptr<TForm1> b = std::move(form_);
        form_ = std::move(a);
        Turn({2, 1}, {3, 2});
        const std::string gameA = Saved();
        EXPECT_EQ(Journaled(), gameA);
        a = std::move(form_);
        ASSERT_NE(gameA, gameB);

        for (const char* end : {c.first, c.second}) {
            const bool isA = end[std::strlen(end) - 1] == 'A';
            form_ = std::move(isA ? a : b);
            if (end[0] == 'k') {
                Kill();
            } else {
                DestroyForm();
                EXPECT_EQ(LastGame(), isA ? gameA : gameB);
            }
        }
        const bool aKilled = c.first == std::string("kill A") || c.second == std::string("kill A");
        const bool bKilled = c.first == std::string("kill B") || c.second == std::string("kill B");
        std::vector<std::string> expected;
        if (bKilled) {
            expected.push_back(gameB);
        }
        if (aKilled) {
            expected.push_back(gameA);
        }
        if (aKilled && bKilled) {
            std::swap(expected[0], expected[1]); // A wrote last
        }
        const std::string last = LastGame();
        const int asked = asked_;
        answer_ = true;
        choice_ = expected.size() > 1 ? 1 : 0;
        TForm1& form = Start();
        EXPECT_EQ(asked_, asked + (expected.empty() ? 0 : 1));
        if (!expected.empty()) {
            EXPECT_EQ(offered_, expected);
            EXPECT_EQ(Saved(), expected[choice_]);
        }
        if (!aKilled || !bKilled) {
            EXPECT_EQ(LastGame(), last);
            form.MenuItems.at(kResumeItem)->trigger();
            EXPECT_EQ(Saved(), aKilled ? gameB : gameA == last ? gameA : gameB);
        } else {
            // The one not taken is kept as the last game.
            EXPECT_EQ(LastGame(), expected[0]);
        }
        EXPECT_TRUE(messages_.empty());
        DestroyForm();
        choice_ = 0;
    }
}

// A finished game is journaled finished and comes back finished, with its record: the last
// piece taken, and the draw button with only kings left.
TEST_F(JournalTest, AFinishedGameComesBackFinished) {
    const struct {
        const char* ending;
        TFigurky start;
        bool drawButton;
        const char* result;
        bool resigned = false;
    } cases[] = {
        {"the last piece taken", MakePosition({{White, false, 2, 5}, {Black, false, 3, 4}}), false,
         "2-0"},
        {"the draw button", MakePosition({{White, true, 2, 5}, {Black, true, 5, 0}}), true, "1-1"},
        {"a resignation", MakePosition({{White, false, 2, 5}, {Black, false, 3, 4}}), false, "0-2",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        QFile::remove("data/posledna_hra.dvojica");
        TForm1& form = Start();
        OpenPosition(c.start);
        if (c.drawButton) {
            QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
        } else if (c.resigned) {
            form.Menu().Item(MenuRole::Resign)->trigger();
        } else {
            ClickCell(2, 5);
            ClickCell(4, 3);
        }
        ASSERT_TRUE(form.Controller().Game().Referee.GameOver);
        const std::string finished = Saved();
        const std::vector<RecordStep> steps = form.Controller().Record().Steps;
        EXPECT_EQ(Journaled(), finished);
        const std::optional<ResumePair> pair = JournalPair();
        ASSERT_TRUE(pair);
        EXPECT_NE(pair->Record.find("[Result \"" + std::string(c.result) + "\"]"),
                  std::string::npos)
            << pair->Record;
        DestroyForm();
        messages_.clear();

        TForm1& again = Start();
        again.MenuItems.at(kResumeItem)->trigger();
        EXPECT_EQ(Saved(), finished);
        EXPECT_TRUE(again.Controller().Game().Referee.GameOver);
        EXPECT_EQ(again.Controller().Record().Steps, steps);
        EXPECT_TRUE(
            SameSavedState(again.Controller().Record().Start, GameSnapshot{c.start, {}, false}));
        // As the end left them: the draw button does only the draw, so it stays lit.
        EXPECT_EQ(again.SpeedButton1->isEnabled(), c.drawButton);
        EXPECT_FALSE(again.SpeedButton2->isEnabled());
        EXPECT_FALSE(again.SpeedButton3->isEnabled());
        DestroyForm();
        messages_.clear();
    }
}

// A game that cannot be kept at the close is said in a message box, not only on standard
// error.
TEST_F(JournalTest, AGameThatCannotBeKeptIsSaidInAMessage) {
    { std::ofstream("blocked") << "a file where the folder would be\n"; }
    TForm1& form = Start();
    form.Records().ResumeFolder = QDir::current().filePath("blocked/data");
    Turn({3, 6}, {2, 5});
    messages_.clear();
    DestroyForm();
    EXPECT_EQ(messages_, std::vector<std::string>{ResumeNotKeptMessage});
}

// In the middle of the game the failure is said in the message place, which goes by itself;
// no message box stops the game.
TEST_F(JournalTest, AFailureDuringTheGameIsSaidInTheMessagePlace) {
    { std::ofstream("blocked") << "a file where the folder would be\n"; }
    TForm1& form = Start();
    form.show();
    form.Records().ResumeFolder = QDir::current().filePath("blocked/data");
    Turn({3, 6}, {2, 5});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.Messages().ShownTopic() == MessagePlace::Topic::Failure; }, 5000));
    EXPECT_EQ(form.Messages().Shown()->Text.toStdString(), std::string(ResumeNotKeptMessage));
    EXPECT_GT(form.Messages().Shown()->ForMs, 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The files of the old folder are moved to the one folder once; a file of the same name there
// wins. The kept game of an earlier version is offered from its new place.
TEST_F(JournalTest, TheOldFolderIsMovedOverOnce) {
    ASSERT_TRUE(QDir().mkpath("Data"));
    ASSERT_TRUE(QDir().mkpath("data"));
    const std::map<std::string, std::string> files = {
        {"Data/posledna_hra.ksv", kNewGame},
        {"Data/zaloha_save.zal", "old backup"},
        {"Data/.skryty", "hidden"},
        {"Data/nastavenia.kpr", "old settings"},
        {"data/nastavenia.kpr", "new settings"},
    };
    for (const auto& [path, content] : files) {
        std::ofstream(path, std::ios::binary) << content;
    }
    const auto read = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(MovePlayerFiles("Data", "data"), 3);
    EXPECT_EQ(read("data/posledna_hra.ksv"), kNewGame);
    EXPECT_EQ(read("data/zaloha_save.zal"), "old backup");
    EXPECT_EQ(read("data/.skryty"), "hidden");
    EXPECT_EQ(read("data/nastavenia.kpr"), "new settings");
    EXPECT_EQ(read("Data/nastavenia.kpr"), "old settings");
    EXPECT_EQ(MovePlayerFiles("Data", "data"), 0);

    QFile::remove("Data/nastavenia.kpr");
    ASSERT_TRUE(QDir().mkpath("Data"));
    std::ofstream("Data/posledna_hra.pdn") << "a record";
    TForm1& form = Start(); // the session moves what is left
    EXPECT_FALSE(QFileInfo::exists("Data"));
    EXPECT_EQ(read("data/posledna_hra.pdn"), "a record");
    EXPECT_TRUE(form.Records().ResumeAvailable());
    EXPECT_EQ(MovePlayerFiles("missing", "data"), 0);
    EXPECT_EQ(MovePlayerFiles("data", "data"), 0);
}

} // namespace
} // namespace pelmo::testing
