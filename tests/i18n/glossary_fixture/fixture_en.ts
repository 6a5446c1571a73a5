<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="sk_SK">
<context>
    <name>Fixture</name>
    <message>
        <source>Ukončenie ťahu</source>
        <translation>Ending a turn</translation>
    </message>
    <message>
        <source>Dokončenie ťahu</source>
        <translation>End the move</translation>
    </message>
    <message>
        <source>Ťah %1 sa nedá prečítať.</source>
        <translation>Move %1 cannot be read, a turn lost.</translation>
    </message>
</context>
</TS>
