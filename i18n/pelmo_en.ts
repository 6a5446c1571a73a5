<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="sk">
<context>
    <name>AnalysisWindow</name>
    <message>
        <source>Analýza pozície — Pelmo</source>
        <translation>Position analysis — Pelmo</translation>
    </message>
    <message>
        <source>Počítač premýšľa…</source>
        <translation>The computer is thinking…</translation>
    </message>
    <message>
        <source>Analýza čaká na koniec ťahu.</source>
        <translation>The analysis waits for the end of the turn.</translation>
    </message>
    <message>
        <source>Biely vyhráva</source>
        <translation>White wins</translation>
    </message>
    <message>
        <source>Čierny vyhráva</source>
        <translation>Black wins</translation>
    </message>
    <message>
        <source>výhra bieleho</source>
        <translation>a win for White</translation>
    </message>
    <message>
        <source>výhra čierneho</source>
        <translation>a win for Black</translation>
    </message>
    <message>
        <source>Databáza koncoviek: remíza.</source>
        <translation>Endgame database: a draw.</translation>
    </message>
    <message>
        <source>Databáza koncoviek: biely vyhrá, ťahov do konca: %1.</source>
        <translation>Endgame database: White wins, turns to the end: %1.</translation>
    </message>
    <message>
        <source>Databáza koncoviek: čierny vyhrá, ťahov do konca: %1.</source>
        <translation>Endgame database: Black wins, turns to the end: %1.</translation>
    </message>
    <message>
        <source>Hĺbka %1 · hotovo</source>
        <translation>Depth %1 · done</translation>
    </message>
    <message>
        <source>Hĺbka %1 · %2 M pozícií za sekundu</source>
        <translation>Depth %1 · %2 M positions a second</translation>
    </message>
    <message>
        <source>O ťah späť (šípka doľava)</source>
        <translation>One turn back (Left arrow)</translation>
    </message>
    <message>
        <source>O ťah ďalej (šípka doprava)</source>
        <translation>One turn on (Right arrow)</translation>
    </message>
    <message>
        <source>Vlastná úvaha počítača</source>
        <translation>The computer&apos;s own thinking</translation>
    </message>
    <message>
        <source>Počítač k svojmu ťahu: %1 v hĺbke %2: %3</source>
        <translation>The computer on its turn: %1 at depth %2: %3</translation>
    </message>
</context>
<context>
    <name>BoardPicture</name>
    <message>
        <source>Obrázok PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Uložiť pozíciu ako obrázok</source>
        <translation>Save the position as a picture</translation>
    </message>
</context>
<context>
    <name>ClockFaces</name>
    <message>
        <source>Hodiny</source>
        <translation>Clock</translation>
    </message>
</context>
<context>
    <name>ComputerPlayer</name>
    <message>
        <source>Začiatočník</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>Mierne pokročilý</source>
        <translation>Intermediate</translation>
    </message>
    <message>
        <source>Pokročilý</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Majster</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Veľmajster</source>
        <translation>Grandmaster</translation>
    </message>
    <message>
        <source>Počítač hrá za</source>
        <translation>Computer plays</translation>
    </message>
    <message>
        <source>Nikoho</source>
        <translation>Nobody</translation>
    </message>
    <message>
        <source>Čierneho</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Bieleho</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Sila počítača</source>
        <translation>Computer strength</translation>
    </message>
    <message>
        <source>Poradiť ťah</source>
        <translation>Suggest a turn</translation>
    </message>
    <message>
        <source>Databáza koncoviek (%1 %)</source>
        <translation>Endgame database (%1 %)</translation>
    </message>
    <message>
        <source>Databáza koncoviek</source>
        <translation>Endgame database</translation>
    </message>
    <message>
        <source>Výhra za %1 ťah</source>
        <translation>Win in %1 turn</translation>
    </message>
    <message>
        <source>Výhra za %1 ťahy</source>
        <translation>Win in %1 turns</translation>
    </message>
    <message>
        <source>Výhra za %1 ťahov</source>
        <translation>Win in %1 turns</translation>
    </message>
    <message>
        <source>Prehra za %1 ťah</source>
        <translation>Loss in %1 turn</translation>
    </message>
    <message>
        <source>Prehra za %1 ťahy</source>
        <translation>Loss in %1 turns</translation>
    </message>
    <message>
        <source>Prehra za %1 ťahov</source>
        <translation>Loss in %1 turns</translation>
    </message>
    <message>
        <source>Remíza</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Koncovky %1 %</source>
        <translation>Endgames %1 %</translation>
    </message>
    <message>
        <source>Počítač premýšľa…</source>
        <translation>The computer is thinking…</translation>
    </message>
    <message>
        <source>Premýšľa…</source>
        <translation>Thinking…</translation>
    </message>
</context>
<context>
    <name>EvaluationGraph</name>
    <message>
        <source>Hodnotenie po každom ťahu: hore prevaha bieleho, dole čierneho. Kliknutím zobrazíte pozíciu.</source>
        <translation>The score after every turn: up means White is ahead, down means Black. Click to see the position.</translation>
    </message>
</context>
<context>
    <name>GameEndCommands</name>
    <message>
        <source>Počítač remízu odmieta.</source>
        <translation>The computer declines the draw.</translation>
    </message>
    <message>
        <source>Biely ponúka remízu. Prijímate ju?</source>
        <translation>White offers a draw. Do you accept it?</translation>
    </message>
    <message>
        <source>Čierny ponúka remízu. Prijímate ju?</source>
        <translation>Black offers a draw. Do you accept it?</translation>
    </message>
    <message>
        <source>Áno</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>GameReview</name>
    <message>
        <source>V zázname hry nie je žiadny celý ťah, ktorý by sa dal analyzovať.</source>
        <translation>The game record holds no whole turn to analyse.</translation>
    </message>
    <message>
        <source>Analýza hry %1 %</source>
        <translation>Game review %1 %</translation>
    </message>
    <message>
        <source>Hodnotenie pred ťahom %1, po ňom %2 (kladné: prevaha bieleho). Najlepší ťah: %3.</source>
        <translation>Score before the turn %1, after it %2 (positive: White is ahead). Best turn: %3.</translation>
    </message>
