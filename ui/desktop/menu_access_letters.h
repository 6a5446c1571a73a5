#pragma once

// The menu bar's access letters. Alt and a caption's first letter opens that menu (or runs the
// command) in either language. While Alt is held the letters are underlined, as the desktop's
// styles show mnemonics; the captions' texts never change for it (no ampersand in them).

#include <QObject>
#include <vector>

class QAction;
class QMenuBar;
class QShortcut;

namespace pelmo {

class MenuAccessLetters : public QObject {
  public:
    MenuAccessLetters(QMenuBar* bar, std::vector<QAction*> captions);
    ~MenuAccessLetters() override;
    MenuAccessLetters(const MenuAccessLetters&) = delete;
    MenuAccessLetters& operator=(const MenuAccessLetters&) = delete;

    // The captions' texts have changed (another language): the keys follow their letters.
    void CaptionsChanged();
    bool Underlined() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Style;
    void Underline(bool shown);

    QMenuBar* bar_;
    std::vector<QAction*> captions_;
    std::vector<QShortcut*> shortcuts_;
    Style* style_ = nullptr; // owned by this object, made at the first Alt
};

} // namespace pelmo
