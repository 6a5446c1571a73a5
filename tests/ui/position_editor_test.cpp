// The position editor on the main board, in the real window: what a click on the board and the
// keys put there, and the board showing it; every position no game can start from refused with
// its reason while the editor stays open; the game waiting untouched meanwhile (its position,
// record, take-back, clock and computer), whether the editor is cancelled or a command of the
// game's ends it; and a game started from the position, which its record keeps as its start.

#include "core/notation.h"
#include "persistence/fen.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"
#include "ui/desktop/language.h"
#include "ui/main_menu.h"
#include "ui/play/qt_toolkit.h"
#include "ui/study/position_editor.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace pelmo::testing {
namespace {

// What the palette says where nothing is refused.
constexpr const char* kWhere = "Pozíciu skladáte priamo na šachovnici: kliknite na tmavé pole.";

class PositionEditorTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
        computerPauseMs_ = 1;
    }

    // Opens the editor through the menu.
    PositionEditor& OpenEditor(TForm1& form) {
        form.Menu().Item(MenuRole::SetUpPosition)->trigger();
        EXPECT_NE(form.Editor(), nullptr);
        EXPECT_TRUE(form.Editor()->isVisible());
        EXPECT_TRUE(form.Controller().Editing());
        return *form.Editor();
    }

    // Everything of the game a player could tell apart: the position as a saved game holds it,
    // the record, and how far take-back reaches.
    static std::string GameState(TForm1& form) {
        const GameController& c = form.Controller();
        return FormatSavedGame(c.Game()) + "\n" + FormatPdn(c.Record(), {}, "*") + "\nundo " +
               std::to_string(c.Keeper().Journal.History.UndoCount()) + " redo " +
               std::to_string(c.Keeper().CanRedo());
    }

    static std::string Fen(const TForm1& form) {
        const GameController& c = const_cast<TForm1&>(form).Controller();
        return FormatFen(GameSnapshot{c.Game().Pieces, c.Game().Referee, false});
    }

    static std::string ShownFen(TForm1& form) {
        return FormatFen(
            GameSnapshot{form.Controller().ShownPieces(), form.Controller().ShownReferee(), false});
    }

    // A key pressed on the widget, as the window system delivers it.
    static void Press(QWidget& target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
    }

    // Empties the board with the palette's empty square, then puts each piece with its button.
    static void SetUp(PositionEditor& editor,
                      const std::vector<std::pair<std::size_t, Cell>>& pieces) {
        editor.ClearButton()->click();
        for (const auto& [button, at] : pieces) {
            editor.PaletteButton(button)->click();
            editor.ClickCell(at);
        }
        editor.PaletteButton(0)->click(); // clicks cycle again
    }
    static constexpr std::size_t kEmpty = 1, kWhiteMan = 2, kWhiteKing = 3, kBlackMan = 4,
                                 kBlackKing = 5;
};