</context>
<context>
    <name>Lessons</name>
    <message>
        <source>Zoberte dve figúrky a ukončite ťah</source>
        <translation>Take two pieces and end the turn</translation>
    </message>
    <message>
        <source>&lt;p&gt;Biely pešiak môže vyhodiť dve čierne figúrky za sebou. Zoberte obe jednou reťazou a potom ukončite ťah: Enter, medzerník alebo zelená fajka.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Your white man can capture two black pieces in a row. Take both in one chain, then end the turn: Enter, the space bar or the green tick.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pešiak skáče dvakrát: cez prvú figúrku a hneď cez druhú.</source>
        <translation>The man jumps twice: over the first piece and straight on over the second.</translation>
    </message>
    <message>
        <source>Fúknite figúrku, ktorá mohla brať</source>
        <translation>Huff the piece that could have captured</translation>
    </message>
    <message>
        <source>&lt;p&gt;Čierny mohol vyhodiť vášho pešiaka, ale ťahal inak. Jeho figúrku, ktorá mohla brať, smiete teraz odfúknuť: stlačte červené X, kliknite na ňu a potom odohrajte svoj ťah.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Black could have captured your man but played something else. You may now huff the piece that could have captured: press the red X, click the piece, then play your turn.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Odfúknite čierneho pešiaka šikmo pred vaším, potom potiahnite pešiakom v rohu.</source>
        <translation>Huff the black man diagonally in front of yours, then step with the man in the corner.</translation>
    </message>
    <message>
        <source>Dáma berie zďaleka</source>
        <translation>A king captures from afar</translation>
    </message>
    <message>
        <source>&lt;p&gt;Dáma ide o ľubovoľný počet polí a vyhadzuje aj zďaleka: preskočí figúrku a pristane na ktoromkoľvek voľnom poli za ňou. Preleťte dámou cez čierneho pešiaka a pristaňte na ktoromkoľvek voľnom poli za ním, hoci až v protiľahlom rohu.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A king moves any number of squares and captures from afar: it jumps over a piece and lands on any empty square beyond it. Fly your king over the black man and land on any empty square beyond it, even in the far corner.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Kliknite na dámu a potom na ktorékoľvek voľné pole za čiernym pešiakom.</source>
        <translation>Click the king, then any empty square beyond the black man.</translation>
    </message>
    <message>
        <source>Posuňte a potom berte</source>
        <translation>Step, then capture</translation>
    </message>
    <message>
        <source>&lt;p&gt;Pohybom sa ťah nekončí: tá istá figúrka smie potom ešte vyhadzovať. Posuňte pešiaka tak, aby mohol vyhodiť čiernu figúrku, vyhoďte ju a až potom ukončite ťah.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A step does not end the turn: the same piece may still capture afterwards. Move your man so that it can capture the black piece, capture it, and only then end the turn.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Ľavý pešiak o pole dopredu, potom skok cez čierneho.</source>
        <translation>The left man one square forward, then a jump over the black one.</translation>
    </message>
    <message>
        <source>Vezmite poslednú figúrku</source>
        <translation>Take the last piece</translation>
    </message>
    <message>
        <source>&lt;p&gt;Čiernemu zostala jediná figúrka. Vyhoďte ju a hra sa skončí vašou výhrou.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Black has a single piece left. Capture it and the game ends in your win.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Preskočte čierneho pešiaka, ktorý stojí šikmo pred vaším.</source>
        <translation>Jump over the black man standing diagonally in front of yours.</translation>
    </message>
    <message>
        <source>Získajte dámu</source>
        <translation>Get a king</translation>
    </message>
    <message>
        <source>&lt;p&gt;Pešiak, ktorý dôjde na posledný rad, sa stane dámou. Vášho pešiaka ohrozuje čierny: doveďte ho na posledný rad skôr, ako ho vyhodí.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A man that reaches the last row becomes a king. A black piece threatens your man: bring it to the last row before it is captured.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Posuňte pešiaka na voľné pole v hornom rade.</source>
        <translation>Move the man to the empty square in the top row.</translation>
    </message>
    <message>
        <source>Dáma berie reťazou</source>
        <translation>A king captures in a chain</translation>
    </message>
    <message>
        <source>&lt;p&gt;Aj dáma smie vyhadzovať viackrát za sebou, a každý skok môže byť dlhý. Zoberte ňou obe čierne figúrky a ukončite ťah.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A king may also capture several times in a row, and every jump may be a long one. Take both black pieces with it and end the turn.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dáma preletí cez bližšieho pešiaka až pod vzdialenejšieho a odtiaľ ho preskočí.</source>
        <translation>The king flies over the nearer man to just before the farther one, and jumps over that one from there.</translation>
    </message>
    <message>
        <source>Fúknite dámu</source>
        <translation>Huff a king</translation>
    </message>
    <message>
        <source>&lt;p&gt;Čierna dáma mohla vyhodiť tvojho pešiaka, no čierny ťahal inak. Odfúknite ju červeným X a potom ťahajte.&lt;/p&gt;</source>
        <translation>&lt;p&gt;The black king could have captured your man, but Black played something else. Huff it with the red X, then play your turn.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Odfúknite čiernu dámu v rohu, potom posuňte pešiaka.</source>
        <translation>Huff the black king in the corner, then move your man.</translation>
    </message>
    <message>
        <source>Cvičenia</source>
        <translation>Lessons</translation>
    </message>
    <message>
        <source>Cvičenia — Pelmo</source>
        <translation>Lessons — Pelmo</translation>
    </message>
    <message>
        <source>Rada</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Skúsiť znova</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>Späť k hre</source>
        <translation>Back to the game</translation>
    </message>
    <message>
        <source>Ste na ťahu s bielymi.</source>
        <translation>Your turn, with White.</translation>
    </message>
    <message>
        <source>Výborne, úloha je splnená!</source>
        <translation>Well done, the task is solved!</translation>
    </message>
    <message>
        <source>Takto nie. Skúste to znova alebo si nechajte poradiť.</source>
        <translation>Not like that. Try again or ask for a hint.</translation>
    </message>
    <message>
        <source>Dámou uprostred reťaze</source>
        <translation>A king in the middle of a chain</translation>
    </message>
    <message>
        <source>&lt;p&gt;Váš pešiak vyhodí čierneho pešiaka a dôjde na zadný rad. Tam sa hneď stane dámou a v reťazi pokračuje ako dáma. Vyhoďte jednou reťazou dve čierne figúrky a ukončite ťah.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Your man captures a black man and reaches the far row. There it becomes a king at once and goes on with the chain as a king. Capture two black pieces in one chain, then end the turn.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Skok cez pešiaka šikmo vľavo na zadný rad, potom dámou dolu vpravo cez vzdialeného pešiaka.</source>
        <translation>Jump over the man up and to the left onto the far row, then fly as a king down and to the right over the distant man.</translation>
    </message>
