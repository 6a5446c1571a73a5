/*
 * Runs short playing tasks on the main board and judges the turn the player makes in them. Start
 * turns an entry of the lesson table into a snapshot and hands it to the game controller, whose
 * LessonTurnEnded callback leads to Judge. The verdict compares the board with the one the
 * intended turn gives, and asks the engine's search only when they differ. A solved lesson is
 * stored and gets its mark in the list. The hint's frames live in the window and are read from
 * there for the board, so they are cleared before the board goes back to the interrupted game.
 */
#include "lessons.h"

#include "core/game_history.h"
#include "engine/position.h"
#include "engine/search.h"
#include "engine/turns.h"
#include "rule_example.h"
#include "rules_window.h"
#include "ui/desktop/side_windows.h"
#include "ui/desktop/stored_options.h"
#include "ui/play/game_controller.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace pelmo {

namespace {

// A lesson played on a rule's own position and turn, under a task of its own: the position
// is written once, in the rules' table, and the lesson follows it.
Rule TaskOn(const Rule& rule, const char* title, const char* body) {
    // Only the title and the body are replaced. The turn to be found (Example) stays the rule's as
    // well, so the body passed in has to describe that very turn.
    Rule task = rule;
    task.Title = title;
    task.Body = body;
    return task;
}

} // namespace