TEST_F(PositionEditorTest, RefusesEveryPositionNoGameCanStartFromAndStaysOpen) {
    TForm1& form = ShowForm();
    const std::string before = GameState(form);
    const struct {
        const char* what;
        std::function<void(PositionEditor&)> setUp;
        std::string refusal;
        bool saidAtOk = true; // else at the click that would make it so
    } cases[] = {
        {"no black",
         [](PositionEditor& e) {
             e.PaletteButton(kEmpty)->click();
             for (int x = 0; x < 8; ++x) {
                 for (int y = 0; y < 3; ++y) {
                     e.ClickCell({x, y});
                 }
             }
         },
         "Čierny nemá na šachovnici žiadnu figúrku."},
        {"no white",
         [](PositionEditor& e) {
             SetUp(e, {{kBlackKing, {1, 0}}});
         },
         "Biely nemá na šachovnici žiadnu figúrku."},
        {"a ninth white piece",
         [](PositionEditor& e) {
             e.PaletteButton(kWhiteMan)->click();
             e.ClickCell({3, 4});
         },
         "Biely má viac ako osem figúrok.", false},
        {"both sides at eight, by the cycle",
         [](PositionEditor& e) {
             // Each of the four pieces would be a ninth: the cycle goes round to empty, and
             // says why the square stays so.
             e.ClickCell({3, 4});
         },
         "Obe strany už majú po osem figúrok.", false},
        {"a white man on Black's back row",
         [](PositionEditor& e) {
             SetUp(e, {{kWhiteMan, {1, 0}}, {kBlackKing, {6, 7}}});
         },
         "Pešiak na súperovom zadnom rade by už bol dámou. Kliknutím naň ho zmeníte na dámu."},
        {"white stuck",
         [](PositionEditor& e) {
             SetUp(e, {{kWhiteMan, {0, 1}}, {kBlackMan, {1, 0}}});
         },
         "Biely je na ťahu, ale nemá žiadny možný ťah: hra by sa už skončila."},
        {"black to move, stuck",
         [](PositionEditor& e) {
             SetUp(e, {{kBlackMan, {7, 6}}, {kWhiteMan, {6, 7}}, {kWhiteKing, {0, 1}}});
             e.SideButton(Black)->click();
         },
         "Čierny je na ťahu, ale nemá žiadny možný ťah: hra by sa už skončila."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PositionEditor& editor = OpenEditor(form);
        const PositionSetup shown = editor.Setup();
        c.setUp(editor);
        if (c.saidAtOk) {
            const std::string onBoard = ShownFen(form);
            editor.OkButton()->click();
            EXPECT_TRUE(editor.isVisible()) << "a refused position keeps the editor open";
            EXPECT_TRUE(form.Controller().Editing());
            EXPECT_EQ(ShownFen(form), onBoard) << "and its position on the board";
        } else {
            EXPECT_EQ(editor.Setup(), shown) << "the refused piece is not put";
        }
        EXPECT_EQ(editor.Refusal()->text().toStdString(), c.refusal.empty() ? kWhere : c.refusal);
        editor.CancelButton()->click();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(GameState(form), before) << "the game on the board stays as it was";
    }
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The cycle on the main board's own squares, as the board draws them: the sprites are solid
// colours, so that each square's centre tells which piece the board shows.
TEST_F(PositionEditorTest, AClickOnTheBoardCyclesItsSquareAndTheBoardShowsIt) {
    ReplacePicture("figurky.png", PlainSpriteSheet(PlainSpriteColors));
    TForm1& form = ShowForm();
    PositionEditor& editor = OpenEditor(form);
    EXPECT_EQ(editor.Setup(), PositionSetup::StartPosition()) << "from the position shown";
    editor.ClearButton()->click();
    const QRgb dark = CellColor(3, 4);
    const QRgb whiteMan = PlainSpriteColors[2].rgb(), whiteKing = PlainSpriteColors[4].rgb(),
               blackMan = PlainSpriteColors[1].rgb(), blackKing = PlainSpriteColors[3].rgb();
    const struct {
        const char* what;
        Cell at;
        std::vector<SetupPiece> cycle;
        std::vector<QRgb> drawn;
    } cases[] = {
        {"the middle",
         {3, 4},
         {SetupPiece::WhiteMan, SetupPiece::WhiteKing, SetupPiece::BlackMan, SetupPiece::BlackKing,
          SetupPiece::Empty},
         {whiteMan, whiteKing, blackMan, blackKing, dark}},
        {"Black's back row, where White's man would be crowned",
         {1, 0},
         {SetupPiece::WhiteKing, SetupPiece::BlackMan, SetupPiece::BlackKing, SetupPiece::Empty},
         {whiteKing, blackMan, blackKing, dark}},
        {"White's back row, where Black's man would be crowned",
         {6, 7},
         {SetupPiece::WhiteMan, SetupPiece::WhiteKing, SetupPiece::BlackKing, SetupPiece::Empty},
         {whiteMan, whiteKing, blackKing, dark}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 0; i < c.cycle.size(); ++i) {
            ClickCell(c.at.X, c.at.Y);
            EXPECT_EQ(editor.Setup().At(c.at), c.cycle[i]) << i;
            EXPECT_EQ(CellColor(c.at.X, c.at.Y), c.drawn[i] | 0xff000000) << i;
        }
    }
    // A light square takes nothing.
    ClickCell(0, 0);
    EXPECT_EQ(editor.Setup(), PositionSetup::Cleared());
    // A piece chosen on the palette is put with a click, again and again.
    editor.PaletteButton(kBlackKing)->click();
    ClickCell(3, 4);
    ClickCell(3, 4);
    EXPECT_EQ(editor.Setup().At({3, 4}), SetupPiece::BlackKing);
    EXPECT_EQ(CellColor(3, 4), blackKing | 0xff000000);
    editor.CancelButton()->click();
    EXPECT_EQ(CellColor(3, 6), whiteMan | 0xff000000) << "the game's own position again";
    EXPECT_EQ(CellColor(3, 4), dark);
}

// The keys work alike on the main window and on the palette.
TEST_F(PositionEditorTest, TheKeysMoveTheBoardsCursorAndPutEachPiece) {
    TForm1& form = ShowForm();
    PositionEditor& editor = OpenEditor(form);
    for (QWidget* target : std::initializer_list<QWidget*>{&form, &editor}) {
        SCOPED_TRACE(target == &form ? "on the board" : "on the palette");
        OpenEditor(form);
        editor.ClearButton()->click();
        EXPECT_FALSE(form.Controller().BoardCursor()) << "no cursor before the first arrow";
        Press(*target, Qt::Key_3);
        EXPECT_EQ(editor.Setup(), PositionSetup::Cleared()) << "nothing without the cursor";
        // The cursor shows in White's corner, then moves with the arrows.
        Press(*target, Qt::Key_Up);
        EXPECT_EQ(form.Controller().BoardCursor(), (Cell{0, 7}));
        Press(*target, Qt::Key_Right);
        Press(*target, Qt::Key_Up);
        EXPECT_EQ(form.Controller().BoardCursor(), (Cell{1, 6}));
        const struct {
            int key;
            SetupPiece put;
        } keys[] = {
            {Qt::Key_3, SetupPiece::BlackMan},      {Qt::Key_1, SetupPiece::WhiteMan},
            {Qt::Key_2, SetupPiece::WhiteKing},     {Qt::Key_4, SetupPiece::BlackKing},
            {Qt::Key_0, SetupPiece::Empty},         {Qt::Key_V, SetupPiece::WhiteMan},
            {Qt::Key_Space, SetupPiece::WhiteKing}, {Qt::Key_Delete, SetupPiece::Empty},
        };
        for (const auto& k : keys) {
            Press(*target, k.key);
            EXPECT_EQ(editor.Setup().At({1, 6}), k.put)
                << QKeySequence(k.key).toString().toStdString();
        }
        // On Black's back row the cycle skips White's man.
        for (int i = 0; i < 6; ++i) {
            Press(*target, Qt::Key_Up);
        }
        EXPECT_EQ(form.Controller().BoardCursor(), (Cell{1, 0})) << "held at the board's edge";
        Press(*target, Qt::Key_V);
        EXPECT_EQ(editor.Setup().At({1, 0}), SetupPiece::WhiteKing);
        // A mouse click hides the cursor, as on the game's board.
        ClickCell(2, 5);
        EXPECT_FALSE(form.Controller().BoardCursor());
        // Esc is Zrušiť, wherever it is pressed; the game's cursor is as it was.
        Press(*target, Qt::Key_Escape);
        EXPECT_FALSE(form.Controller().Editing());
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(Fen(form), FormatFen(NewGameSnapshot()));
        EXPECT_FALSE(form.Controller().BoardCursor());
    }
}

// While the editor has the board, a click that would be a step of the game changes only the
// editor; the panel's buttons, Enter of the game and the computer have nothing to act on.
TEST_F(PositionEditorTest, TheGameDoesNotHearTheBoardWhileTheEditorHasIt) {
    TForm1& form = ShowForm();
    form.Computer().SetLevel(1);
    PlayFourTurns();
    const std::string before = GameState(form);
    PositionEditor& editor = OpenEditor(form);
    // White's 27-23 would be a step: here its man becomes a king, and the empty square stays
    // empty (each side has its eight).
    form.Computer().SetSide(White); // White to move: the computer's, once the game is back
    ClickCell(5, 6);
    ClickCell(4, 5);
    EXPECT_EQ(editor.Setup().At({5, 6}), SetupPiece::WhiteKing);
    EXPECT_EQ(editor.Setup().At({4, 5}), SetupPiece::Empty);
    EXPECT_FALSE(form.Controller().Game().Pieces.Selected);
    for (const Button button : {Button::Draw, Button::FinishMove, Button::Huff}) {
        EXPECT_FALSE(form.SpeedButton(button)->isEnabled());
    }
    form.Controller().KeyPress(kKeyEnter);
    EXPECT_FALSE(form.Controller().PersonMayAct());
    EXPECT_FALSE(form.Controller().ComputerMayAct());
    EXPECT_EQ(GameState(form), before);
    editor.CancelButton()->click();
    EXPECT_EQ(GameState(form), before);
    // The computer plays its side as soon as the game is back.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form.Controller().Game().Referee.Turn == Black; }, 20000));
    form.Computer().SetSide(0);
}

// Zrušiť gives the game back as it was, the clock included; a command of the game's ends the
// editing first, as Zrušiť does, and then does its work.
TEST_F(PositionEditorTest, TheGameWaitsWithItsClockAndCommandsEndTheEditingFirst) {
    TForm1& form = ShowForm();
    ClockMs now = 1'000'000;
    form.Controller().ClockNow = [&] { return now; };
    form.Controller().SetTimeControl({5, 0});
    form.Controller().NewGame();
    PlayFourTurns();
    now += 7'000; // White thinks for seven seconds
    const ClockMs white = form.Controller().Clock().TimeLeft(White, now);
    const std::string before = GameState(form);
    PositionEditor& editor = OpenEditor(form);
    now += 60'000;
    ClickCell(3, 4);
    EXPECT_FALSE(form.Controller().Clock().Running()) << "the clock waits with the game";
    EXPECT_EQ(form.Controller().Clock().TimeLeft(White, now), white);
    editor.CancelButton()->click();
    EXPECT_EQ(GameState(form), before);
    EXPECT_TRUE(form.Controller().Clock().Running());
    EXPECT_EQ(form.Controller().Clock().TimeLeft(White, now), white);

    const std::size_t depth = form.Controller().Keeper().Journal.History.UndoCount();
    const struct {
        const char* what;
        std::function<void()> command;
        std::function<bool()> done;
    } commands[] = {
        {"Späť", [&] { form.Menu().Item(MenuRole::Undo)->trigger(); },
         [&] { return form.Controller().Keeper().Journal.History.UndoCount() == depth - 1; }},
        {"a turn of the move list", [&] { form.Controller().ShowTurn(0); },
         [&] { return form.Controller().BrowsedTurn() == 0; }},
        {"Nová hra", [&] { form.Menu().Item(MenuRole::NewGame)->trigger(); },
         [&] { return form.Controller().Record().Steps.empty(); }},
        {"Uložiť, cancelled", [&] { form.Menu().Item(MenuRole::Save)->trigger(); },
         [&] { return form.Controller().Keeper().Journal.History.UndoCount() == depth; }},
        {"Exportovať, cancelled",
         [&] {
             form.Records().RunRecordDialog = [](bool) { return std::optional<std::string>(); };
             form.Menu().Item(MenuRole::Export)->trigger();
         },
         [&] { return form.Controller().Keeper().Journal.History.UndoCount() == depth; }},
        {"Vložiť",
         [&] {
             QGuiApplication::clipboard()->setText(QStringLiteral("B:W22:B3"));
             form.Menu().Item(MenuRole::Paste)->trigger();
         },
         [&] { return FormatFen(form.Controller().Record().Start) == "B:W22:B3"; }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        OpenEditor(form);
        editor.ClearButton()->click();
        c.command();
        EXPECT_FALSE(form.Controller().Editing());
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(c.done());
        EXPECT_NE(ShownFen(form), FormatFen(SetupStart(PositionSetup::Cleared())));
        // Back to the four turns for the next.
        form.Controller().ReturnToGame();
        form.Menu().Item(MenuRole::Undo)->trigger();
        while (form.Controller().Keeper().Journal.History.UndoCount() < depth &&
               form.Controller().Keeper().CanRedo()) {
            form.Menu().Item(MenuRole::Redo)->trigger();
        }
        ASSERT_EQ(form.Controller().Keeper().Journal.History.UndoCount(), depth);
    }
}

TEST_F(PositionEditorTest, OkStartsAGameFromThePositionAndUndoGoesBackToTheGameBefore) {
    TForm1& form = ShowForm();
    PlayFourTurns();
    std::string before = GameState(form);
    before.pop_back(); // what redo can do
    PositionEditor& editor = OpenEditor(form);
    SetUp(editor, {{kWhiteKing, {0, 7}}, {kWhiteMan, {2, 5}}, {kBlackKing, {7, 0}}});
    editor.OkButton()->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(form.Controller().Editing());
    EXPECT_EQ(Fen(form), "W:W22,K29:BK4");
    EXPECT_EQ(FormatFen(form.Controller().Record().Start), "W:W22,K29:BK4");
    EXPECT_TRUE(form.Controller().Record().Steps.empty());
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    // The new game is played on the board: White's king 29-25.
    ClickCell(0, 7);
    ClickCell(1, 6);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(SplitTurns(form.Controller().Record()).size(), 1u);
    for (int i = 0; i < 10 && !form.Controller().Record().Steps.empty(); ++i) {
        form.Menu().Item(MenuRole::Undo)->trigger();
    }
    form.Menu().Item(MenuRole::Undo)->trigger(); // the game before the editor's
    EXPECT_EQ(GameState(form), before + "1") << "and the editor's game is redone from there";

    // Enter on the board is OK too, Black to move as chosen.
    OpenEditor(form);
    SetUp(editor, {{kWhiteMan, {2, 5}}, {kBlackMan, {5, 0}}});
    editor.SideButton(Black)->click();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.Controller().Editing());
    EXPECT_EQ(Fen(form), "B:W22:B3");
}

// A glide under way waits with the game and goes on where it stood; closing the palette's
// window is Zrušiť.
TEST_F(PositionEditorTest, AGlideWaitsAndClosingThePaletteGivesTheGameBack) {
    WritePlainSettings(true);
    TForm1& form = ShowForm();
    ClickCell(3, 6);
    ClickCell(2, 5); // 26-22 glides
    ASSERT_TRUE(form.Ui().GlideRunning());
    const std::string before = GameState(form);
    PositionEditor& editor = OpenEditor(form);
    EXPECT_FALSE(form.Ui().GlideRunning());
    form.Controller().GlideTick(); // a tick that was already on its way
    editor.close();
    EXPECT_FALSE(form.Controller().Editing());
    EXPECT_TRUE(form.Ui().GlideRunning());
    EXPECT_EQ(GameState(form), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Ui().GlideRunning(); }, 20000));
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(2, 5), White);
}