</context>
<context>
    <name>LibraryWindow</name>
    <message>
        <source>výhra</source>
        <translation>win</translation>
    </message>
    <message>
        <source>remíza</source>
        <translation>draw</translation>
    </message>
    <message>
        <source>prehra</source>
        <translation>loss</translation>
    </message>
    <message>
        <source>vzdaním</source>
        <translation>by resignation</translation>
    </message>
    <message>
        <source>dohodou</source>
        <translation>by agreement</translation>
    </message>
    <message>
        <source>na čas</source>
        <translation>on time</translation>
    </message>
    <message>
        <source>Ľudia</source>
        <translation>People</translation>
    </message>
    <message>
        <source>Moje hry — Pelmo</source>
        <translation>My games — Pelmo</translation>
    </message>
    <message>
        <source>Dátum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Hráči</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>Výsledok</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Ťahy</source>
        <translation>Turns</translation>
    </message>
    <message>
        <source>Všetci súperi</source>
        <translation>All opponents</translation>
    </message>
    <message>
        <source>Všetky výsledky</source>
        <translation>All results</translation>
    </message>
    <message>
        <source>Výhry</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>Remízy</source>
        <translation>Draws</translation>
    </message>
    <message>
        <source>Prehry</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>Otvoriť</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Prezrieť si hru v Priebehu hry</source>
        <translation>Look through the game in Course of the game</translation>
    </message>
    <message>
        <source>Exportovať…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Vymazať…</source>
        <translation>Delete…</translation>
    </message>
    <message>
        <source>Moje hry sa nepodarilo prečítať.</source>
        <translation>My games could not be read.</translation>
    </message>
    <message>
        <source>Zatiaľ tu nie je žiadna dohraná hra.</source>
        <translation>There is no finished game here yet.</translation>
    </message>
    <message>
        <source>%1: výhry %2, remízy %3, prehry %4</source>
        <translation>%1: wins %2, draws %3, losses %4</translation>
    </message>
    <message>
        <source> (posledné %1: %2)</source>
        <translation> (the last %1: %2)</translation>
    </message>
    <message>
        <source>výhry</source>
        <translation>wins</translation>
    </message>
    <message>
        <source>remízy</source>
        <translation>draws</translation>
    </message>
    <message>
        <source>prehry</source>
        <translation>losses</translation>
    </message>
    <message>
        <source>Vymazať hru %1 (%2) z Mojich hier?</source>
        <translation>Delete the game of %1 (%2) from My games?</translation>
    </message>
    <message>
        <source>Hru sa nepodarilo vymazať z Mojich hier.</source>
        <translation>The game could not be deleted from My games.</translation>
    </message>
    <message>
        <source>Vaše výsledky</source>
        <translation>Your results</translation>
    </message>
    <message>
        <source>počítač (%1)</source>
        <translation>computer (%1)</translation>
    </message>
    <message>
        <source>Biely</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Čierny</source>
        <translation>Black</translation>
    </message>
</context>
<context>
    <name>MessagePlace</name>
    <message>
        <source>Kliknutím zrušíte</source>
        <translation>Click to cancel</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Teraz môžte zobrať súperovi figúrku ktorou vás mohol vyhodiť.<byte value="xd"/>
Pre pokračovanie v hre bez bratia figúrky znova stlačte červené X (vpravo).</source>
        <translation>Now you may take the opponent&apos;s piece that could have captured yours.<byte value="xd"/>
To play on without taking it, press the red X (on the right) again.</translation>
    </message>
    <message>
        <source>Režim brania figúrok je vypnutý</source>
        <translation>The mode for taking pieces is off</translation>
    </message>
    <message>
        <source>Remiza</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Vyhral Čierny</source>
        <translation>Black wins</translation>
    </message>
    <message>
        <source>Vyhral Biely</source>
        <translation>White wins</translation>
    </message>
    <message>
        <source>Počiatočná pozícia záznamu sa nedá prečítať.</source>
        <translation>The record&apos;s starting position cannot be read.</translation>
    </message>
    <message>
        <source>Záznam patrí inej hre, nie hre Pelmo.</source>
        <translation>This record belongs to another game, not to Pelmo.</translation>
    </message>
    <message>
        <source>Ťah %1 „%2“ sa nedá prečítať.</source>
        <translation>Turn %1 “%2” cannot be read.</translation>
    </message>
    <message>
        <source>Ťah %1 „%2“ nasleduje po konci hry.</source>
        <translation>Turn %1 “%2” comes after the game has ended.</translation>
    </message>
    <message>
        <source>Ťah %1 „%2“ nie je podľa pravidiel hry.</source>
        <translation>Turn %1 “%2” is against the rules.</translation>
    </message>
    <message>
        <source>%1. bieleho</source>
        <translation>%1 by White</translation>
    </message>
    <message>
        <source>%1. čierneho</source>
        <translation>%1 by Black</translation>
    </message>
    <message>
        <source>Výsledok v značke Result (%1) sa líši od výsledku na konci záznamu (%2).</source>
        <translation>The result in the Result tag (%1) differs from the result at the end of the record (%2).</translation>
    </message>
    <message>
        <source>Výsledok záznamu %1 nesúhlasí s koncom hry: podľa pravidiel hra ešte neskončila (*).</source>
        <translation>The record&apos;s result %1 does not match the end of the game: by the rules the game has not ended yet (*).</translation>
    </message>
    <message>
        <source>Výsledok záznamu %1 nesúhlasí s koncom hry: podľa pravidiel hra skončila výsledkom %2.</source>
        <translation>The record&apos;s result %1 does not match the end of the game: by the rules it ended %2.</translation>
    </message>
    <message>
        <source>Súbor neobsahuje žiadny záznam hry.</source>
        <translation>The file holds no game record.</translation>
    </message>
    <message>
        <source>Súbor je príliš veľký na záznam hry (viac ako 4 MiB).</source>
        <translation>The file is too large for a game record (over 4 MiB).</translation>
    </message>
    <message>
        <source>Súbor nie je textový záznam hry.</source>
        <translation>The file is not a text game record.</translation>
    </message>
    <message>
        <source>Záznam hry je neúplný alebo poškodený.</source>
        <translation>The game record is incomplete or damaged.</translation>
    </message>
    <message>
        <source>Súbor sa nedá prečítať.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>Rozohratú hru sa nepodarilo uložiť, Pokračovať v poslednej hre ju neponúkne.</source>
        <translation>The game in progress could not be kept; Resume last game will not offer it.</translation>
    </message>
    <message>
        <source>Nepodarilo sa otvorit danú hru</source>
        <translation>Could not open that game</translation>
    </message>
    <message>
        <source>Nepodarilo sa otvorit danú hru ani zalohu, spúšťa sa nová hra...</source>
        <translation>Could not open that game or the backup; starting a new game...</translation>
    </message>
    <message>
        <source>Vyskytol sa problém, ktorý tento program nedokáže teraz vyriešiť.<byte value="xd"/>
