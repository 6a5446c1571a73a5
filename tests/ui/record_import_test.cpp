// Importing records in the real window: how a game ended comes back with it, a damaged record
// never reaches the board, other programs' files read, and a file of several games offers
// the list to choose from.

#include "core/notation.h"
#include "persistence/fen.h"
#include "persistence/pdn.h"
#include "persistence/resume_pair.h"
#include "persistence/saved_game.h"
#include "ui/main_menu.h"
#include "ui/records/record_choice.h"
#include "ui/records/record_commands.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

namespace pelmo::testing {
namespace {

const std::string kOurGameType = "[GameType \"29,W,8,8,N2,0\"]\r\n";
// Two kings, White to move: only the draw button or a capture can end it.
const std::string kTwoKings = kOurGameType + "[SetUp \"1\"]\r\n[FEN \"W:WK29:BK4\"]\r\n\r\n*\r\n";
// White's man on 18 can take Black's last piece on 14.
const std::string kLastBlackMan =
    kOurGameType + "[SetUp \"1\"]\r\n[FEN \"W:W18:B14\"]\r\n\r\n*\r\n";
const char* const kRefusedPrefix = "Záznam hry sa nepodarilo načítať.\r\n";

// Everything of the game on the board that an import must keep or replace whole.
struct BoardState {
    std::string Saved;
    bool Over = false;
    std::vector<RecordStep> Steps;
    std::size_t UndoCount = 0;
    std::array<bool, 3> Buttons{};
    bool operator==(const BoardState&) const = default;
};

class RecordImportTest : public WindowTest {
  protected:
    // The window with the record's dialogs and the list of games answered by the test.
    TForm1& Start() {
        WritePlainSettings();
        TForm1& form = ShowForm();
        form.Records().ResumeFolder = QDir::current().filePath("data");
        form.Records().RunRecordDialog = [this](bool save) {
            return save ? exportAnswer_ : importAnswer_;
        };
        form.Records().RunGameChoice = [this](const std::vector<PdnGameEntry>& games) {
            offered_ = games;
            ++choices_;
            return choice_;
        };
        return form;
    }

    void Trigger(int item) { form_->MenuItems.at(item)->trigger(); }

    BoardState State() const {
        const GameController& controller = form_->Controller();
        return {FormatSavedGame(controller.Game()),
                controller.Game().Referee.GameOver,
                controller.Record().Steps,
                controller.Keeper().Journal.History.UndoCount(),
                {form_->SpeedButton1->isEnabled(), form_->SpeedButton2->isEnabled(),
                 form_->SpeedButton3->isEnabled()}};
    }

    static void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << text;
    }

    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void Import(const std::string& name) {
        importAnswer_ = name;
        Trigger(kImportItem);
    }

    void ImportText(const std::string& text) {
        WriteFile("import.pdn", text);
        Import("import.pdn");
    }

    std::string Export(const std::string& name) {
        exportAnswer_ = name;
        Trigger(kExportItem);
        return ReadFile(name);
    }

    void Move(Cell from, Cell to) {
        ClickCell(from.X, from.Y);
        ClickCell(to.X, to.Y);
    }

