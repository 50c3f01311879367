#include "shell/CardWords.h"

#include <QCoreApplication>
#include <array>
#include <cstddef>

namespace {

constexpr std::size_t Ranks = 13;
constexpr std::size_t Suits = 4;

// The source texts, English, in the translation context "CardWords". A card's name is one
// text of its own: languages put rank and suit in their own order, with their own words
// between them.
//: A column of the board: the rank of its cards.
constexpr std::array<const char*, Ranks> RankHeadings = {
    QT_TRANSLATE_NOOP("CardWords", "Ace"),   QT_TRANSLATE_NOOP("CardWords", "Two"),
    QT_TRANSLATE_NOOP("CardWords", "Three"), QT_TRANSLATE_NOOP("CardWords", "Four"),
    QT_TRANSLATE_NOOP("CardWords", "Five"),  QT_TRANSLATE_NOOP("CardWords", "Six"),
    QT_TRANSLATE_NOOP("CardWords", "Seven"), QT_TRANSLATE_NOOP("CardWords", "Eight"),
    QT_TRANSLATE_NOOP("CardWords", "Nine"),  QT_TRANSLATE_NOOP("CardWords", "Ten"),
    QT_TRANSLATE_NOOP("CardWords", "Jack"),  QT_TRANSLATE_NOOP("CardWords", "Queen"),
    QT_TRANSLATE_NOOP("CardWords", "King")};
//: A row of the board: the suit of its cards.
constexpr std::array<const char*, Suits> SuitHeadings = {
    QT_TRANSLATE_NOOP("CardWords", "Clubs"), QT_TRANSLATE_NOOP("CardWords", "Spades"),
    QT_TRANSLATE_NOOP("CardWords", "Hearts"), QT_TRANSLATE_NOOP("CardWords", "Diamonds")};
//: The name of one card.
constexpr std::array<std::array<const char*, Suits>, Ranks> CardNames = {
    {{QT_TRANSLATE_NOOP("CardWords", "Ace of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Ace of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Ace of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Ace of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Two of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Two of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Two of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Two of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Three of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Three of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Three of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Three of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Four of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Four of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Four of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Four of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Five of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Five of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Five of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Five of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Six of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Six of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Six of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Six of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Seven of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Seven of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Seven of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Seven of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Eight of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Eight of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Eight of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Eight of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Nine of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Nine of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Nine of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Nine of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Ten of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Ten of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Ten of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Ten of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Jack of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Jack of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Jack of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Jack of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "Queen of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "Queen of spades"),
      QT_TRANSLATE_NOOP("CardWords", "Queen of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "Queen of diamonds")},
     {QT_TRANSLATE_NOOP("CardWords", "King of clubs"),
      QT_TRANSLATE_NOOP("CardWords", "King of spades"),
      QT_TRANSLATE_NOOP("CardWords", "King of hearts"),
      QT_TRANSLATE_NOOP("CardWords", "King of diamonds")}}};

QString Translated(const char* source) {
    return QCoreApplication::translate("CardWords", source);
}

} // namespace

QString BoardName() {
    //: The board: a table of the 52 cards, 4 rows (suits) by 13 columns (ranks).
    return QCoreApplication::translate("CardWords", "Cards");
}

QString RankHeading(TRank rank) {
    return Translated(RankHeadings.at(static_cast<std::size_t>(rank)));
}

QString SuitHeading(TSuit suit) {
    return Translated(SuitHeadings.at(static_cast<std::size_t>(suit)));
}

QString CardName(TCard card) {
    return Translated(
        CardNames.at(static_cast<std::size_t>(card.Rank)).at(static_cast<std::size_t>(card.Suit)));
}

QString MarkWords(TCardMark mark) {
    switch (mark) {
    case mkShow:
        //: A card's mark: the card shows its face. Said of "a card".
        return QCoreApplication::translate("CardWords", "face up");
    case mkTurn:
        //: A card's mark: the card shows its back. Said of "a card".
        return QCoreApplication::translate("CardWords", "face down");
    case mkInvert:
        //: A card's mark: the card shows its face with every colour inverted. Said of "a card".
        return QCoreApplication::translate("CardWords", "inverted");
    }
    return {};
}

QString CardWithMark(TCard card, TCardMark mark) {
    const QString words = MarkWords(mark);
    if (words.isEmpty()) {
        return CardName(card);
    }
    //: A card and its mark as a screen reader speaks them: "Queen of hearts, face down". %1 is
    //: the card's name, %2 its mark.
    return QCoreApplication::translate("CardWords", "%1, %2").arg(CardName(card), words);
}