Program nemá oprávnenie vytvoriť/prepísať tento súbor: zaloha_save.zal<byte value="xd"/>
Skúste to znova alebo sa pokúste vymazať vlastnoručne daný súbor.<byte value="xd"/>
Tento súbor slúži len na zálohovanie dát pri načítavaní uloženej hry.</source>
        <translation>Something went wrong that the game cannot fix right now.<byte value="xd"/>
It is not allowed to create or overwrite this file: zaloha_save.zal<byte value="xd"/>
Try again, or delete that file yourself.<byte value="xd"/>
The file only keeps a backup while a saved game is being opened.</translation>
    </message>
    <message>
        <source>Nepodarilo sa odstrániť zálohu hry: <byte value="xd"/>
Skúste to ručne</source>
        <translation>Could not remove the game&apos;s backup: <byte value="xd"/>
Please remove it yourself</translation>
    </message>
    <message>
        <source>Nepodarilo sa uložiť hru</source>
        <translation>Could not save the game</translation>
    </message>
    <message>
        <source>Nastala neočakávaná chyba.</source>
        <translation>Something unexpected went wrong.</translation>
    </message>
    <message>
        <source>Nepodarilo sa načítať súbor &quot;figurky.png&quot;</source>
        <translation>Could not load the file &quot;figurky.png&quot;</translation>
    </message>
    <message>
        <source>Nenašiel sa obrázok (textura šachovnice) &quot;%1&quot;</source>
        <translation>Picture not found (board texture) &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Nepodarilo sa uložiť záznam hry</source>
        <translation>Could not save the game record</translation>
    </message>
    <message>
        <source>Záznam hry sa nepodarilo načítať.</source>
        <translation>Could not read the game record.</translation>
    </message>
    <message>
        <source>Poslednú rozohratú hru sa nepodarilo otvoriť.</source>
        <translation>Could not open the last game in progress.</translation>
    </message>
    <message>
        <source>Hra bola hraná s iným nastavením „Ak nie je možný ťah...“.</source>
        <translation>The game was played with the other “If no turn is possible...” setting.</translation>
    </message>
    <message>
        <source>Schránka neobsahuje pozíciu ani záznam hry.</source>
        <translation>The clipboard holds no position and no game record.</translation>
    </message>
    <message>
        <source>Hru sa nepodarilo uložiť medzi Moje hry.</source>
        <translation>The game could not be kept in My games.</translation>
    </message>
    <message>
        <source>Súbor s Mojimi hrami bol poškodený a je odložený ako %1. Hry, ktoré sa dali prečítať, zostali.</source>
        <translation>The file of My games was damaged and has been set aside as %1. The games that could be read are kept.</translation>
    </message>
    <message>
        <source>Úroveň %1 ste porazili trikrát za sebou. Skúste silnejšiu: %2.</source>
        <translation>You have beaten the level %1 three times in a row. Try a stronger one: %2.</translation>
    </message>
    <message>
        <source>Úroveň %1 ste porazili trikrát za sebou. Silnejšiu úroveň počítač nemá.</source>
        <translation>You have beaten the level %1 three times in a row. The computer has no stronger level.</translation>
    </message>
    <message>
        <source>Obrázok pozície sa nepodarilo uložiť.</source>
        <translation>The picture of the position could not be saved.</translation>
    </message>
    <message>
        <source>Biely sa vzdal. Vyhral Čierny</source>
        <translation>White resigned. Black wins</translation>
    </message>
    <message>
        <source>Čierny sa vzdal. Vyhral Biely</source>
        <translation>Black resigned. White wins</translation>
    </message>
    <message>
        <source>Bielemu uplynul čas. Vyhral Čierny</source>
        <translation>White&apos;s time ran out. Black wins</translation>
    </message>
    <message>
        <source>Čiernemu uplynul čas. Vyhral Biely</source>
        <translation>Black&apos;s time ran out. White wins</translation>
    </message>
    <message>
        <source>Remíza dohodou</source>
        <translation>Draw by agreement</translation>
    </message>
    <message>
        <source>Záloha hry sa nedala prečítať:</source>
        <translation>The game&apos;s backup could not be read:</translation>
    </message>
    <message>
        <source>Poškodená záloha je odložená ako:</source>
        <translation>The damaged backup has been set aside as:</translation>
    </message>
    <message>
        <source>Poškodenú zálohu sa nepodarilo odložiť.</source>
        <translation>The damaged backup could not be set aside.</translation>
    </message>
    <message>
        <source>Uloženú rozohratú hru sa nepodarilo prečítať:</source>
        <translation>The kept game in progress could not be read:</translation>
    </message>
    <message>
        <source>Poškodený súbor je odložený ako:</source>
        <translation>The damaged file has been set aside as:</translation>
    </message>
    <message>
        <source>Poškodený súbor sa nepodarilo odložiť.</source>
        <translation>The damaged file could not be set aside.</translation>
    </message>
</context>
<context>
    <name>MoveListWindow</name>
    <message>
        <source>Priebeh hry</source>
        <translation>Course of the game</translation>
    </message>
    <message>
        <source>Biely</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Čierny</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Späť k hre</source>
        <translation>Back to the game</translation>
    </message>
    <message>
        <source>Zobraziť opäť hru tak, ako práve stojí (Esc)</source>
        <translation>Show the game again as it stands now (Esc)</translation>
    </message>
    <message>
        <source>Na šachovnici je zobrazená pozícia po vybranom ťahu. Hra sa nemení; pokračovať môžete po návrate k hre.</source>
        <translation>The board shows the position after the chosen turn. The game does not change; play on once you are back in the game.</translation>
    </message>
    <message>
        <source>Kliknutím na ťah zobrazíte pozíciu po ňom.</source>
        <translation>Click a turn to see the position after it.</translation>
    </message>
    <message>
        <source>Hrať od tejto pozície</source>
        <translation>Play on from this position</translation>
    </message>
    <message>
        <source>Začať novú hru z pozície na šachovnici</source>
        <translation>Start a new game from the position on the board</translation>
    </message>
