#include "panel_fonts.h"

#include <QFont>
#include <QString>
#include <fontconfig/fontconfig.h>

namespace pelmo {

namespace {

// A free script font that can write every Slovak letter of the panel. Older packagings of
// Dancing Script lack Č, ť and ľ, and a word set partly in a fallback font looks broken, so
// such a font is passed over for the next candidate. Fontconfig answers from its cache which
// installed faces cover the letters, so no candidate's font file is opened to find out.
QString ScriptStandIn() {
    const QString slovakLetters = QString::fromUtf8("ČčŠšŤťĽľŽžÁáÄäÍíÓóÔôÝýÉéÚúŇňĎď");
    const char* candidates[] = {"Dancing Script", "Kaushan Script", "Z003", "URW Chancery L"};
    FcCharSet* letters = FcCharSetCreate();
    for (const QChar letter : slovakLetters) {
        FcCharSetAddChar(letters, letter.unicode());
    }
    QString chosen = "Dancing Script";
    for (const char* family : candidates) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddCharSet(pattern, FC_CHARSET, letters);
        FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
        const bool complete = fonts != nullptr && fonts->nfont > 0;
        if (fonts != nullptr) {
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(fields);
        FcPatternDestroy(pattern);
        if (complete) {
            chosen = family;
            break;
        }
    }
    FcCharSetDestroy(letters);
    return chosen;
}

} // namespace

void SubstituteDesignFonts() {
    QFont::insertSubstitution("Segoe Script", ScriptStandIn());
    QFont::insertSubstitution("Calibri", "Carlito");
}

} // namespace pelmo