// The palette speaks the window's language, switched while it is open too; its buttons keep
// their own names (the button box's standard ones would come back as "OK").
TEST_F(PositionEditorTest, ThePaletteFollowsTheLanguage) {
    const LanguageTexts texts(Language::Slovak);
    TForm1& form = ShowForm();
    PositionEditor& editor = OpenEditor(form);
    editor.PaletteButton(kWhiteMan)->click();
    ClickCell(3, 4); // a ninth White piece
    const struct {
        Language language;
        const char* ok;
        const char* refusal;
        const char* clear;
    } languages[] = {
        {Language::English, "Play from this position", "White has more than eight pieces.",
         "Clear"},
        {Language::Slovak, "Hrať z tejto pozície", "Biely má viac ako osem figúrok.", "Vyčistiť"},
    };
    for (const auto& l : languages) {
        ChooseLanguage(l.language);
        QCoreApplication::processEvents(); // the change reaches the windows as an event
        EXPECT_EQ(editor.OkButton()->text().toStdString(), l.ok);
        EXPECT_EQ(editor.Refusal()->text().toStdString(), l.refusal);
        EXPECT_EQ(editor.ClearButton()->text().toStdString(), l.clear);
    }
    EXPECT_TRUE(form.Controller().Editing());
}

} // namespace
} // namespace pelmo::testing