    std::optional<std::string> exportAnswer_;
    std::optional<std::string> importAnswer_;
    std::optional<std::size_t> choice_;
    std::vector<PdnGameEntry> offered_;
    int choices_ = 0;
};

// A game ended in the window, exported and imported again, comes back ended: the same message
// as when it ended, the same buttons, moves refused, and the same record byte for byte.
TEST_F(RecordImportTest, AnEndedGameComesBackEndedWithItsResult) {
    const struct {
        const char* name;
        std::string start;
        std::function<void()> end;
        const char* message;
        const char* result;
    } cases[] = {
        {"the draw button", kTwoKings,
         [this] {
             Move({0, 7}, {1, 6}); // 29-25
             QTest::keyClick(form_.get(), Qt::Key_Return);
             QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton); // the draw button
         },
         "Remiza", "1-1"},
        {"the last piece taken", kLastBlackMan,
         [this] {
             Move({3, 4}, {1, 2}); // 18x9
             QTest::keyClick(form_.get(), Qt::Key_Return);
         },
         "Vyhral Biely", "2-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ImportText(c.start);
        ASSERT_TRUE(messages_.empty()) << messages_.front();
        c.end();
        ASSERT_EQ(messages_, std::vector<std::string>{c.message});
        const BoardState ended = State();
        ASSERT_TRUE(ended.Over);
        const std::string exported = Export("ended.pdn");
        ASSERT_NE(exported.find(std::string("[Result \"") + c.result + "\"]"), std::string::npos)
            << exported;

        Trigger(4); // a new game in its place
        messages_.clear();
        Import("ended.pdn");
        EXPECT_EQ(messages_, std::vector<std::string>{c.message});
        EXPECT_EQ(State().Saved, ended.Saved);
        EXPECT_TRUE(State().Over);
        EXPECT_EQ(State().Steps, ended.Steps);
        EXPECT_EQ(State().Buttons, ended.Buttons);
        EXPECT_EQ(choices_, 0); // one game: no list
        // Over: a move of either side is refused.
        const BoardState imported = State();
        for (const auto& [from, to] :
             {std::pair{Cell{1, 6}, Cell{2, 5}}, std::pair{Cell{7, 0}, Cell{6, 1}},
              std::pair{Cell{1, 2}, Cell{0, 1}}}) {
            Move(from, to);
            QTest::keyClick(form_.get(), Qt::Key_Return);
        }
        EXPECT_EQ(State(), imported);
        EXPECT_EQ(Export("again.pdn"), exported);
        DestroyForm();
        messages_.clear();
    }
}

// A game the draw button ended comes back the same way by either road that restores it: its
// record imported, or the game resumed from the pair kept for the next start. Over, with the
// draw's message, the buttons as the draw button left them (itself still lit), moves refused,
// the same saved game and the same record.
TEST_F(RecordImportTest, AGameTheDrawButtonEndedComesBackTheSameByImportAndByResume) {
    Start();
    ImportText(kTwoKings);
    Move({0, 7}, {1, 6}); // 29-25
    QTest::keyClick(form_.get(), Qt::Key_Return);
    messages_.clear();
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton); // the draw button
    ASSERT_EQ(messages_, std::vector<std::string>{"Remiza"});
    const BoardState ended = State();
    ASSERT_TRUE(ended.Over);
    // The draw button does nothing but the draw: it stays lit, the others stay off.
    EXPECT_EQ(ended.Buttons, (std::array<bool, 3>{true, false, false}));
    const std::string record = Export("drawn.pdn");
    const std::string saved = FormatSavedGame(form_->Controller().Game());

    const struct {
        const char* road;
        std::function<void()> restore;
    } roads[] = {
        {"imported", [this] { Import("drawn.pdn"); }},
        {"resumed",
         [&] {
             ASSERT_FALSE(WriteResumePair("data", saved, record));
             Trigger(kResumeItem);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        Trigger(4); // a new game in its place
        ASSERT_FALSE(State().Over);
        messages_.clear();
        road.restore();
        EXPECT_EQ(messages_, std::vector<std::string>{"Remiza"});
        const BoardState restored = State();
        EXPECT_EQ(restored.Saved, ended.Saved);
        EXPECT_TRUE(restored.Over);
        EXPECT_EQ(restored.Steps, ended.Steps);
        EXPECT_EQ(restored.Buttons, ended.Buttons);
        for (const auto& [from, to] :
             {std::pair{Cell{1, 6}, Cell{2, 5}}, std::pair{Cell{7, 0}, Cell{6, 1}}}) {
            Move(from, to);
            QTest::keyClick(form_.get(), Qt::Key_Return);
        }
        EXPECT_EQ(State(), restored);
        EXPECT_EQ(Export("again.pdn"), record);
    }
}

// A record cut after any byte of its moves, up to the end of its result, is refused with a
// message, and the game on the board (here one that has ended) stays whole; cut after the
// result, the whole game is there.
TEST_F(RecordImportTest, ARecordCutAnywhereIsRefusedAndTheBoardKept) {
    Start();
    ImportText(kTwoKings);
    Move({0, 7}, {1, 6});
    QTest::keyClick(form_.get(), Qt::Key_Return);
    Move({7, 0}, {6, 1});
    QTest::keyClick(form_.get(), Qt::Key_Return);
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton); // the draw button
    const std::string text = Export("drawn.pdn");
    const BoardState drawn = State();

    ImportText(kLastBlackMan);
    Move({3, 4}, {1, 2});
    QTest::keyClick(form_.get(), Qt::Key_Return);
    ASSERT_TRUE(State().Over);
    const BoardState board = State();
    messages_.clear();

    const std::size_t moves = text.find("\r\n\r\n") + 4;
    // A 1-1 ending the text could be a move from square 1 cut short: without its line end it
    // is a cut as well.
    const std::size_t whole = text.rfind("1-1") + 3;
    ASSERT_LT(moves, whole);
    ASSERT_LT(whole, text.size());
    for (std::size_t cut = moves; cut <= whole; ++cut) {
        SCOPED_TRACE(text.substr(0, cut));
        messages_.clear();
        ImportText(text.substr(0, cut));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].rfind(kRefusedPrefix, 0), 0u) << messages_[0];
        EXPECT_GT(messages_[0].size(), std::string(kRefusedPrefix).size());
        ASSERT_EQ(State(), board);
    }
    for (std::size_t cut = whole + 1; cut <= text.size(); ++cut) {
        SCOPED_TRACE(text.substr(0, cut));
        messages_.clear();
        ImportText(text.substr(0, cut));
        EXPECT_EQ(messages_, std::vector<std::string>{"Remiza"});
        EXPECT_EQ(State().Saved, drawn.Saved);
        EXPECT_EQ(State().Steps, drawn.Steps);
        EXPECT_TRUE(State().Over);
    }
}

