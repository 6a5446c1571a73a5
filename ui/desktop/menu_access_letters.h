#pragma once

// The menu bar's access letters. Alt and a letter of a caption opens that menu (or runs the
// command) in either language: each caption of the bar gets its first letter that no caption
// before it has taken, so that every caption has one that works. While Alt is held exactly
// those letters are underlined, as the desktop's styles show mnemonics; the captions' texts
// never change for it (no ampersand in them).

#include <QHash>
#include <QObject>
#include <QString>
#include <map>
#include <vector>

class QAction;
class QMenuBar;
class QShortcut;

namespace pelmo {

class MenuAccessLetters : public QObject {
  public:
    // Every caption the bar has, and every one it gets later.
    explicit MenuAccessLetters(QMenuBar* bar);
    ~MenuAccessLetters() override;
    MenuAccessLetters(const MenuAccessLetters&) = delete;
    MenuAccessLetters& operator=(const MenuAccessLetters&) = delete;

    // The captions' texts have changed (another language): the keys follow their letters.
    void CaptionsChanged();
    bool Underlined() const;
    // Where the caption's letter is in its text, -1 for none.
    int LetterIndex(const QAction* caption) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Style;
    void Underline(bool shown);
    QShortcut* ShortcutFor(QAction* caption);

    QMenuBar* bar_;
    std::map<QAction*, QShortcut*> shortcuts_;
    std::map<const QAction*, int> letters_;
    QHash<QString, int> underlined_; // per caption's text, for the style, which sees only that
    Style* style_ = nullptr;         // owned by this object, made at the first Alt
};

// The letter each caption gets, in the order of the bar: its first letter of A to Z (or any
// letter, where it has none of those) that no caption before it has; -1 where every letter
// is taken.
std::vector<int> AccessLetterIndexes(const std::vector<QString>& captions);

} // namespace pelmo
