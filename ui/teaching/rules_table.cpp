/*
 * Supplies the rules' texts, board positions and example turns as constant data, together with the
 * captions of the window that shows them. RulesWindow takes an entry by its list row and
 * translates its title and body, while RuleExample sets up the board, plays Setup at once and then
 * Example step by step. Cells in those lists are column then row, counted from 0 at the top left:
 * "from 1 6; to 3 4; to 5 2" starts at the w in the seventh string and jumps the b at 2 5 and the
 * b at 4 3. The order of entries matters, since kEndTurnRule, kHuffRule, kCrownInChainRule and
 * kGameEndRule in rules_table.h are plain indexes into it.
 */
#include "rules_table.h"

#include "core/types.h"

#include <QtGlobal>

namespace pelmo {

// One table, so that a translation marks every text of the rules in one file. The boards are
// drawn top row first, as the player sees them: Black's side at the top.
const std::array<Rule, kRuleCount> kRules{{
    {QT_TRANSLATE_NOOP("RulesWindow", "Šachovnica a figúrky"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Hrá sa na šachovnici 8 × 8 polí, len na tmavých poliach. Každý hráč má na začiatku "
         "osem pešiakov na svojich dvoch zadných radoch: čierny hore, biely dole.</p>"
         "<p><b>Začína biely.</b> Kto je na ťahu, ukazuje nápis „Ide biely“ alebo „Ide "
         "čierny“ vpravo; počítadlá pod nápismi ČIERNY a BIELY ukazujú, koľko pešiakov a dám "
         "ešte každá strana má.</p>"),
     {".b.b.b.b", "b.b.b.b.", "........", "........", "........", "........", ".w.w.w.w",
      "w.w.w.w."},
     White,
     "",
     "from 3 6; to 4 5; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Ťah figúrkou"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Kliknite na svoju figúrku. Zelený krúžok znamená, že sa môže pohnúť, oranžový, že "
         "nemôže. Potom kliknite na voľné tmavé pole, kam ju chcete posunúť.</p>"
         "<p>Pešiak ide o jedno pole šikmo dopredu, nikdy nie dozadu. Kým sa figúrka nepohla, "
         "môžete kliknutím vybrať inú.</p>"),
     {"........", "......b.", ".b.b....", "........", "........", "..w.....", ".....w..",
      "......w."},
     White,
     "",
     "from 2 5; to 3 4; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Vyhadzovanie a reťaz"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Pešiak vyhodí súperovu figúrku, ktorá stojí šikmo pred ním, tak, že ju preskočí na "
         "voľné pole hneď za ňou. Vyhodená figúrka zmizne zo šachovnice. Pešiak vyhadzuje len "
         "dopredu.</p>"
         "<p>Tá istá figúrka môže potom vyhadzovať ďalej, každý skok jedným kliknutím: to je "
         "<b>reťaz</b>. Reťaz môžete zastaviť, kedy chcete, a ukončiť ťah.</p>"),
     {"........", "b.......", "........", "....b...", "........", "..b.....", ".w......",
      "......w."},
     White,
     "",
     "from 1 6; to 3 4; to 5 2; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Ukončenie ťahu"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Pohybom figúrky sa ťah nekončí: súper je na rade, až keď ťah ukončíte. Stlačte "
         "<b>Enter</b>, <b>medzerník</b> alebo zelenú fajku vpravo (tlačidlo „Dokončenie "
         "ťahu“), ktorá sa rozsvieti hneď po prvom pohybe.</p>"
         "<p>Kým ťah neukončíte, môže tá istá figúrka ešte vyhadzovať, aj po obyčajnom posune. "
         "Po prvom pohybe však už smie len vyhadzovať a inú figúrku vybrať nemôžete.</p>"),
     {"........", "......b.", "........", "..b.....", "........", "w.......", ".....w..",
      "..w....."},
     White,
     "",
     "from 0 5; to 1 4; to 3 2; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Vyhadzovať nie je povinné"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Vyhadzovať nemusíte a ani reťaz nemusíte dokončiť. Keď však hráč vyhodí menej "
         "figúrok, než koľko ich mohol na začiatku svojho ťahu vyhodiť najdlhšou reťazou, "
         "súperovi sa rozsvieti červené X: dostane <b>fúkanie</b>.</p>"
         "<p>V príklade biely mohol vyhodiť, ale ťahal inou figúrkou. Teraz môže čierny "
         "fúkať.</p>"),
     {"........", "........", ".b......", "........", "........", "....b...", "...w....",
      "......w."},
     White,
     "",
     "from 6 7; to 7 6; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Fúkanie"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Keď vám svieti červené X, môžete súperovi zobrať jednu figúrku, ktorá mohla na "
         "začiatku jeho ťahu vyhadzovať. Stlačte červené X (alebo kláves <b>F</b>) a kliknite "
         "na takú figúrku; zmizne zo šachovnice. Pri zapnutom „Označiť figúrky \"na "
         "zobranie\"“ sú tieto figúrky označené modrou.</p>"
         "<p>Fúkanie nie je ťah: potom ťaháte ako obvykle. Ak si to rozmyslíte, stlačte červené "
         "X znova a režim brania figúrok sa vypne. Ponuka platí len do vášho prvého "
         "pohybu.</p>"),
     {".....b..", "........", ".b.....b", "..b.....", "...w....", "........", "........",
      "......w."},
     Black,
     "from 5 0; to 4 1; finish",
     "huff 2 3; from 6 7; to 7 6; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Dáma"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Pešiak, ktorý dôjde na súperov zadný rad, sa stane <b>dámou</b>. Dáma chodí šikmo "
         "dopredu aj dozadu o ľubovoľný počet voľných polí.</p>"
         "<p>Dáma vyhadzuje tak, že preletí ponad jedinú súperovu figúrku a pristane na "
         "ktoromkoľvek voľnom poli za ňou. Aj dáma môže pokračovať v reťazi.</p>"),
     {"........", "......B.", ".b......", "....b...", "........", "........", ".......W",
      "........"},
     White,
     "",
     "from 7 6; to 2 1; to 0 3; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Dámou uprostred reťaze"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Pešiak, ktorý vyhadzovaním dôjde na súperov zadný rad, sa stane dámou hneď, aj "
         "uprostred reťaze, a ďalej v nej pokračuje ako dáma: smie ďalej vyhadzovať, aj "
         "zďaleka.</p>"
         "<p>Najdlhšia reťaz pešiaka, podľa ktorej sa posudzuje fúkanie, sa však počíta len po "
         "zadný rad: skoky, ktoré urobí až ako dáma, sa do nej nerátajú. Keď sa pešiak po "
         "korunovácii zastaví, súper fúkanie nedostane.</p>"),
     {".......b", "..b.....", "...w....", "........", ".....b..", "........", "........",
      "........"},
     White,
     "",
     "from 3 2; to 1 0; to 6 5; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Koniec hry"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Vyhráva ten, kto súperovi vyhodí alebo zoberie všetky figúrky.</p>"
         "<p>Keď po niektorom pohybe jedna strana nemá kam ťahať, hra sa skončí hneď. Či je to "
         "remíza, alebo výhra strany, ktorá práve ťahala, určuje ponuka Nastavenia → "
         "Nastavenie hry → Ak nie je možný ťah... (pozri Remíza).</p>"),
     {"........", "........", "........", "....b...", "...w....", "........", "........",
      "w......."},
     White,
     "",
     "from 3 4; to 5 2",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Remíza"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Keď obom stranám zostanú len dámy, rozsvieti sa tlačidlo <b>Remíza</b> (dve "
         "figúrky so šípkami, kláves <b>R</b>); jeho stlačením sa hra skončí remízou.</p>"
         "<p>Keď po pohybe jedna strana nemá žiadny možný ťah, rozhodne ponuka Nastavenia → "
         "Nastavenie hry → <b>Ak nie je možný ťah...</b>: pri voľbe <b>Remíza</b> (tak je to "
         "na začiatku) je to remíza, pri voľbe <b>Výhra/Prehra</b> vyhráva strana, ktorá práve "
         "ťahala.</p>"),
     {".......B", "........", "........", "........", "........", "..b.....", "........",
      "W......."},
     White,
     "",
     "from 0 7; to 3 4; finish",
     false},
    {QT_TRANSLATE_NOOP("RulesWindow", "Klávesy"),
     QT_TRANSLATE_NOOP(
         "RulesWindow",
         "<p>Bez myši: <b>šípky</b> posúvajú tyrkysový kurzor po šachovnici a <b>V</b> urobí to "
         "isté ako kliknutie na jeho pole. <b>Enter</b> alebo <b>medzerník</b> ukončí ťah, "
         "<b>F</b> stlačí červené X, <b>R</b> tlačidlo Remíza.</p>"
         "<p><b>Ctrl+Z</b> vráti krok späť, <b>Ctrl+Shift+Z</b> ho zopakuje, <b>Ctrl+H</b> "
         "poradí ťah. <b>Ctrl+N</b> začne novú hru, <b>Ctrl+O</b> otvorí a <b>Ctrl+S</b> uloží "
         "hru. <b>F1</b> otvorí tieto pravidlá; <b>Alt+H</b>, <b>Alt+N</b> a <b>Alt+O</b> "
         "otvoria ponuky Hra, Nastavenia a O hre...</p>"),
     {".b.b.b.b", "b.b.b.b.", "........", "........", "........", "........", ".w.w.w.w",
      "w.w.w.w."},
     White,
     "",
     "from 1 6; to 0 5; finish",
     true},
}};

