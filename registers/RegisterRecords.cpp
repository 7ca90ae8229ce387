/*
 * Compares two register sets down through their nested sets and checks yearly figures typed as
 * text, with two small lookups for card kinds. SameRegister runs sameSets over the entries, and
 * the compare functions call it again for employments, years, cards and measurements.
 * YearFigureValidator limits what can be typed to what YearFigure can convert.
 */
#include "registers/RegisterRecords.h"

#include <QStringList>

#include <limits>

QString CardKindText(int kind)
{
    // The position of a text is its kind number, so a new kind goes at the end.
    static const QStringList texts{"brak danych",       "Czynniki chemiczne",   "Pyły",
                                   "Czynniki fizyczne", "Czynniki biologiczne", "Czynniki uciążliwe"};
    return kind >= 0 && kind < texts.size() ? texts[kind] : QString();
}

bool PrintableCardKind(int kind)
{
    return kind >= 1 && kind <= 3;
}

namespace {

// A null set counts as an empty one. Elements are compared by position, so the same records in
// another order differ, and a null element matches only another null.
template <typename T, typename Same>
bool sameSets(const TTablica<T>* a, const TTablica<T>* b, Same same)
{
    const int countA = a ? a->Count : 0;
    const int countB = b ? b->Count : 0;
    if (countA != countB)
        return false;
    for (int i = 0; i < countA; ++i) {
        const T* x = a->Get(i);
        const T* y = b->Get(i);
        if (!x || !y ? x != y : !same(*x, *y))
            return false;
    }
    return true;
}

bool sameYear(const TZatrudRok& a, const TZatrudRok& b)
{
    return a.Id_ZatrudRok == b.Id_ZatrudRok && a.Id_Zatr == b.Id_Zatr && a.Rok == b.Rok && a.Zatr_Ogol == b.Zatr_Ogol
        && a.Zatr_Kobiet == b.Zatr_Kobiet && a.Zatr_Mlodych == b.Zatr_Mlodych && a.Zatr_Nocna == b.Zatr_Nocna
        && a.Liczba_Narazonych == b.Liczba_Narazonych && a.Liczba_Uciazliwa == b.Liczba_Uciazliwa;
}

bool sameMeasurement(const TPomiar& a, const TPomiar& b)
{
    return a.Id_Pomiar == b.Id_Pomiar && a.Id_Karta == b.Id_Karta && a.Data_Pom == b.Data_Pom && a.Miejsce == b.Miejsce
        && a.Kto_wykonal == b.Kto_wykonal && a.Metoda_Pom_PN == b.Metoda_Pom_PN && a.Wynik_Pom == b.Wynik_Pom
        && a.Inter_wyniku == b.Inter_wyniku;
}

bool sameEmployment(const TZatrudnienie& a, const TZatrudnienie& b)
{
    return a.Id_Zatr == b.Id_Zatr && a.Id_Rejestr == b.Id_Rejestr && sameSets(a.Lata, b.Lata, sameYear);
}

bool sameCard(const TKarta& a, const TKarta& b)
{
    return a.Id_Karta == b.Id_Karta && a.Id_Rejestr == b.Id_Rejestr && a.Kod == b.Kod && a.KartaTyp == b.KartaTyp
        && sameSets(a.Pomiary, b.Pomiary, sameMeasurement);
}

bool sameEntry(const TRejestr& a, const TRejestr& b)
{
    return a.Id_Rejestr == b.Id_Rejestr && a.Id_profil == b.Id_profil && a.Stanowisko == b.Stanowisko
        && a.Nr_Karty == b.Nr_Karty && a.Regon == b.Regon && a.Lokalizacja == b.Lokalizacja
        && a.Charakterystyka == b.Charakterystyka && a.Data_Zaloz == b.Data_Zaloz
        && sameSets(a.Zatrudnienia, b.Zatrudnienia, sameEmployment) && sameSets(a.Karty, b.Karty, sameCard);
}

} // namespace

bool SameRegister(const TSetOfRejestr* a, const TSetOfRejestr* b)
{
    return sameSets(a, b, sameEntry);
}

// Unfit text is Invalid rather than Intermediate, so an edit using this validator rejects the
// keystroke at once. An empty text is Acceptable so that the field can be cleared.
QValidator::State YearFigureValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Acceptable;
    for (const QChar c : input)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
    bool ok = false;
    const qlonglong value = input.toLongLong(&ok);
    // 2147483647 passes and 2147483648 does not; text too long for 64 bits fails through ok.
    return ok && value <= std::numeric_limits<int>::max() ? Acceptable : Invalid;
}

int YearFigure(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}
