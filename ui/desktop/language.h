#pragma once

// The language the game speaks. Slovak is the game's own: its texts are the sources, and no
// translation of the game's is installed for it. Any other language is the game's translation
// built from i18n/pelmo_<code>.ts, with Qt's own for its dialogs and buttons. The choice is
// kept with QSettings and applies at once: every window sets its texts again on the
// QEvent::LanguageChange that installing or removing a translator sends.

#include <QString>
#include <QTranslator>
#include <optional>
#include <string>

namespace pelmo {

// Qt's own dialogs in Slovak for as long as the object lives: Qt's translations where they
// are installed, and before them the few texts those leave in English.
class SlovakQtTexts {
  public:
    SlovakQtTexts();
    ~SlovakQtTexts();
    SlovakQtTexts(const SlovakQtTexts&) = delete;
    SlovakQtTexts& operator=(const SlovakQtTexts&) = delete;

    // What the supplement translates, whatever Qt's context for it.
    static QString Supplement(const char* sourceText);

  private:
    class Supplementing : public QTranslator {
      public:
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* sourceText, const char* disambiguation,
                          int n) const override;
    };

    QTranslator qtbase_;
    Supplementing supplement_;
};

enum class Language { Slovak, English };

// Kept as the enumerator's number: 0 Slovak, 1 English.
inline constexpr const char* kLanguageKey = "ui/language";

// The context the texts of core/ and persistence/ are translated in.
inline constexpr const char* kMessagesContext = "Messages";

QString LanguageCode(Language language);
Language StoredLanguage();
void StoreLanguage(Language language);

// Installs the translations of a language for as long as it lives (main() keeps one).
class LanguageTexts {
  public:
    explicit LanguageTexts(Language language);
    ~LanguageTexts();
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

    void Switch(Language language);
    Language Current() const { return current_; }

    // The one main() keeps, or none (tests that do not ask for a language).
    static LanguageTexts* Instance();

  private:
    void Remove();

    Language current_ = Language::Slovak;
    std::optional<SlovakQtTexts> slovak_;
    QTranslator game_;
    QTranslator qtbase_;
};

// Switches the game's language and keeps the choice; a no-op when it is the current one.
void ChooseLanguage(Language language);
// The language the window speaks now.
Language CurrentLanguage();

// A CR LF or a lone CR of the game's texts as a line break of Qt's.
QString MessageText(const std::string& text);

// A message of the game in the chosen language: looked up whole, else line by line, and a
// line that is one of the known patterns ("Ťah %1 …") by its pattern with the parts kept.
// Without a translation the text stays as it came.
QString TranslatedMessage(const std::string& text);

} // namespace pelmo