</context>
<context>
    <name>NewGameDialog</name>
    <message>
        <source>Hodiny</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>Bez hodín</source>
        <translation>No clock</translation>
    </message>
    <message>
        <source>%1 min + %2 s</source>
        <translation>%1 min + %2 s</translation>
    </message>
    <message>
        <source>Vlastné</source>
        <translation>Your own</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source> s za ťah</source>
        <translation> s a turn</translation>
    </message>
    <message>
        <source>počítač (%1)</source>
        <translation>computer (%1)</translation>
    </message>
    <message>
        <source>hráč</source>
        <translation>player</translation>
    </message>
    <message>
        <source>Biely: %1 · Čierny: %2</source>
        <translation>White: %1 · Black: %2</translation>
    </message>
    <message>
        <source>Nová hra</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Dvaja hráči</source>
        <translation>Two players</translation>
    </message>
    <message>
        <source>Proti počítaču</source>
        <translation>Against the computer</translation>
    </message>
    <message>
        <source>Čierneho</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Bieleho</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Začať hru</source>
        <translation>Start the game</translation>
    </message>
    <message>
        <source>Zrušiť</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Počítač hrá za:</source>
        <translation>Computer plays:</translation>
    </message>
    <message>
        <source>Sila počítača:</source>
        <translation>Computer strength:</translation>
    </message>
    <message>
        <source>Meno bieleho:</source>
        <translation>White&apos;s name:</translation>
    </message>
    <message>
        <source>Meno čierneho:</source>
        <translation>Black&apos;s name:</translation>
    </message>
    <message>
        <source>Počítač (%1)</source>
        <translation>Computer (%1)</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>Hra sa začne z pozície, ktorá je práve na šachovnici.</source>
        <translation>The game starts from the position now on the board.</translation>
    </message>
</context>
<context>
    <name>PositionEditor</name>
    <message>
        <source>Pozíciu skladáte priamo na šachovnici: kliknite na tmavé pole.</source>
        <translation>You set the position up on the board itself: click a dark square.</translation>
    </message>
    <message>
        <source>Biely má viac ako osem figúrok.</source>
        <translation>White has more than eight pieces.</translation>
    </message>
    <message>
        <source>Čierny má viac ako osem figúrok.</source>
        <translation>Black has more than eight pieces.</translation>
    </message>
    <message>
        <source>Pešiak na súperovom zadnom rade by už bol dámou. Kliknutím naň ho zmeníte na dámu.</source>
        <translation>A man on the opponent’s back row would already be a king. Click it to make it a king.</translation>
    </message>
    <message>
        <source>Biely nemá na šachovnici žiadnu figúrku.</source>
        <translation>White has no piece on the board.</translation>
    </message>
    <message>
        <source>Čierny nemá na šachovnici žiadnu figúrku.</source>
        <translation>Black has no piece on the board.</translation>
    </message>
    <message>
        <source>Biely je na ťahu, ale nemá žiadny možný ťah: hra by sa už skončila.</source>
        <translation>White is to move but has no possible turn: the game would already have ended.</translation>
    </message>
    <message>
        <source>Čierny je na ťahu, ale nemá žiadny možný ťah: hra by sa už skončila.</source>
        <translation>Black is to move but has no possible turn: the game would already have ended.</translation>
    </message>
    <message>
        <source>Prázdne pole (0)</source>
        <translation>Empty square (0)</translation>
    </message>
    <message>
        <source>Biely pešiak (1)</source>
        <translation>White man (1)</translation>
    </message>
    <message>
        <source>Biela dáma (2)</source>
        <translation>White king (2)</translation>
    </message>
    <message>
        <source>Čierny pešiak (3)</source>
        <translation>Black man (3)</translation>
    </message>
    <message>
        <source>Čierna dáma (4)</source>
        <translation>Black king (4)</translation>
    </message>
    <message>
        <source>Nastaviť pozíciu — Pelmo</source>
        <translation>Set up a position — Pelmo</translation>
    </message>
    <message>
        <source>Kliknutie strieda figúrky</source>
        <translation>A click cycles the pieces</translation>
    </message>
    <message>
        <source>Na ťahu je:</source>
        <translation>Whose turn it is:</translation>
    </message>
    <message>
        <source>biely</source>
        <translation>White</translation>
    </message>
    <message>
        <source>čierny</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Vyčistiť</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Základné postavenie</source>
        <translation>Starting position</translation>
    </message>
    <message>
        <source>Hrať z tejto pozície</source>
        <translation>Play from this position</translation>
    </message>
    <message>
        <source>Zrušiť</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Obe strany už majú po osem figúrok.</source>
        <translation>Both sides already have eight pieces.</translation>
    </message>
</context>
<context>
    <name>QtToolkit</name>
    <message>
        <source>Súbor *.ksv (*.ksv)</source>
        <translation>Saved game *.ksv (*.ksv)</translation>
    </message>
</context>
<context>
    <name>RecordChoice</name>
    <message>
        <source>Vyberte hru zo záznamu</source>
        <translation>Choose a game from the record</translation>
    </message>
    <message>
        <source>Záznam obsahuje viac hier. Vyberte, ktorú chcete importovať.</source>
        <translation>The record holds several games. Choose the one to import.</translation>
    </message>
    <message>
        <source>Hráči</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>Podujatie</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Dátum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Výsledok</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Poznámka</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Importovať</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>RecordCommands</name>
    <message>
        <source>Záznam hry *.pdn (*.pdn)</source>
        <translation>Game record *.pdn (*.pdn)</translation>
    </message>
    <message>
        <source>Exportovať záznam hry</source>
        <translation>Export game record</translation>
    </message>
    <message>
        <source>Importovať záznam hry</source>
        <translation>Import game record</translation>
    </message>
    <message>
        <source>Hra sa minule neukončila správne. Chcete pokračovať v prerušenej hre?</source>
        <translation>The last game did not end properly. Do you want to go on with the interrupted game?</translation>
    </message>
    <message>
        <source>Áno</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Minule sa neukončilo správne viac hier. V ktorej chceš pokračovať?</source>
        <translation>Several games did not end properly last time. Which one do you want to go on with?</translation>
    </message>
    <message>
        <source>Človek</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Počítač</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>%1, ťahov: %2, %3 – %4</source>
        <translation>%1, turns: %2, %3 – %4</translation>
    </message>
