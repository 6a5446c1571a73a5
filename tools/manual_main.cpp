// Writes the manual from its template and the game's table of rules, with the rules'
// diagrams drawn by the game's own board and piece painters:
//   pelmo_manual <repository> [<folder>]
// reads tools/manual/index.html.in and writes the manual into <folder>, by default docs/manual/
// of the repository.
#include "ui/teaching/rule_example.h"
#include "ui/teaching/rules_table.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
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

QString RulesSection(const TNastavenia& look, const QDir& pictures, bool& written) {
    QString html;
    for (int i = 0; i < kRuleCount; ++i) {
        const Rule& rule = kRules.at(static_cast<std::size_t>(i));
        written = written && WriteDiagram(rule, look, pictures.filePath(PictureName(i)));
        html += QString("<div class=\"pravidlo\" id=\"pravidlo-%1\">\n<h3>%2</h3>\n"
                        "<img src=\"obr/%3\" width=\"%4\" height=\"%4\" alt=\"%2\">\n%5\n</div>\n")
                    .arg(i + 1)
                    .arg(Translated(rule.Title), PictureName(i))
                    .arg(kDiagramEdge)
                    .arg(Translated(rule.Body));
    }
    return html;
}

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
    QFile source(root.filePath("tools/manual/index.html.in"));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pelmo_manual: cannot read %s\n", qPrintable(source.fileName()));
        return 1;
    }
    QString html = QString::fromUtf8(source.readAll());
    manual.mkpath("obr");

    TNastavenia look;
    look.SetLightColor(255, 255, 255);
    look.ColorScheme = 1;
    look.UseTextures = false;
    bool written = true;
    html.replace("@RULES@", RulesSection(look, QDir(manual.filePath("obr")), written));
    html.replace("@VERSION@", QString::fromUtf8(PELMO_VERSION));
    QFile target(manual.filePath("index.html"));
    if (!written || !target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(html.toUtf8()) < 0) {
        std::fprintf(stderr, "pelmo_manual: cannot write the manual into %s\n",
                     qPrintable(manual.path()));
        return 1;
    }
    return 0;
}