// A record as another program writes it: comments of both kinds, escape lines, NAGs, move
// suffixes and the standard's GameType.
TEST_F(RecordImportTest, AnotherProgramsRecordImports) {
    Start();
    const std::string theirs = "% exported by another program\r\n"
                               "[Event \"Klubový turnaj\"]\r\n"
                               "[White \"Anna\"]\r\n"
                               "[Black \"Boris\"]\r\n"
                               "[Result \"*\"]\r\n"
                               "[GameType \"29,W,8,8,N2,0\"]\r\n"
                               "\r\n"
                               "{Opening notes} 1. 26-22 $1 6-10 ; the usual reply\r\n"
                               "% an escape line between the moves\r\n"
                               "2. 22-18!? {threatens nothing yet} $14 *\r\n";
    ImportText(theirs);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    const std::vector<RecordedTurn> turns = SplitTurns(form_->Controller().Record());
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_EQ(FormatTurn(turns[0]), "26-22");
    EXPECT_EQ(FormatTurn(turns[1]), "6-10");
    EXPECT_EQ(FormatTurn(turns[2]), "22-18");
    EXPECT_FALSE(State().Over);
    // The game goes on: Black plays 10-14 on the board.
    Move({3, 2}, {2, 3});
    QTest::keyClick(form_.get(), Qt::Key_Return);
    EXPECT_EQ(SplitTurns(form_->Controller().Record()).size(), 4u);
}

class RecordChoiceTest : public RecordImportTest {
  protected:
    // Anna's game of one turn, Boris's of three, and a game of other rules.
    const std::string file_ = "[White \"Anna\"]\r\n[Black \"Cyril\"]\r\n[Event \"Klub\"]\r\n"
                              "[Date \"2026.12.01\"]\r\n" +
                              kOurGameType + "\r\n1. 26-22 *\r\n\r\n" +
                              "[White \"Boris\"]\r\n[Black \"Dana\"]\r\n[Result \"*\"]\r\n" +
                              kOurGameType + "\r\n1. 26-22 6-10 2. 22-18 *\r\n\r\n" +
                              "[White \"Eva\"]\r\n[GameType \"20\"]\r\n\r\n1. 32-28 *\r\n";
};

