#include "language.h"

#include "persistence/pdn_error.h"
#include "stored_options.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cstring>
#include <utility>

namespace pelmo {

namespace {

// Texts of Qt's file dialogs that Qt's Slovak translation leaves in English: the dialog's
// cancel button and the type of a folder in its list.
constexpr std::pair<const char*, const char*> MissingSlovakTexts[] = {
    {"Cancel", "Zrušiť"},
    {"&Cancel", "&Zrušiť"},
    {"Folder", "Priečinok"},
};

} // namespace

QString MessageText(const std::string& text) {
    QString result = QString::fromUtf8(text);
    result.replace("\r\n", "\n");
    result.replace('\r', '\n');
    return result;
}

SlovakQtTexts::SlovakQtTexts() {
    if (qtbase_.load(QLocale(QLocale::Slovak), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtbase_);
    }
    // Installed last, so asked first.
    QCoreApplication::installTranslator(&supplement_);
}

SlovakQtTexts::~SlovakQtTexts() {
    QCoreApplication::removeTranslator(&supplement_);
    QCoreApplication::removeTranslator(&qtbase_);
}

QString SlovakQtTexts::Supplement(const char* sourceText) {
    for (const auto& [english, slovak] : MissingSlovakTexts) {
        if (sourceText != nullptr && std::strcmp(sourceText, english) == 0) {
            return QString::fromUtf8(slovak);
        }
    }
    return {};
}

QString SlovakQtTexts::Supplementing::translate(const char* /*context*/, const char* sourceText,
                                                const char* /*disambiguation*/, int /*n*/) const {
    return Supplement(sourceText);
}

namespace {

LanguageTexts* current = nullptr;

QString Translated(const QString& line) {
    const QByteArray source = line.toUtf8();
    return QCoreApplication::translate(kMessagesContext, source.constData());
}

// A pattern as a regular expression that takes its %1 and %2 apart.
QRegularExpression PatternExpression(const QString& pattern) {
    // Only the signs that mean something to a regular expression are escaped: Qt's escape()
    // also escapes letters such as ý, which PCRE2 then refuses.
    QString expression;
    for (const QChar sign : pattern) {
        if (QStringLiteral("\\^$.|?*+()[]{}").contains(sign)) {
            expression += QLatin1Char('\\');
        }
        expression += sign;
    }
    expression.replace(QStringLiteral("%1"), QStringLiteral("(.+?)"));
    expression.replace(QStringLiteral("%2"), QStringLiteral("(.+?)"));
    return QRegularExpression(QRegularExpression::anchoredPattern(expression));
}

QString TranslatedLine(const QString& line, int depth = 0) {
    const QString whole = Translated(line);
    if (whole != line || depth > 2) {
        return whole;
    }
    for (const char* pattern : kPdnMessagePatterns) {
        const QString source = QString::fromUtf8(pattern);
        const QRegularExpressionMatch match = PatternExpression(source).match(line);
        if (!match.hasMatch()) {
            continue;
        }
        QString result = QCoreApplication::translate(kMessagesContext, pattern);
        if (result == source) {
            return line; // no translation: the line stays exactly as it came
        }
        // The parts are replaced in one pass, so that a part holding "%2" stays as it is.
        QStringList parts;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
            parts << TranslatedLine(match.captured(i), depth + 1);
        }
        if (parts.isEmpty()) {
            return result;
        }
        return parts.size() == 1 ? result.arg(parts[0]) : result.arg(parts[0], parts[1]);
    }
    return line;
}

} // namespace

QString LanguageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("sk");
}

Language StoredLanguage() {
    const StoredOptions options;
    return static_cast<Language>(options.Integer(QString::fromLatin1(kLanguageKey), 0, 0,
                                                 static_cast<int>(Language::English)));
}

void StoreLanguage(Language language) {
    StoredOptions options;
    options.Set(QString::fromLatin1(kLanguageKey), static_cast<int>(language));
}

LanguageTexts::LanguageTexts(Language language) {
    current = this;
    Switch(language);
}

LanguageTexts::~LanguageTexts() {
    Remove();
    if (current == this) {
        current = nullptr;
    }
}

LanguageTexts* LanguageTexts::Instance() {
    return current;
}

void LanguageTexts::Remove() {
    slovak_.reset();
    QCoreApplication::removeTranslator(&game_);
    QCoreApplication::removeTranslator(&qtbase_);
}

// Slovak is the game's own language: only Qt's dialogs need a translation, as they always had.
void LanguageTexts::Switch(Language language) {
    Remove();
    current_ = language;
    if (language == Language::Slovak) {
        QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
        slovak_.emplace();
        return;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString code = LanguageCode(language);
    if (qtbase_.load(QStringLiteral("qtbase_") + code,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtbase_);
    }
    if (game_.load(QStringLiteral(":/i18n/pelmo_") + code)) {
        QCoreApplication::installTranslator(&game_);
    }
}

void ChooseLanguage(Language language) {
    if (LanguageTexts* texts = LanguageTexts::Instance()) {
        if (texts->Current() != language) {
            texts->Switch(language);
        }
    }
    StoreLanguage(language);
}

Language CurrentLanguage() {
    const LanguageTexts* texts = LanguageTexts::Instance();
    return texts != nullptr ? texts->Current() : Language::Slovak;
}

QString TranslatedMessage(const std::string& text) {
    const QString raw = QString::fromUtf8(text);
    const QString whole = Translated(raw);
    if (whole != raw) {
        return MessageText(whole.toStdString());
    }
    QStringList lines = MessageText(text).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = TranslatedLine(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace pelmo