// The boards are drawn top row first, Black's side at the top; every lesson is White's to
// play once its earlier turn (Setup) is on the board.
const std::array<Lesson, kLessonCount> kLessons{{
    {{QT_TRANSLATE_NOOP("Lessons", "Zoberte dve figúrky a ukončite ťah"),
      QT_TRANSLATE_NOOP("Lessons",
                        "<p>Biely pešiak môže vyhodiť dve čierne figúrky za sebou. Zoberte obe "
                        "jednou reťazou a potom ukončite ťah: Enter, medzerník alebo zelená "
                        "fajka.</p>"),
      {".......b", "........", "........", "....b...", "........", "..b.....", ".w......",
       "......w."},
      White,
      "",
      "from 1 6; to 3 4; to 5 2; finish",
      false},
     QT_TRANSLATE_NOOP("Lessons", "Pešiak skáče dvakrát: cez prvú figúrku a hneď cez druhú.")},
    {TaskOn(kRules.at(kHuffRule), QT_TRANSLATE_NOOP("Lessons", "Fúknite figúrku, ktorá mohla brať"),
            QT_TRANSLATE_NOOP(
                "Lessons", "<p>Čierny mohol vyhodiť vášho pešiaka, ale ťahal inak. Jeho "
                           "figúrku, ktorá mohla brať, smiete teraz odfúknuť: stlačte červené X, "
                           "kliknite na ňu a potom odohrajte svoj ťah.</p>")),
     QT_TRANSLATE_NOOP("Lessons",
                       "Odfúknite čierneho pešiaka šikmo pred vaším, potom potiahnite pešiakom "
                       "v rohu.")},
    {{QT_TRANSLATE_NOOP("Lessons", "Dáma berie zďaleka"),
      QT_TRANSLATE_NOOP("Lessons",
                        "<p>Dáma ide o ľubovoľný počet polí a vyhadzuje aj zďaleka: preskočí "
                        "figúrku a pristane na ktoromkoľvek voľnom poli za ňou. Preleťte dámou "
                        "cez čierneho pešiaka a pristaňte na ktoromkoľvek voľnom poli za ním, hoci "
                        "až v protiľahlom rohu.</p>"),
      {".....b..", "........", "........", "........", "...b....", "........", "........",
       "W.....w."},
      White,
      "",
      "from 0 7; to 7 0; finish",
      false},
     QT_TRANSLATE_NOOP("Lessons",
                       "Kliknite na dámu a potom na ktorékoľvek voľné pole za čiernym pešiakom.")},
    {TaskOn(kRules.at(kEndTurnRule), QT_TRANSLATE_NOOP("Lessons", "Posuňte a potom berte"),
            QT_TRANSLATE_NOOP("Lessons",
                              "<p>Pohybom sa ťah nekončí: tá istá figúrka smie potom ešte "
                              "vyhadzovať. Posuňte pešiaka tak, aby mohol vyhodiť čiernu figúrku, "
                              "vyhoďte ju a až potom ukončite ťah.</p>")),
     QT_TRANSLATE_NOOP("Lessons", "Ľavý pešiak o pole dopredu, potom skok cez čierneho.")},
    {TaskOn(kRules.at(kGameEndRule), QT_TRANSLATE_NOOP("Lessons", "Vezmite poslednú figúrku"),
            QT_TRANSLATE_NOOP("Lessons",
                              "<p>Čiernemu zostala jediná figúrka. Vyhoďte ju a hra sa skončí "
                              "vašou výhrou.</p>")),
     QT_TRANSLATE_NOOP("Lessons", "Preskočte čierneho pešiaka, ktorý stojí šikmo pred vaším.")},
    {{QT_TRANSLATE_NOOP("Lessons", "Získajte dámu"),
      QT_TRANSLATE_NOOP("Lessons",
                        "<p>Pešiak, ktorý dôjde na posledný rad, sa stane dámou. Vášho "
                        "pešiaka ohrozuje čierny: doveďte ho na posledný rad skôr, ako ho "
                        "vyhodí.</p>"),
      {"...b....", "..w.....", "........", "........", "........", "........", "........",
       "......w."},
      White,
      "",
      "from 2 1; to 1 0; finish",
      false},
     QT_TRANSLATE_NOOP("Lessons", "Posuňte pešiaka na voľné pole v hornom rade.")},
    {{QT_TRANSLATE_NOOP("Lessons", "Dáma berie reťazou"),
      QT_TRANSLATE_NOOP("Lessons",
                        "<p>Aj dáma smie vyhadzovať viackrát za sebou, a každý skok môže byť "
                        "dlhý. Zoberte ňou obe čierne figúrky a ukončite ťah.</p>"),
      {"........", "......B.", ".b......", "....b...", "........", "........", ".......W",
       "......w."},
      White,
      "",
      "from 7 6; to 2 1; to 0 3; finish",
      false},
     QT_TRANSLATE_NOOP("Lessons",
                       "Dáma preletí cez bližšieho pešiaka až pod vzdialenejšieho a odtiaľ "
                       "ho preskočí.")},
    {TaskOn(kRules.at(kCrownInChainRule), QT_TRANSLATE_NOOP("Lessons", "Dámou uprostred reťaze"),
            QT_TRANSLATE_NOOP("Lessons",
                              "<p>Váš pešiak vyhodí čierneho pešiaka a dôjde na zadný rad. Tam sa "
                              "hneď stane dámou a v reťazi pokračuje ako dáma. Vyhoďte jednou "
                              "reťazou dve čierne figúrky a ukončite ťah.</p>")),
     QT_TRANSLATE_NOOP("Lessons",
                       "Skok cez pešiaka šikmo vľavo na zadný rad, potom dámou dolu vpravo cez "
                       "vzdialeného pešiaka.")},
    {{QT_TRANSLATE_NOOP("Lessons", "Fúknite dámu"),
      QT_TRANSLATE_NOOP("Lessons",
                        "<p>Čierna dáma mohla vyhodiť tvojho pešiaka, no čierny ťahal inak. "
                        "Odfúknite ju červeným X a potom ťahajte.</p>"),
      {".b.....B", "........", ".....w..", "........", "........", "........", "........",
       "......w."},
      Black,
      "from 1 0; to 0 1; finish",
      "huff 7 0; from 5 2; to 6 1; finish",
      false},
     QT_TRANSLATE_NOOP("Lessons", "Odfúknite čiernu dámu v rohu, potom posuňte pešiaka.")},
}};