// The clipboard: a game copied and pasted back is the same game, byte for byte; a position
// pasted as FEN starts a game there, which the record keeps as its start; what cannot be
// read is said as an import's refusal, and the board keeps its game.
TEST_F(RecordImportTest, TheClipboardCarriesTheGameAndThePositionBothWays) {
    Start();
    Move({1, 6}, {2, 5}); // 25-22
    QTest::keyClick(form_.get(), Qt::Key_Return);
    Move({0, 1}, {1, 2}); // 5-9
    QTest::keyClick(form_.get(), Qt::Key_Return);
    QClipboard& clipboard = *QGuiApplication::clipboard();

    form_->Menu().Item(MenuRole::CopyGame)->trigger();
    const QString copied = clipboard.text();
    ASSERT_TRUE(copied.contains("25-22 5-9")) << copied.toStdString();
    const BoardState played = State();
    form_->MenuItems.at(4)->trigger(); // Nová hra
    ASSERT_NE(State(), played);
    form_->Menu().Item(MenuRole::Paste)->trigger();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(State().Saved, played.Saved);
    EXPECT_EQ(State().Steps, played.Steps);
    form_->Menu().Item(MenuRole::CopyGame)->trigger();
    EXPECT_EQ(clipboard.text(), copied);

    // The position as FEN: pasted, it is the board's position, and the record starts there.
    form_->Menu().Item(MenuRole::CopyPosition)->trigger();
    const std::string fen = clipboard.text().toStdString();
    EXPECT_EQ(fen, FormatFen(TakeSnapshot(form_->Controller().Game())));
    clipboard.setText("W:WK29,22:BK4");
    form_->Menu().Item(MenuRole::Paste)->trigger();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(FormatFen(TakeSnapshot(form_->Controller().Game())), "W:W22,K29:BK4");
    EXPECT_TRUE(form_->Controller().Record().Steps.empty());
    EXPECT_NE(Export("pasted.pdn").find("[FEN \"W:W22,K29:BK4\"]"), std::string::npos);

    // What does not read changes nothing and says why.
    const BoardState before = State();
    for (const char* refused :
         {"W:W99:B1", "[GameType \"29,W,8,8,N2,0\"]\n1. 22-19 *", "", "\n  \n"}) {
        SCOPED_TRACE(refused);
        messages_.clear();
        clipboard.setText(QString::fromUtf8(refused));
        form_->Menu().Item(MenuRole::Paste)->trigger();
        ASSERT_EQ(messages_.size(), 1u);
        const bool empty = QString::fromUtf8(refused).trimmed().isEmpty();
        EXPECT_EQ(messages_[0].starts_with(kRefusedPrefix), !empty) << messages_[0];
        if (empty) {
            EXPECT_EQ(messages_[0], "Schránka neobsahuje pozíciu ani záznam hry.");
        }
        EXPECT_EQ(State(), before);
    }
}

// Several games on the clipboard offer the list of a file of several games.
TEST_F(RecordImportTest, SeveralGamesPastedOfferTheList) {
    Start();
    choice_ = 1;
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(kTwoKings + "\r\n" + kLastBlackMan));
    form_->Menu().Item(MenuRole::Paste)->trigger();
    EXPECT_EQ(choices_, 1);
    EXPECT_EQ(offered_.size(), 2u);
    EXPECT_EQ(FormatFen(TakeSnapshot(form_->Controller().Game())), "W:W18:B14");
}

TEST_F(RecordChoiceTest, AFileOfSeveralGamesOffersTheListAndImportsTheChosenOne) {
    Start();
    ClickCell(3, 6);
    ClickCell(4, 5); // 26-23 on the board, the turn not finished
    const BoardState before = State();
    WriteFile("several.pdn", file_);

    // Cancelled: nothing changes.
    Import("several.pdn");
    ASSERT_EQ(choices_, 1);
    ASSERT_EQ(offered_.size(), 3u);
    EXPECT_EQ(offered_[0].Tags.White, "Anna");
    EXPECT_EQ(offered_[1].Tags.White, "Boris");
    EXPECT_TRUE(offered_[0].Game && offered_[1].Game);
    EXPECT_FALSE(offered_[2].Game);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(State(), before);

    // The refused game, chosen anyway: its refusal, and nothing changes.
    choice_ = 2;
    Import("several.pdn");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], kRefusedPrefix + offered_[2].Refusal);
    EXPECT_EQ(State(), before);

    // The second game.
    messages_.clear();
    choice_ = 1;
    Import("several.pdn");
    EXPECT_TRUE(messages_.empty());
    const std::vector<RecordedTurn> turns = SplitTurns(form_->Controller().Record());
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_EQ(FormatTurn(turns[2]), "22-18");
    EXPECT_EQ(State().Saved,
              FormatSavedGame(offered_[1].Game->State.Pieces, offered_[1].Game->State.Referee,
                              offered_[1].Game->State.HuffButtonEnabled));
    // Undo brings back the game the import replaced.
    Trigger(kUndoItem);
    EXPECT_EQ(State().Saved, before.Saved);
}