</context>
<context>
    <name>RulesWindow</name>
    <message>
        <source>Šachovnica a figúrky</source>
        <translation>The board and the pieces</translation>
    </message>
    <message>
        <source>&lt;p&gt;Hrá sa na šachovnici 8 × 8 polí, len na tmavých poliach. Každý hráč má na začiatku osem pešiakov na svojich dvoch zadných radoch: čierny hore, biely dole.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Začína biely.&lt;/b&gt; Kto je na ťahu, ukazuje nápis „Ide biely“ alebo „Ide čierny“ vpravo; počítadlá pod nápismi ČIERNY a BIELY ukazujú, koľko pešiakov a dám ešte každá strana má.&lt;/p&gt;</source>
        <translation>&lt;p&gt;The game is played on a board of 8 × 8 squares, on the dark squares only. Each player starts with eight men on their two back rows: Black at the top, White at the bottom.&lt;/p&gt;&lt;p&gt;&lt;b&gt;White moves first.&lt;/b&gt; The caption “White to move” or “Black to move” on the right shows whose turn it is; the counters under BLACK and WHITE show how many men and kings each side still has.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Ťah figúrkou</source>
        <translation>A turn with a piece</translation>
    </message>
    <message>
        <source>&lt;p&gt;Kliknite na svoju figúrku. Zelený krúžok znamená, že sa môže pohnúť, oranžový, že nemôže. Potom kliknite na voľné tmavé pole, kam ju chcete posunúť.&lt;/p&gt;&lt;p&gt;Pešiak ide o jedno pole šikmo dopredu, nikdy nie dozadu. Kým sa figúrka nepohla, môžete kliknutím vybrať inú.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Click one of your pieces. A green ring means it can move, an orange one that it cannot. Then click the empty dark square you want to move it to.&lt;/p&gt;&lt;p&gt;A man moves one square diagonally forward, never back. Until the piece has moved, you may click another one instead.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vyhadzovanie a reťaz</source>
        <translation>Capturing and chains</translation>
    </message>
    <message>
        <source>&lt;p&gt;Pešiak vyhodí súperovu figúrku, ktorá stojí šikmo pred ním, tak, že ju preskočí na voľné pole hneď za ňou. Vyhodená figúrka zmizne zo šachovnice. Pešiak vyhadzuje len dopredu.&lt;/p&gt;&lt;p&gt;Tá istá figúrka môže potom vyhadzovať ďalej, každý skok jedným kliknutím: to je &lt;b&gt;reťaz&lt;/b&gt;. Reťaz môžete zastaviť, kedy chcete, a ukončiť ťah.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A man captures an opposing piece standing diagonally in front of it by jumping over it to the empty square just beyond. The captured piece leaves the board. A man captures forward only.&lt;/p&gt;&lt;p&gt;The same piece may then go on capturing, one click for each jump: that is a &lt;b&gt;chain&lt;/b&gt;. You may stop a chain whenever you like and end the turn.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Ukončenie ťahu</source>
        <translation>Ending a turn</translation>
    </message>
    <message>
        <source>&lt;p&gt;Pohybom figúrky sa ťah nekončí: súper je na rade, až keď ťah ukončíte. Stlačte &lt;b&gt;Enter&lt;/b&gt;, &lt;b&gt;medzerník&lt;/b&gt; alebo zelenú fajku vpravo (tlačidlo „Dokončenie ťahu“), ktorá sa rozsvieti hneď po prvom pohybe.&lt;/p&gt;&lt;p&gt;Kým ťah neukončíte, môže tá istá figúrka ešte vyhadzovať, aj po obyčajnom posune. Po prvom pohybe však už smie len vyhadzovať a inú figúrku vybrať nemôžete.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A step does not end your turn: your opponent plays only once you end it. Press &lt;b&gt;Enter&lt;/b&gt;, the &lt;b&gt;space bar&lt;/b&gt; or the green tick on the right (the “End the turn” button), which lights up after your first step.&lt;/p&gt;&lt;p&gt;Until you end the turn, the same piece may still capture, even after a plain step. After the first step, though, it may only capture, and you cannot pick another piece.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vyhadzovať nie je povinné</source>
        <translation>Capturing is not compulsory</translation>
    </message>
    <message>
        <source>&lt;p&gt;Vyhadzovať nemusíte a ani reťaz nemusíte dokončiť. Keď však hráč vyhodí menej figúrok, než koľko ich mohol na začiatku svojho ťahu vyhodiť najdlhšou reťazou, súperovi sa rozsvieti červené X: dostane &lt;b&gt;fúkanie&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;V príklade biely mohol vyhodiť, ale ťahal inou figúrkou. Teraz môže čierny fúkať.&lt;/p&gt;</source>
        <translation>&lt;p&gt;You need not capture, nor finish a chain. But when a player captures fewer pieces than the longest chain allowed at the start of the turn, the red X lights up for the opponent: they get a &lt;b&gt;huff&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;In the example White could have captured but played another piece. Now Black may huff.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Fúkanie</source>
        <translation>Huffing</translation>
    </message>
    <message>
        <source>&lt;p&gt;Keď vám svieti červené X, môžete súperovi zobrať jednu figúrku, ktorá mohla na začiatku jeho ťahu vyhadzovať. Stlačte červené X (alebo kláves &lt;b&gt;F&lt;/b&gt;) a kliknite na takú figúrku; zmizne zo šachovnice. Pri zapnutom „Označiť figúrky &quot;na zobranie&quot;“ sú tieto figúrky označené modrou.&lt;/p&gt;&lt;p&gt;Fúkanie nie je ťah: potom ťaháte ako obvykle. Ak si to rozmyslíte, stlačte červené X znova a režim brania figúrok sa vypne. Ponuka platí len do vášho prvého pohybu.&lt;/p&gt;</source>
        <translation>&lt;p&gt;When your red X is lit, you may take one of your opponent’s pieces that could have captured at the start of their turn. Press the red X (or the &lt;b&gt;F&lt;/b&gt; key) and click such a piece; it leaves the board. With “Mark pieces &quot;to be taken&quot;” on, these pieces are marked in blue.&lt;/p&gt;&lt;p&gt;A huff is not a turn: you then play as usual. If you change your mind, press the red X again and huffing is switched off. The offer holds only until your first step.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dáma</source>
        <translation>The king</translation>
    </message>
    <message>
        <source>&lt;p&gt;Pešiak, ktorý dôjde na súperov zadný rad, sa stane &lt;b&gt;dámou&lt;/b&gt;. Dáma chodí šikmo dopredu aj dozadu o ľubovoľný počet voľných polí.&lt;/p&gt;&lt;p&gt;Dáma vyhadzuje tak, že preletí ponad jedinú súperovu figúrku a pristane na ktoromkoľvek voľnom poli za ňou. Aj dáma môže pokračovať v reťazi.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A man that reaches the opponent’s back row becomes a &lt;b&gt;king&lt;/b&gt;. A king moves diagonally forward and back over any number of empty squares.&lt;/p&gt;&lt;p&gt;A king captures by flying over a single opposing piece and landing on any empty square beyond it. A king, too, may go on in a chain.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Koniec hry</source>
        <translation>End of the game</translation>
    </message>
    <message>
        <source>&lt;p&gt;Vyhráva ten, kto súperovi vyhodí alebo zoberie všetky figúrky.&lt;/p&gt;&lt;p&gt;Keď po niektorom pohybe jedna strana nemá kam ťahať, hra sa skončí hneď. Či je to remíza, alebo výhra strany, ktorá práve ťahala, určuje ponuka Nastavenia → Nastavenie hry → Ak nie je možný ťah... (pozri Remíza).&lt;/p&gt;</source>
        <translation>&lt;p&gt;Whoever captures or takes all the opponent’s pieces wins.&lt;/p&gt;&lt;p&gt;When after a step one side has nowhere to go, the game ends at once. Whether that is a draw or a win for the side that has just moved is set in Settings → Game options → If no turn is possible... (see Draw).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Remíza</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>&lt;p&gt;Keď obom stranám zostanú len dámy, rozsvieti sa tlačidlo &lt;b&gt;Remíza&lt;/b&gt; (dve figúrky so šípkami, kláves &lt;b&gt;R&lt;/b&gt;); jeho stlačením sa hra skončí remízou.&lt;/p&gt;&lt;p&gt;Keď po pohybe jedna strana nemá žiadny možný ťah, rozhodne ponuka Nastavenia → Nastavenie hry → &lt;b&gt;Ak nie je možný ťah...&lt;/b&gt;: pri voľbe &lt;b&gt;Remíza&lt;/b&gt; (tak je to na začiatku) je to remíza, pri voľbe &lt;b&gt;Výhra/Prehra&lt;/b&gt; vyhráva strana, ktorá práve ťahala.&lt;/p&gt;</source>
        <translation>&lt;p&gt;When both sides have only kings left, the &lt;b&gt;Draw&lt;/b&gt; button lights up (two pieces with arrows, the &lt;b&gt;R&lt;/b&gt; key); pressing it ends the game in a draw.&lt;/p&gt;&lt;p&gt;When after a step one side has no possible turn, the menu Settings → Game options → &lt;b&gt;If no turn is possible...&lt;/b&gt; decides: with &lt;b&gt;Draw&lt;/b&gt; (the setting you start with) it is a draw, with &lt;b&gt;Win/Loss&lt;/b&gt; the side that has just moved wins.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Klávesy</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>&lt;p&gt;Bez myši: &lt;b&gt;šípky&lt;/b&gt; posúvajú tyrkysový kurzor po šachovnici a &lt;b&gt;V&lt;/b&gt; urobí to isté ako kliknutie na jeho pole. &lt;b&gt;Enter&lt;/b&gt; alebo &lt;b&gt;medzerník&lt;/b&gt; ukončí ťah, &lt;b&gt;F&lt;/b&gt; stlačí červené X, &lt;b&gt;R&lt;/b&gt; tlačidlo Remíza.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Ctrl+Z&lt;/b&gt; vráti krok späť, &lt;b&gt;Ctrl+Shift+Z&lt;/b&gt; ho zopakuje, &lt;b&gt;Ctrl+H&lt;/b&gt; poradí ťah. &lt;b&gt;Ctrl+N&lt;/b&gt; začne novú hru, &lt;b&gt;Ctrl+O&lt;/b&gt; otvorí a &lt;b&gt;Ctrl+S&lt;/b&gt; uloží hru. &lt;b&gt;F1&lt;/b&gt; otvorí tieto pravidlá; &lt;b&gt;Alt+H&lt;/b&gt;, &lt;b&gt;Alt+N&lt;/b&gt; a &lt;b&gt;Alt+O&lt;/b&gt; otvoria ponuky Hra, Nastavenia a O hre...&lt;/p&gt;</source>
        <translation>&lt;p&gt;Without a mouse: the &lt;b&gt;arrow keys&lt;/b&gt; move the cyan cursor over the board and &lt;b&gt;V&lt;/b&gt; does the same as clicking its square. &lt;b&gt;Enter&lt;/b&gt; or the &lt;b&gt;space bar&lt;/b&gt; ends the turn, &lt;b&gt;F&lt;/b&gt; presses the red X, &lt;b&gt;R&lt;/b&gt; the Draw button.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Ctrl+Z&lt;/b&gt; takes a step back, &lt;b&gt;Ctrl+Shift+Z&lt;/b&gt; plays it again, &lt;b&gt;Ctrl+H&lt;/b&gt; suggests a turn. &lt;b&gt;Ctrl+N&lt;/b&gt; starts a new game, &lt;b&gt;Ctrl+O&lt;/b&gt; opens and &lt;b&gt;Ctrl+S&lt;/b&gt; saves a game. &lt;b&gt;F1&lt;/b&gt; opens these rules; &lt;b&gt;Alt+G&lt;/b&gt;, &lt;b&gt;Alt+S&lt;/b&gt; and &lt;b&gt;Alt+A&lt;/b&gt; open the menus Game, Settings and About...&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pravidlá hry — Pelmo</source>
        <translation>Rules of the game — Pelmo</translation>
    </message>
    <message>
        <source>Pravidlá hry</source>
        <translation>Rules of the game</translation>
    </message>
    <message>
        <source>Ukázať ťah</source>
        <translation>Show the turn</translation>
    </message>
    <message>
        <source>Ukázať znova</source>
        <translation>Show again</translation>
    </message>
    <message>
        <source>Ide čierny</source>
        <translation>Black to move</translation>
    </message>
    <message>
        <source>Ide biely</source>
        <translation>White to move</translation>
    </message>
    <message>
        <source>svieti červené X</source>
        <translation>the red X is lit</translation>
    </message>
    <message>
        <source>svieti zelená fajka</source>
        <translation>the green tick is lit</translation>
    </message>
    <message>
        <source>Dámou uprostred reťaze</source>
        <translation>A king in the middle of a chain</translation>
    </message>
    <message>
        <source>&lt;p&gt;Pešiak, ktorý vyhadzovaním dôjde na súperov zadný rad, sa stane dámou hneď, aj uprostred reťaze, a ďalej v nej pokračuje ako dáma: smie ďalej vyhadzovať, aj zďaleka.&lt;/p&gt;&lt;p&gt;Najdlhšia reťaz pešiaka, podľa ktorej sa posudzuje fúkanie, sa však počíta len po zadný rad: skoky, ktoré urobí až ako dáma, sa do nej nerátajú. Keď sa pešiak po korunovácii zastaví, súper fúkanie nedostane.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A man that reaches the opponent’s back row by capturing becomes a king at once, even in the middle of a chain, and goes on with it as a king: it may capture further, from afar too.&lt;/p&gt;&lt;p&gt;The man’s longest chain, by which a huff is judged, is counted only up to the back row, though: the jumps it makes as a king do not count. When the man stops right after being crowned, the opponent gets no huff.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>svieti tlačidlo Remíza</source>
        <translation>the Draw button is lit</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Zvuky</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>ČIERNY:</source>
        <translation>BLACK:</translation>
    </message>
    <message>
        <source>Počet pešiakov:</source>
        <translation>Men:</translation>
    </message>
    <message>
        <source>Počet dám:</source>
        <translation>Kings:</translation>
    </message>
    <message>
        <source>Ide čierny</source>
        <translation>Black to move</translation>
    </message>
    <message>
        <source>BIELY:</source>
        <translation>WHITE:</translation>
    </message>
    <message>
        <source>Ide biely</source>
        <translation>White to move</translation>
    </message>
    <message>
        <source>Dokončenie ťahu</source>
        <translation>End the turn</translation>
    </message>
    <message>
        <source>Zobrať súperovy figúrku, ktorou mohol vyhodiť vašu, ale nevyhodil</source>
        <translation>Take the opponent&apos;s piece that could have captured yours but did not</translation>
    </message>
    <message>
        <source>Remíza</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Enter alebo medzerník</source>
        <translation>Enter or Space</translation>
    </message>
    <message>
        <source>%1 (kláves %2)</source>
        <translation>%1 (key %2)</translation>
    </message>
    <message>
        <source>Hra</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Nová hra</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Otvoriť uloženú hru</source>
        <translation>Open saved game</translation>
    </message>
    <message>
        <source>Uložiť rozohratú hru</source>
        <translation>Save game in progress</translation>
    </message>
    <message>
        <source>Ukončiť aplikáciu</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Späť</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Znova</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Priebeh hry</source>
        <translation>Course of the game</translation>
    </message>
    <message>
        <source>Exportovať záznam hry…</source>
        <translation>Export game record…</translation>
    </message>
    <message>
        <source>Importovať záznam hry…</source>
        <translation>Import game record…</translation>
    </message>
    <message>
        <source>Pokračovať v poslednej hre</source>
        <translation>Resume last game</translation>
    </message>
    <message>
        <source>Nastavenia</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Nastavenie vzhľadu</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Farba šachovnice</source>
        <translation>Board colours</translation>
    </message>
    <message>
        <source>Čierna + Biela</source>
        <translation>Black + White</translation>
    </message>
    <message>
        <source>Čierna + Šedá</source>
        <translation>Black + Grey</translation>
    </message>
    <message>
        <source>Čierna + Červená</source>
        <translation>Black + Red</translation>
    </message>
    <message>
        <source>Čierna + Hnedá</source>
        <translation>Black + Brown</translation>
    </message>
    <message>
        <source>Použiť textúry</source>
        <translation>Use textures</translation>
    </message>
    <message>
        <source>Animácie</source>
        <translation>Animations</translation>
    </message>
    <message>
        <source>Označiť posledný ťah</source>
        <translation>Mark the last turn</translation>
    </message>
    <message>
        <source>Nastavenie hry</source>
        <translation>Game options</translation>
    </message>
    <message>
        <source>Označiť figúrky &quot;na zobranie&quot;</source>
        <translation>Mark pieces &quot;to be taken&quot;</translation>
    </message>
    <message>
        <source>Ak nie je možný ťah...</source>
        <translation>If no turn is possible...</translation>
    </message>
    <message>
        <source>Výhra/Prehra</source>
        <translation>Win/Loss</translation>
    </message>
    <message>
        <source>O hre...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Nepodarilo sa správne načítať obrázok %1</source>
        <translation>Could not load the picture %1</translation>
    </message>
    <message>
        <source>Je nesprávne nastavená veľkosť Form1</source>
        <translation>The size of Form1 is set wrongly</translation>
    </message>
    <message>
        <source>Analyzovať hru</source>
        <translation>Analyse the game</translation>
    </message>
    <message>
        <source>Hru Pelmo %1, dámu pre dvoch hráčov aj proti počítaču, vytvorili autori projektu Pelmo. Je to slobodný softvér pod licenciou MIT.<byte value="xd"/>