namespace {

// Looks a source text up under kLessonsContext, which has to stay the same word as the literal in
// the QT_TRANSLATE_NOOP marks, or the translations would not be found. The lookup is made at each
// call, so the result follows the language chosen at that moment.
QString Translated(const char* text) {
    return QCoreApplication::translate(kLessonsContext, text);
}

// These constants hold source texts, marked for translation but not yet translated: a text
// translated here at start-up would not follow a later change of language.
const char* const kLessonsCaption = QT_TRANSLATE_NOOP("Lessons", "Cvičenia");
const char* const kLessonsTitle = QT_TRANSLATE_NOOP("Lessons", "Cvičenia — Pelmo");
const char* const kHintCaption = QT_TRANSLATE_NOOP("Lessons", "Rada");
const char* const kRetryCaption = QT_TRANSLATE_NOOP("Lessons", "Skúsiť znova");
const char* const kBackCaption = QT_TRANSLATE_NOOP("Lessons", "Späť k hre");
const char* const kYourTurn = QT_TRANSLATE_NOOP("Lessons", "Ste na ťahu s bielymi.");
const char* const kSolved = QT_TRANSLATE_NOOP("Lessons", "Výborne, úloha je splnená!");
const char* const kNotSolved =
    QT_TRANSLATE_NOOP("Lessons", "Takto nie. Skúste to znova alebo si nechajte poradiť.");

// The narrowest the texts' column gets, so that a task does not run to many short lines.
constexpr int kLeastTextWidth = 260;

// The result is shown as rich text, so a title is read as HTML too: a "<" or "&" in it would have
// to be escaped. The body brings its own paragraph tags.
QString TaskText(const Lesson& lesson) {
    return "<h3>" + Translated(lesson.Play.Title) + "</h3>" + Translated(lesson.Play.Body);
}

// The search that judges a turn: deep enough for the lessons' few pieces, with a node limit
// and no time limit, so that the judgement is the same on every machine.
constexpr engine::SearchLimits kJudgeLimits{.MaxDepth = 4, .MaxNodes = 400000, .TimeMs = 0};
constexpr int kHintFrameWidth = 3;

// The board alone, kings crowned: what two ways of playing a turn must agree on.
struct BoardPicture {
    // Both arrays are indexed by colour minus one and hold one bit for each occupied square. A
    // piece stands in Men or in Kings, not in both.
    std::array<engine::Bitboard, 2> Men{};
    std::array<engine::Bitboard, 2> Kings{};
    friend bool operator==(const BoardPicture&, const BoardPicture&) = default;
};

// Reads the game's pieces square by square into bitboards, numbered by the engine's SquareOf and
// Bit so that they can be compared with the boards of the engine's turns. Which index a piece has
// in its side's list is lost on purpose: it says nothing about the position.
BoardPicture PictureOf(const TFigurky& pieces) {
    // Crowning is done on a copy: the caller's pieces keep their state, while a man still waiting
    // for his crown already compares as a king.
    TFigurky crowned = pieces;
    crowned.CrownWaitingMen();
    BoardPicture picture;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const int color = crowned.ColorAt(x, y);
            if (color != Black && color != White) {
                continue;
            }
            const int index = crowned.IndexAt(color, x, y);
            auto& side = crowned.King[color][index] ? picture.Kings : picture.Men;
            side[color - 1] |= engine::Bit(engine::SquareOf(x, y));
        }
    }
    return picture;
}

// The same picture from the engine's side, where a turn holds the board it leads to as the mover's
// pieces (Own), the other side's (Opp) and one Kings mask over both. Masking with Kings splits
// each side, and the mover's colour puts the sides at the indexes the other overload uses.
BoardPicture PictureOf(const engine::Turn& turn, int mover) {
    BoardPicture picture;
    const int other = OtherColor(mover);
    picture.Men[mover - 1] = turn.Own & ~turn.Kings;
    picture.Kings[mover - 1] = turn.Own & turn.Kings;
    picture.Men[other - 1] = turn.Opp & ~turn.Kings;
    picture.Kings[other - 1] = turn.Opp & turn.Kings;
    return picture;
}

