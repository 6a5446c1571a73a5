#pragma once

// The window's one place for the short messages it adds to the game: the computer thinking,
// a build's or a review's progress, the hint's verdict, a failure to keep the game, a tip.
// It sits in the menu bar, in the free part right of the last caption, and so on no label,
// counter or button of the side panel and on no part of the board at any window size: the
// bar is as wide as the window, and its captions never reach its right end. It stops short of
// what keeps the bar's right end (the game clock, FreeRightEnd). The bar's own
// note there (who plays) keeps its place where the message fits beside it, and waits under
// the place where it does not. The place shows only while it has something to say; hidden,
// the window is exactly as it always was. One message shows at a time, the most pressing; the
// others wait for it. A text too long for the free part is said in its short wording when it
// has one that fits, else shortened with an ellipsis; the whole of it is in the tooltip.

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QMenuBar;

namespace pelmo {

class MessagePlace : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(MessagePlace)

  public:
    // What there is to say, the most pressing first.
    enum class Topic { Failure, Verdict, Thinking, Review, Endgames, Tip };
    static constexpr int kTopics = 6;
    struct Message {
        QString Text{};
        QString Short{};   // said instead where the text does not fit, when it fits itself
        int Percent = -1;  // 0..100: a bar under the text, -1 none
        bool Busy = false; // a turning ring before the text
        std::function<void()> Cancel{}; // set: a click on the place calls it
        int ForMs = 0;                  // above 0: goes by itself after so long
    };
    // The side panel's captions are 13 pixels high; the messages read at the same size.
    static constexpr int kTextPixels = 13;
    static constexpr int kFrameMs = 120; // one step of the ring's turn

    explicit MessagePlace(QMenuBar* bar);

    void Say(Topic topic, Message message);
    void Clear(Topic topic) { Say(topic, {}); }
    // The message shown, nothing while the place is hidden.
    const Message* Shown() const;
    std::optional<Topic> ShownTopic() const;
    // The text is not shown whole: shortened, or in its short wording.
    bool Elided() const { return elided_; }
    // The text as it is drawn: shortened when it is too long for the place.
    QString ShownText() const;
    // The free part of the bar, right of its last caption: where the place may be.
    QRect FreePart() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Shows the most pressing message in the bar's free part, or hides the place.
    void Refresh();
    // Where the text of the bar's own note begins, 0 when it shows none.
    int NoteLeft() const;
    int RoomForText() const;
    // The text, or its short wording where only that fits.
    const QString& Wording() const;
    QRect TextRect() const;

    QMenuBar& bar_;
    std::array<Message, kTopics> messages_;
    int shown_ = -1;
    bool elided_ = false;
    std::array<QTimer*, kTopics> expiries_{};
    QTimer ring_{this};
    int frame_ = 0;
};

} // namespace pelmo
