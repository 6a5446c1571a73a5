// Writes the manual in each of the game's languages from its template and the game's table of
// rules, with the rules' diagrams drawn by the game's own board and piece painters:
//   pelmo_manual <repository> [<folder>]
// reads tools/manual/index.html.in (Slovak) and tools/manual/en/index.html.in (English) and
// writes index.html and en/index.html into <folder>, by default docs/manual/ of the repository.
// Both pages share the diagrams in obr/. In a template, {{Context|Text}} stands for a caption
// of the game as the window shows it in that language (QCoreApplication::translate), so the
// manuals name the menus in the words of the translation they go with.
#include "ui/desktop/language.h"
#include "ui/desktop/text_matches.h"
#include "ui/teaching/rule_example.h"
#include "ui/teaching/rules_table.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

using namespace pelmo;

// The manual's pictures are in the flat look of the first colour scheme: the one a new
// player starts with, without the textures' noise, which would cost the package its size.
constexpr int kDiagramEdge = 200;

QString Translated(const char* text) {
    return QCoreApplication::translate(kRulesContext, text);
}

QString PictureName(int index) {
    return QString("pravidlo-%1.png").arg(index + 1, 2, 10, QChar('0'));
}

// Palette pictures stored without compression: the package's xz then packs the ten of them,
// alike as they are, far smaller than PNG's own deflate would each one.
bool WriteDiagram(const Rule& rule, const TNastavenia& look, const QString& path) {
    const QImage picture =
        DrawRuleDiagram(rule, look, kDiagramEdge)
            .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return picture.save(path, "PNG", 100);
}

// The rules, each with its diagram; the pictures are drawn only when `pictures` is given.
QString RulesSection(const TNastavenia& look, const QString& prefix, const QDir* pictures,
                     bool& written) {
    QString html;
    for (int i = 0; i < kRuleCount; ++i) {
        const Rule& rule = kRules.at(static_cast<std::size_t>(i));
        if (pictures != nullptr) {
            written = written && WriteDiagram(rule, look, pictures->filePath(PictureName(i)));
        }
        html += QString("<div class=\"pravidlo\" id=\"pravidlo-%1\">\n<h3>%2</h3>\n"
                        "<img src=\"%3%4\" width=\"%5\" height=\"%5\" alt=\"%2\">\n%6\n</div>\n")
                    .arg(i + 1)
                    .arg(Translated(rule.Title), prefix, PictureName(i))
                    .arg(kDiagramEdge)
                    .arg(Translated(rule.Body));
    }
    return html;
}

// Every {{Context|Text}} of the template as the window shows it now.
QString WithCaptions(const QString& html) {
    static const QRegularExpression caption(QStringLiteral("\\{\\{([A-Za-z0-9]+)\\|([^}]+)\\}\\}"));
    return ReplaceEachMatch(html, caption, [](const QRegularExpressionMatch& match) {
        return QCoreApplication::translate(match.captured(1).toUtf8().constData(),
                                           match.captured(2).toUtf8().constData())
            .toHtmlEscaped();
    });
}

struct Page {
    Language Speaks;
    const char* Template; // in the repository
    const char* Target;   // in the manual's folder
    const char* Pictures; // the diagrams, from the page
};

const Page kPages[] = {
    {Language::Slovak, "tools/manual/index.html.in", "index.html", "obr/"},
    {Language::English, "tools/manual/en/index.html.in", "en/index.html", "../obr/"},
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fprintf(stderr, "usage: pelmo_manual <repository> [<folder>]\n");
        return 2;
    }
    const QDir root(arguments[1]);
    const QDir manual(
        QDir(arguments.size() == 3 ? arguments[2] : root.filePath("docs/manual")).absolutePath());
    // The painters load the sprites from obr/, relative to the working folder.
    QDir::setCurrent(root.absolutePath());
    manual.mkpath("obr");

    TNastavenia look;
    look.SetLightColor(255, 255, 255);
    look.ColorScheme = 1;
    look.UseTextures = false;
    LanguageTexts texts(Language::Slovak);
    bool written = true;
    const QDir pictures(manual.filePath("obr"));
    for (const Page& page : kPages) {
        texts.Switch(page.Speaks);
        QFile source(root.filePath(QString::fromLatin1(page.Template)));
        if (!source.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "pelmo_manual: cannot read %s\n", qPrintable(source.fileName()));
            return 1;
        }
        QString html = WithCaptions(QString::fromUtf8(source.readAll()));
        const bool first = &page == &kPages[0];
        html.replace("@RULES@", RulesSection(look, QString::fromLatin1(page.Pictures),
                                             first ? &pictures : nullptr, written));
        html.replace("@VERSION@", QString::fromUtf8(PELMO_VERSION));
        const QString path = manual.filePath(QString::fromLatin1(page.Target));
        QDir().mkpath(QFileInfo(path).path());
        QFile target(path);
        if (!written || !target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            target.write(html.toUtf8()) < 0) {
            std::fprintf(stderr, "pelmo_manual: cannot write the manual into %s\n",
                         qPrintable(manual.path()));
            return 1;
        }
    }
    return 0;
}
