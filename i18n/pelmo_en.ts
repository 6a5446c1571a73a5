<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="sk">
<context>
    <name>ComputerPlayer</name>
    <message>
        <source>Začiatočník</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>Mierne pokročilý</source>
        <translation>Novice</translation>
    </message>
    <message>
        <source>Pokročilý</source>
        <translation>Intermediate</translation>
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
        <translation>Suggest a move</translation>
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
        <translation>Huff mode is off</translation>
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
        <translation>Move %1 “%2” cannot be read.</translation>
    </message>
    <message>
        <source>Ťah %1 „%2“ nasleduje po konci hry.</source>
        <translation>Move %1 “%2” comes after the game has ended.</translation>
    </message>
    <message>
        <source>Ťah %1 „%2“ nie je podľa pravidiel hry.</source>
        <translation>Move %1 “%2” is against the rules.</translation>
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
        <translation>The game was played with the other “If no move is possible...” setting.</translation>
    </message>
</context>
<context>
    <name>MoveListWindow</name>
    <message>
        <source>Priebeh hry</source>
        <translation>Move list</translation>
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
        <translation>The board shows the position after the chosen move. The game does not change; play on once you are back in the game.</translation>
    </message>
    <message>
        <source>Kliknutím na ťah zobrazíte pozíciu po ňom.</source>
        <translation>Click a move to see the position after it.</translation>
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
</context>
<context>
    <name>TForm1</name>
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
        <translation>Black plays</translation>
    </message>
    <message>
        <source>BIELY:</source>
        <translation>WHITE:</translation>
    </message>
    <message>
        <source>Ide biely</source>
        <translation>White plays</translation>
    </message>
    <message>
        <source>Hru Pelmo, dámu pre dvoch hráčov, vytvorili autori projektu Pelmo.<byte value="xd"/>
Viac informácií nájdete na stránke &quot;%1&quot;.<byte value="xd"/>
Stránka sa otvorí automaticky po stlačení &quot;OK&quot;.</source>
        <translation>Pelmo, draughts for two players, was made by the authors of the Pelmo project.<byte value="xd"/>
You will find more at &quot;%1&quot;.<byte value="xd"/>
The page opens by itself once you press &quot;OK&quot;.</translation>
    </message>
    <message>
        <source>Dokončenie ťahu</source>
        <translation>End the move</translation>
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
        <translation>Move list</translation>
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
        <translation>Mark the last move</translation>
    </message>
    <message>
        <source>Nastavenie hry</source>
        <translation>Game rules</translation>
    </message>
    <message>
        <source>Označiť figúrky &quot;na zobranie&quot;</source>
        <translation>Mark pieces &quot;to be taken&quot;</translation>
    </message>
    <message>
        <source>Ak nie je možný ťah...</source>
        <translation>If no move is possible...</translation>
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
</context>
</TS>