Viac informácií nájdete v príručke &quot;%2&quot;.<byte value="xd"/>
Príručka sa otvorí automaticky po stlačení &quot;OK&quot;.</source>
        <translation>Pelmo %1, draughts for two players or against the computer, was made by the authors of the Pelmo project. It is free software under the MIT License.<byte value="xd"/>
You will find more in the manual &quot;%2&quot;.<byte value="xd"/>
The manual opens by itself once you press &quot;OK&quot;.</translation>
    </message>
    <message>
        <source>Príručku sa nepodarilo otvoriť v prehliadači.<byte value="xd"/>
Nájdete ju v súbore &quot;%1&quot;.</source>
        <translation>No browser could open the manual.<byte value="xd"/>
You will find it in the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Nová hra…</source>
        <translation>New game…</translation>
    </message>
    <message>
        <source>Kopírovať pozíciu (FEN)</source>
        <translation>Copy the position (FEN)</translation>
    </message>
    <message>
        <source>Kopírovať záznam hry (PDN)</source>
        <translation>Copy the game record (PDN)</translation>
    </message>
    <message>
        <source>Vložiť pozíciu alebo záznam hry</source>
        <translation>Paste a position or a game record</translation>
    </message>
    <message>
        <source>Nastaviť pozíciu…</source>
        <translation>Set up a position…</translation>
    </message>
    <message>
        <source>Analýza pozície</source>
        <translation>Analyse the position</translation>
    </message>
    <message>
        <source>Uložiť pozíciu ako obrázok…</source>
        <translation>Save the position as a picture…</translation>
    </message>
    <message>
        <source>Čísla polí</source>
        <translation>Square numbers</translation>
    </message>
    <message>
        <source>Vzdať sa</source>
        <translation>Resign</translation>
    </message>
    <message>
        <source>Ponúknuť remízu</source>
        <translation>Offer a draw</translation>
    </message>
    <message>
        <source>Moje hry</source>
        <translation>My games</translation>
    </message>
</context>
<context>
    <name>TurnTip</name>
    <message>
        <source>Ťah ukončíte klávesom Enter alebo zelenou fajkou</source>
        <translation>End your turn with the Enter key or the green tick</translation>
    </message>
    <message>
        <source>Ťah ukončíte Enterom</source>
        <translation>End your turn with Enter</translation>
    </message>
</context>
</TS>