// A root turn's score for the mover: a won or drawn game at once, else the search's score of
// the reply negated.
int ScoreOf(const engine::Position& position, const engine::Turn& turn,
            const engine::Rules& rules) {
    if (turn.End == engine::Outcome::MoverWins) {
        return engine::kWinScore;
    }
    if (turn.End == engine::Outcome::Draw) {
        return 0;
    }
    // A searcher is built for each root turn, and the turn itself counts as the first level of
    // depth: with MaxDepth 4 the reply is searched to depth 3. The node limit holds for each
    // reply, not for all of them together.
    engine::Searcher searcher(16);
    engine::SearchLimits limits = kJudgeLimits;
    limits.MaxDepth -= 1;
    const engine::SearchResult reply = searcher.Search(engine::Play(position, turn), rules, limits);
    // The reply's score is the other side's, hence the sign: 120 for the opponent is -120 for the
    // mover. When the search finds no turn to reply with, the result counts as 0.
    return reply.HasTurn ? -reply.Score : 0;
}

// Scores every turn the engine generates from the lesson's start and accepts the played one if
// none scores higher. With turns worth 30, 50 and 50, either of the last two passes and the first
// does not. The played turn is recognised by its final board, not by the order of its steps.
bool ScoresAsWellAsTheBest(const GameSnapshot& start, const BoardPicture& played,
                           bool noMoveIsDraw) {
    const engine::Position position = engine::FromGame(start);
    const engine::Rules rules{.NoMoveIsDraw = noMoveIsDraw};
    std::vector<engine::Turn> turns;
    engine::GenerateTurns(position, rules, turns);
    // One below a lost game's score, so that even a turn scored -kWinScore takes its place.
    int best = -engine::kWinScore - 1;
    std::optional<int> playedScore;
    for (const engine::Turn& turn : turns) {
        const int score = ScoreOf(position, turn, rules);
        best = std::max(best, score);
        // Several turns may end in the same board, for instance by capturing the same pieces along
        // different ways; the best score among them counts.
        if (PictureOf(turn, position.Side) == played) {
            playedScore = std::max(playedScore.value_or(score), score);
        }
    }
    // Empty when no generated turn leads to the played board, and then the answer is false.
    return playedScore && *playedScore >= best;
}

} // namespace

// The constructor has already set up a game, but Reset builds it anew from the current options, so
// it has to follow SetNoMoveIsDraw. It also plays the lesson's Setup: in the last lesson Black's
// man goes from 1 0 to 0 1, leaving his king's capture undone, before the snapshot is taken.
GameSnapshot LessonStart(const Lesson& lesson, bool noMoveIsDraw) {
    RuleExample example(lesson.Play);
    example.SetNoMoveIsDraw(noMoveIsDraw);
    example.Reset();
    return TakeSnapshot(example.Game());
}

// Tries the cheap test first: the intended turn is played on a game of its own and the two final
// boards are compared. In the first lesson the man goes from 1 6 over 2 5 to 3 4 and over 4 3 to 5
// 2, which leaves Black only the man on 7 0.
bool TurnSolves(const Lesson& lesson, const GameSnapshot& after, bool noMoveIsDraw) {
    const BoardPicture played = PictureOf(after.Pieces);
    RuleExample intended(lesson.Play);
    intended.SetNoMoveIsDraw(noMoveIsDraw);
    if (intended.PlayAtOnce() && PictureOf(intended.Game().Pieces) == played) {
        return true;
    }
    // Reached by any other turn. In the third lesson the king may land on 4 3 instead of 7 0 after
    // the capture; the board then differs from the intended one and the score decides.
    return ScoresAsWellAsTheBest(LessonStart(lesson, noMoveIsDraw), played, noMoveIsDraw);
}

namespace {

// Lesson 0 is stored as "cvicenia/vyriesene1". The key rests on the place in kLessons, so moving a
// lesson or inserting one before it would give its stored mark to another lesson.
QString ProgressKey(int lesson) {
    return QStringLiteral("cvicenia/vyriesene%1").arg(lesson + 1);
}

} // namespace

bool LessonProgress::Solved(int lesson) {
    return StoredOptions().Boolean(ProgressKey(lesson), false);
}