// The macro only marks the literal for extraction and leaves the Slovak text as it is; the lookup
// happens when Translated is called, which is why RulesWindow can set its title again on a
// LanguageChange event. The context written in the macro must stay equal to kRulesContext, or the
// lookup misses and the Slovak text is shown. A const at namespace scope is local to its file
// unless declared extern first, so these definitions depend on the include of rules_table.h to be
// visible elsewhere.
const char* const kRulesWindowTitle = QT_TRANSLATE_NOOP("RulesWindow", "Pravidlá hry — Pelmo");
// Read through RulesMenuCaption(), which AddRulesItem calls once when it makes the menu item.
// RulesWindow::Retranslate does not touch that item, so after a change of language its text has to
// be set again from RulesMenuCaption().
const char* const kRulesMenuCaption = QT_TRANSLATE_NOOP("RulesWindow", "Pravidlá hry");
// Set by ShowRule whenever a rule is chosen, together with played_ = false. It stays on the
// button, disabled, while the first showing runs; choosing another rule meanwhile replaces the
// example and enables the button again.
const char* const kPlayExampleCaption = QT_TRANSLATE_NOOP("RulesWindow", "Ukázať ťah");
// Replaces the caption above once the example's Finished callback has run. The window remembers
// this in played_, so that Retranslate picks the right one of the two; a replay leaves played_
// true and the caption unchanged until another rule is chosen.
const char* const kReplayExampleCaption = QT_TRANSLATE_NOOP("RulesWindow", "Ukázať znova");
// Indexed directly by the side to move, with Black's caption at 1 and White's at 2, so the order
// must follow the values of Black and White. Swapping the two would name the wrong side under
// every diagram.
const std::array<const char*, 3> kToMoveCaption{"", QT_TRANSLATE_NOOP("RulesWindow", "Ide čierny"),
                                                QT_TRANSLATE_NOOP("RulesWindow", "Ide biely")};
// The fifth rule's example leads to this state: White's man on 3 6 could jump the one on 4 5 and
// land on 5 4, but the turn goes from 6 7 to 7 6, so 0 taken is less than the 1 possible. In the
// sixth rule it is Setup that passes up a jump, from 2 3 over 3 4, so the offer already stands
// when the diagram appears.
const char* const kHuffLitCaption = QT_TRANSLATE_NOOP("RulesWindow", "svieti červené X");
// Concerns a turn that has moved but is not yet ended, as in the fourth rule's example between "to
// 1 4" and "finish", with the jump over 2 3 to 3 2 in between. The ninth rule's list has no
// "finish": its jump from 3 4 to 5 2 takes Black's last piece, which ends the game by itself.
const char* const kFinishLitCaption = QT_TRANSLATE_NOOP("RulesWindow", "svieti zelená fajka");
// Concerns a board where both sides have nothing but kings. The tenth rule's example gets there in
// one jump: White's king goes from 0 7 to 3 4 and takes the man on 2 5, which leaves Black the
// king on 7 0 alone.
const char* const kDrawLitCaption = QT_TRANSLATE_NOOP("RulesWindow", "svieti tlačidlo Remíza");

} // namespace pelmo
