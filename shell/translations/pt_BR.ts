<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>CardWords</name>
    <message>
        <source>Ace</source>
        <extracomment>A column of the board: the rank of its cards.</extracomment>
        <translation>Ás</translation>
    </message>
    <message>
        <source>Two</source>
        <translation>Dois</translation>
    </message>
    <message>
        <source>Three</source>
        <translation>Três</translation>
    </message>
    <message>
        <source>Four</source>
        <translation>Quatro</translation>
    </message>
    <message>
        <source>Five</source>
        <translation>Cinco</translation>
    </message>
    <message>
        <source>Six</source>
        <translation>Seis</translation>
    </message>
    <message>
        <source>Seven</source>
        <translation>Sete</translation>
    </message>
    <message>
        <source>Eight</source>
        <translation>Oito</translation>
    </message>
    <message>
        <source>Nine</source>
        <translation>Nove</translation>
    </message>
    <message>
        <source>Ten</source>
        <translation>Dez</translation>
    </message>
    <message>
        <source>Jack</source>
        <translation>Valete</translation>
    </message>
    <message>
        <source>Queen</source>
        <translation>Dama</translation>
    </message>
    <message>
        <source>King</source>
        <translation>Rei</translation>
    </message>
    <message>
        <source>Clubs</source>
        <extracomment>A row of the board: the suit of its cards.</extracomment>
        <translation>Paus</translation>
    </message>
    <message>
        <source>Spades</source>
        <translation>Espadas</translation>
    </message>
    <message>
        <source>Hearts</source>
        <translation>Copas</translation>
    </message>
    <message>
        <source>Diamonds</source>
        <translation>Ouros</translation>
    </message>
    <message>
        <source>Ace of clubs</source>
        <extracomment>The name of one card.</extracomment>
        <translation>Ás de paus</translation>
    </message>
    <message>
        <source>Ace of spades</source>
        <translation>Ás de espadas</translation>
    </message>
    <message>
        <source>Ace of hearts</source>
        <translation>Ás de copas</translation>
    </message>
    <message>
        <source>Ace of diamonds</source>
        <translation>Ás de ouros</translation>
    </message>
    <message>
        <source>Two of clubs</source>
        <translation>Dois de paus</translation>
    </message>
    <message>
        <source>Two of spades</source>
        <translation>Dois de espadas</translation>
    </message>
    <message>
        <source>Two of hearts</source>
        <translation>Dois de copas</translation>
    </message>
    <message>
        <source>Two of diamonds</source>
        <translation>Dois de ouros</translation>
    </message>
    <message>
        <source>Three of clubs</source>
        <translation>Três de paus</translation>
    </message>
    <message>
        <source>Three of spades</source>
        <translation>Três de espadas</translation>
    </message>
    <message>
        <source>Three of hearts</source>
        <translation>Três de copas</translation>
    </message>
    <message>
        <source>Three of diamonds</source>
        <translation>Três de ouros</translation>
    </message>
    <message>
        <source>Four of clubs</source>
        <translation>Quatro de paus</translation>
    </message>
    <message>
        <source>Four of spades</source>
        <translation>Quatro de espadas</translation>
    </message>
    <message>
        <source>Four of hearts</source>
        <translation>Quatro de copas</translation>
    </message>
    <message>
        <source>Four of diamonds</source>
        <translation>Quatro de ouros</translation>
    </message>
    <message>
        <source>Five of clubs</source>
        <translation>Cinco de paus</translation>
    </message>
    <message>
        <source>Five of spades</source>
        <translation>Cinco de espadas</translation>
    </message>
    <message>
        <source>Five of hearts</source>
        <translation>Cinco de copas</translation>
    </message>
    <message>
        <source>Five of diamonds</source>
        <translation>Cinco de ouros</translation>
    </message>
    <message>
        <source>Six of clubs</source>
        <translation>Seis de paus</translation>
    </message>
    <message>
        <source>Six of spades</source>
        <translation>Seis de espadas</translation>
    </message>
    <message>
        <source>Six of hearts</source>
        <translation>Seis de copas</translation>
    </message>
    <message>
        <source>Six of diamonds</source>
        <translation>Seis de ouros</translation>
    </message>
    <message>
        <source>Seven of clubs</source>
        <translation>Sete de paus</translation>
    </message>
    <message>
        <source>Seven of spades</source>
        <translation>Sete de espadas</translation>
    </message>
    <message>
        <source>Seven of hearts</source>
        <translation>Sete de copas</translation>
    </message>
    <message>
        <source>Seven of diamonds</source>
        <translation>Sete de ouros</translation>
    </message>
    <message>
        <source>Eight of clubs</source>
        <translation>Oito de paus</translation>
    </message>
    <message>
        <source>Eight of spades</source>
        <translation>Oito de espadas</translation>
    </message>
    <message>
        <source>Eight of hearts</source>
        <translation>Oito de copas</translation>
    </message>
    <message>
        <source>Eight of diamonds</source>
        <translation>Oito de ouros</translation>
    </message>
    <message>
        <source>Nine of clubs</source>
        <translation>Nove de paus</translation>
    </message>
    <message>
        <source>Nine of spades</source>
        <translation>Nove de espadas</translation>
    </message>
    <message>
        <source>Nine of hearts</source>
        <translation>Nove de copas</translation>
    </message>
    <message>
        <source>Nine of diamonds</source>
        <translation>Nove de ouros</translation>
    </message>
    <message>
        <source>Ten of clubs</source>
        <translation>Dez de paus</translation>
    </message>
    <message>
        <source>Ten of spades</source>
        <translation>Dez de espadas</translation>
    </message>
    <message>
        <source>Ten of hearts</source>
        <translation>Dez de copas</translation>
    </message>
    <message>
        <source>Ten of diamonds</source>
        <translation>Dez de ouros</translation>
    </message>
    <message>
        <source>Jack of clubs</source>
        <translation>Valete de paus</translation>
    </message>
    <message>
        <source>Jack of spades</source>
        <translation>Valete de espadas</translation>
    </message>
    <message>
        <source>Jack of hearts</source>
        <translation>Valete de copas</translation>
    </message>
    <message>
        <source>Jack of diamonds</source>
        <translation>Valete de ouros</translation>
    </message>
    <message>
        <source>Queen of clubs</source>
        <translation>Dama de paus</translation>
    </message>
    <message>
        <source>Queen of spades</source>
        <translation>Dama de espadas</translation>
    </message>
    <message>
        <source>Queen of hearts</source>
        <translation>Dama de copas</translation>
    </message>
    <message>
        <source>Queen of diamonds</source>
        <translation>Dama de ouros</translation>
    </message>
    <message>
        <source>King of clubs</source>
        <translation>Rei de paus</translation>
    </message>
    <message>
        <source>King of spades</source>
        <translation>Rei de espadas</translation>
    </message>
    <message>
        <source>King of hearts</source>
        <translation>Rei de copas</translation>
    </message>
    <message>
        <source>King of diamonds</source>
        <translation>Rei de ouros</translation>
    </message>
    <message>
        <source>Cards</source>
        <extracomment>The board: a table of the 52 cards, 4 rows (suits) by 13 columns (ranks).</extracomment>
        <translation>Cartas</translation>
    </message>
    <message>
        <source>face up</source>
        <extracomment>A card&apos;s mark: the card shows its face. Said of &quot;a card&quot;.</extracomment>
        <translation>virada para cima</translation>
    </message>
    <message>
        <source>face down</source>
        <extracomment>A card&apos;s mark: the card shows its back. Said of &quot;a card&quot;.</extracomment>
        <translation>virada para baixo</translation>
    </message>
    <message>
        <source>inverted</source>
        <extracomment>A card&apos;s mark: the card shows its face with every colour inverted. Said of &quot;a card&quot;.</extracomment>
        <translation>invertida</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A card and its mark as a screen reader speaks them: &quot;Queen of hearts, face down&quot;. %1 is the card&apos;s name, %2 its mark.</extracomment>
        <translation>%1, %2</translation>
    </message>
</context>
</TS>