// The list itself: a row a game, the refused one greyed with its reason; Esc cancels, Enter
// takes the highlighted game.
TEST_F(RecordChoiceTest, TheListShowsEveryGameAndOnlyImportableOnesCanBeChosen) {
    const std::vector<PdnGameEntry> games = ParsePdnGames(file_, PlayOptions{});
    {
        RecordChoiceDialog dialog(nullptr, games);
        ASSERT_EQ(dialog.RowCount(), 3);
        EXPECT_EQ(dialog.windowTitle(), "Vyberte hru zo záznamu");
        EXPECT_EQ(dialog.CellText(0, 0), "Anna – Cyril");
        EXPECT_EQ(dialog.CellText(0, 1), "Klub");
        EXPECT_EQ(dialog.CellText(0, 2), "2026.12.01");
        EXPECT_EQ(dialog.CellText(0, 3), "*");
        EXPECT_EQ(dialog.CellText(0, 4), "");
        EXPECT_EQ(dialog.CellText(1, 0), "Boris – Dana");
        EXPECT_TRUE(dialog.Choosable(0));
        EXPECT_TRUE(dialog.Choosable(1));
        EXPECT_FALSE(dialog.Choosable(2));
        EXPECT_FALSE(dialog.CellText(2, 4).isEmpty());
        EXPECT_FALSE(dialog.CellText(2, 4).contains('\n'));
        EXPECT_EQ(dialog.Chosen(), std::optional<std::size_t>(0));
        dialog.Highlight(2);
        EXPECT_NE(dialog.Chosen(), std::optional<std::size_t>(2));
        dialog.Highlight(1);
        EXPECT_EQ(dialog.Chosen(), std::optional<std::size_t>(1));
    }
    // Through exec, as the window runs it: a key once the dialog is up.
    for (const auto& [key, expected] : {std::pair{Qt::Key_Escape, std::optional<std::size_t>()},
                                        std::pair{Qt::Key_Return, std::optional<std::size_t>(0)}}) {
        QTimer::singleShot(0, [key = key] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            QTest::keyClick(dialog, key);
        });
        EXPECT_EQ(ChooseRecordedGame(nullptr, games), expected);
    }
}

// A collection with damaged games among whole ones, and another variant's game that does not
// say so: the damaged and foreign rows greyed, not to be chosen, each with its reason in the
// tooltip of every cell; the first whole game highlighted, and a whole game after a damaged
// one imports.
TEST_F(RecordChoiceTest, DamagedGamesAreGreyedWithTheirReasonAndTheWholeOnesImport) {
    const std::string collection =
        "[White \"Anna\"]\r\n[Result \"*\"]\r\n" + kOurGameType + "\r\n1. 26-22 6-10\r\n\r\n" +
        "[White \"Boris\"]\r\n" + kOurGameType + "\r\n1. 26-22 6-10 2. 22-18 *\r\n\r\n" +
        "[White \"Jana\"]\r\n\r\n1. 32-28 19-23 2. 38-32\r\n\r\n[White \"Cyril\"]\r\n" +
        kOurGameType + "\r\n1. 27-23 {a remark\r\n";
    const std::vector<PdnGameEntry> games = ParsePdnGames(collection, PlayOptions{});
    {
        RecordChoiceDialog dialog(nullptr, games);
        ASSERT_EQ(dialog.RowCount(), 4);
        const struct {
            const char* players;
            bool choosable;
            const char* reason;
        } rows[] = {
            {"Anna – Čierny", false, "Záznam hry je neúplný alebo poškodený."},
            {"Boris – Čierny", true, ""},
            {"Jana – Čierny", false, "Záznam patrí inej hre, nie hre Pelmo."},
            {"Cyril – Čierny", false, "Záznam hry je neúplný alebo poškodený."},
        };
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(dialog.CellText(row, 0), rows[row].players);
            EXPECT_EQ(dialog.Choosable(row), rows[row].choosable);
            EXPECT_EQ(dialog.CellText(row, 4), rows[row].reason);
            for (int column = 0; column < 5; ++column) {
                EXPECT_EQ(dialog.CellToolTip(row, column), rows[row].reason);
            }
        }
        EXPECT_EQ(dialog.CellText(0, 3), "*"); // the damaged game's Result tag
        EXPECT_EQ(dialog.Chosen(), std::optional<std::size_t>(1));
        dialog.Highlight(2);
        EXPECT_NE(dialog.Chosen(), std::optional<std::size_t>(2));
    }

    TForm1& form = Start();
    form.Records().RunGameChoice = nullptr;
    WriteFile("collection.pdn", collection);
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Import("collection.pdn");
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(SplitTurns(form.Controller().Record()).size(), 3u);
}

// With no test hook, the window's own list is shown and its choice imported.
TEST_F(RecordChoiceTest, TheWindowShowsItsOwnList) {
    TForm1& form = Start();
    form.Records().RunGameChoice = nullptr;
    WriteFile("several.pdn", file_);
    int shown = 0;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = dynamic_cast<RecordChoiceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ++shown;
        dialog->Highlight(1);
        dialog->accept();
    });
    Import("several.pdn");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(SplitTurns(form.Controller().Record()).size(), 3u);
}

} // namespace
} // namespace pelmo::testing