// Sets the mark and has no counterpart that takes it back: a later failed try leaves the lesson
// solved.
void LessonProgress::MarkSolved(int lesson) {
    StoredOptions().Set(ProgressKey(lesson), true);
}

// The order matters. The list is filled and the layout installed before FitToTexts, which measures
// both, and the list's signal is connected last, so that building the window starts no lesson.
// That is left to Present.
LessonsWindow::LessonsWindow(GameController& controller, const TNastavenia& settings,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(controller), settings_(settings) {
    setObjectName(kLessonsWindowName);
    MakeSideWindow(*this); // beside the main board, where the lesson is played
    setWindowTitle(Translated(kLessonsTitle));
    titles_ = new QListWidget(this);
    titles_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    titles_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShowTitles();
    task_ = new QLabel(this);
    task_->setWordWrap(true);
    task_->setTextFormat(Qt::RichText);
    task_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    hintButton_ = new QPushButton(Translated(kHintCaption), this);
    retry_ = new QPushButton(Translated(kRetryCaption), this);
    back_ = new QPushButton(Translated(kBackCaption), this);
    for (QPushButton* button : {hintButton_, retry_, back_}) {
        button->setAutoDefault(false); // Enter and Space end the turn on the board
    }
    // One column, narrow enough to stand beside the main window on a small screen: the list,
    // the task, what the game says to the turn, the buttons.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hintButton_);
    buttons->addWidget(retry_);
    buttons->addWidget(back_);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(titles_);
    whole->addWidget(task_);
    whole->addWidget(status_);
    whole->addStretch();
    whole->addLayout(buttons);
    FitToTexts();

    // Carries the choice of a title to Start. The row is -1 when the list has no current item,
    // which Start ignores.
    connect(titles_, &QListWidget::currentRowChanged, this, [this](int row) { Start(row); });
    // The hint and the retry are for the board: it has the keys again after them (F, R, Enter,
    // the arrows), as it would after a click on it.
    connect(hintButton_, &QPushButton::clicked, this, [this] {
        ShowHint();
        GiveKeysToBoard();
    });
    connect(retry_, &QPushButton::clicked, this, [this] {
        Start(current_);
        GiveKeysToBoard();
    });
    connect(back_, &QPushButton::clicked, this, [this] { BackToGame(); });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape goes through closeEvent, as the window's own close button does, so the lesson is left
    // on this way too.
    connect(close, &QShortcut::activated, this, &QWidget::close);
    controller_.LessonTurnEnded = [this] { Judge(); };
}

// The main window takes the controller apart before its child windows: nothing of it is
// touched here.
LessonsWindow::~LessonsWindow() = default;

// Rebuilds the whole list, for a new mark as for a new language. Clearing it loses the current
// row, so the row is remembered first and set again at the end; -1, before any choice, leaves
// nothing selected.
void LessonsWindow::ShowTitles() {
    const int row = titles_->currentRow();
    // Without this, clearing and selecting again would emit currentRowChanged, and Start would put
    // the lesson back to its beginning just after it was solved.
    const QSignalBlocker quiet(titles_);
    titles_->clear();
    for (int i = 0; i < kLessonCount; ++i) {
        const QString mark =
            LessonProgress::Solved(i) ? QStringLiteral("✓ ") : QStringLiteral("   ");
        titles_->addItem(mark + Translated(kLessons.at(static_cast<std::size_t>(i)).Play.Title));
    }
    titles_->setCurrentRow(row);
}

// Room for every lesson's name whole, without scrolling, and for the longest task and status,
// in the language now chosen: the window neither cuts a text nor changes its size from one
// lesson to the next.
void LessonsWindow::FitToTexts() {
    const int frame = 2 * titles_->frameWidth();
    const int buttons = hintButton_->sizeHint().width() + retry_->sizeHint().width() +
                        back_->sizeHint().width() + 2 * layout()->spacing();
    // The widest need wins: with a frame of 2, a longest title of 270 and buttons of 250 together,
    // the width is the largest of 260, 280 and 250, that is 280.
    const int width =
        std::max({kLeastTextWidth, titles_->sizeHintForColumn(0) + frame + 8, buttons});
    // The height is that of the first row times the number of rows, so the list has to be filled
    // before this runs.
    titles_->setFixedSize(width, titles_->sizeHintForRow(0) * titles_->count() + frame);
    QStringList tasks;
    // Together with the hints added below, these are the texts SetStatus is given. A new status
    // text belongs here too, or a long one could change the window's height.
    QStringList statuses{Translated(kYourTurn), Translated(kSolved), Translated(kNotSolved)};
    for (const Lesson& lesson : kLessons) {
        tasks.push_back(TaskText(lesson));
        statuses.push_back(Translated(lesson.Hint));
    }
    task_->setFixedWidth(width);
    task_->setMinimumHeight(TallestWrappedText(*task_, tasks, width));
    status_->setFixedWidth(width);
    status_->setMinimumHeight(TallestWrappedText(*status_, statuses, width));
}

// Brings the window to the front and starts a lesson only when none is being played, so choosing
// the menu item again does not disturb a try in progress.
void LessonsWindow::Present() {
    show();
    raise();
    activateWindow();
    if (!controller_.InLesson()) {
        // The first unsolved lesson, or the first one when all are solved.
        int first = 0;
        // With lessons 0 and 1 solved the loop stops at 2; with all nine solved it stops at 9,
        // which is no lesson, and the first is started.
        while (first < kLessonCount && LessonProgress::Solved(first)) {
            ++first;
        }
        Start(first < kLessonCount ? first : 0);
    }
}

// Puts a lesson on the board from its beginning, whether chosen in the list, by the retry or by
// Present. An index out of range is ignored, which covers a retry before any lesson was started.
void LessonsWindow::Start(int lesson) {
    if (lesson < 0 || lesson >= kLessonCount) {
        return;
    }
    // The list and current_ have to agree. For another row the work is left to the call the signal
    // makes, so that it is done once; on that call, as on a retry, the row already matches.
    if (titles_->currentRow() != lesson) {
        titles_->setCurrentRow(lesson); // comes back here through the list's signal
        return;
    }
    current_ = lesson;
    const Lesson& shown = kLessons.at(static_cast<std::size_t>(lesson));
    task_->setText(TaskText(shown));
    SetStatus(kYourTurn);
    hint_.clear();
    // The new try may be judged again. This and the hint are reset before the controller gets the
    // position, so nothing of the previous try is left when it does.
    judged_ = false;
    controller_.EnterLesson(LessonStart(shown, settings_.NoMoveIsDraw));
}

// Frames the intended turn without playing it: "from 1 6; to 3 4; to 5 2; finish" gives a green
// frame on 1 6 and gold ones on 3 4 and 5 2. Outside a lesson it does nothing, since the frames
// would fall on the player's own game. They stay until the turn is judged, a lesson is started or
// the lesson is left.
void LessonsWindow::ShowHint() {
    if (current_ < 0 || !controller_.InLesson()) {
        return;
    }
    const Lesson& shown = kLessons.at(static_cast<std::size_t>(current_));
    hint_.clear();
    // As the computer's hint frames a turn: the huffed piece red, the piece to move green,
    // its landings gold.
    for (const Action& action : ParseDiagramActions(shown.Play.Example)) {
        // The end of the turn names no square to frame.
        if (action.Kind == ActionKind::Finish) {
            continue;
        }
        const QColor color = action.Kind == ActionKind::Huff   ? QColor(220, 50, 40)
                             : action.Kind == ActionKind::From ? QColor(40, 200, 90)
                                                               : QColor(250, 200, 30);
        hint_.push_back({action.At, color, kHintFrameWidth});
    }
    SetStatus(shown.Hint);
    // The frames are drawn on the main board, not in this window, so changing hint_ alone would
    // show nothing.
    controller_.RequestRepaint();
}

void LessonsWindow::GiveKeysToBoard() {
    if (QWidget* game = parentWidget(); game != nullptr) {
        game->window()->activateWindow();
    }
}

// Keeps the pointer, not a copy, so that Retranslate can translate the same source text again. The
// text has to outlive the window's use of it, as the string literals passed here do.
void LessonsWindow::SetStatus(const char* text) {
    statusText_ = text;
    status_->setText(Translated(text));
}

void LessonsWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

// The texts again in the language now chosen; the lesson on the board goes on.
void LessonsWindow::Retranslate() {
    setWindowTitle(Translated(kLessonsTitle));
    hintButton_->setText(Translated(kHintCaption));
    retry_->setText(Translated(kRetryCaption));
    back_->setText(Translated(kBackCaption));
    // The titles and the captions above go in before FitToTexts, which takes its width from them.
    ShowTitles();
    FitToTexts();
    if (current_ >= 0) {
        const Lesson& shown = kLessons.at(static_cast<std::size_t>(current_));
        task_->setText(TaskText(shown));
    }
    if (statusText_ != nullptr) {
        status_->setText(Translated(statusText_));
    }
}

// Hiding a window sends no close event, so the lesson is left here explicitly. The frames go
// first, so that they are not drawn over the game that comes back.
void LessonsWindow::BackToGame() {
    hint_.clear();
    controller_.LeaveLesson();
    hide();
}

void LessonsWindow::closeEvent(QCloseEvent* event) {
    hint_.clear();
    controller_.LeaveLesson();
    event->accept();
}

// Once per try: the turns played after it (the other side's, which anybody may play on) do
// not change the verdict.
void LessonsWindow::Judge() {
    // Only Start clears judged_, so after a wrong turn the lesson has to be started again to be
    // judged again.
    if (current_ < 0 || judged_) {
        return;
    }
    judged_ = true;
    hint_.clear();
    controller_.RequestRepaint();
    const Lesson& shown = kLessons.at(static_cast<std::size_t>(current_));
    const GameSnapshot after = TakeSnapshot(controller_.Game());
    // The rule on having no move is read from the settings at this moment, both for the intended
    // turn and for the search.
    if (TurnSolves(shown, after, settings_.NoMoveIsDraw)) {
        // Stored before the list is rebuilt, because ShowTitles reads the marks from the stored
        // progress. The lesson itself is not left: the final board stays in view with the verdict.
        LessonProgress::MarkSolved(current_);
        ShowTitles();
        SetStatus(kSolved);
    } else {
        SetStatus(kNotSolved);
    }
}

QString LessonsMenuCaption() {
    return Translated(kLessonsCaption);
}

// Both functions made here share one guarded pointer to the window. It becomes null when the
// window is destroyed, so the next click makes a new window and the painter gets no frames instead
// of reading a dead object. The controller and the settings are held by reference and have to
// outlive the menu item's use.
LessonsItem AddLessonsItem(QMenuBar& bar, QWidget& owner, GameController& controller,
                           const TNastavenia& settings) {
    QAction* item = bar.addAction(LessonsMenuCaption());
    auto window = std::make_shared<QPointer<LessonsWindow>>();
    QObject::connect(item, &QAction::triggered, &owner, [window, &owner, &controller, &settings] {
        if (window->isNull()) {
            *window = new LessonsWindow(controller, settings, &owner);
        }
        (*window)->Present();
    });
    return {item, [window] {
                return window->isNull() ? std::vector<SquareOutline>{} : (*window)->HintOutlines();
            }};
}

std::vector<SquareOutline> LessonHintOutlines(const QWidget& owner) {
    // LessonsWindow has no Q_OBJECT macro, so findChild cannot look for its type; it is found by
    // its object name as a plain QWidget and then cast. No such child, or one of another class,
    // gives null and so no frames.
    const auto* window =
        dynamic_cast<const LessonsWindow*>(owner.findChild<QWidget*>(kLessonsWindowName));
    return window != nullptr ? window->HintOutlines() : std::vector<SquareOutline>{};
}

} // namespace pelmo
