/*
 * Copies, frees and sums up the records of the measurement register. A record owns its child lists
 * through raw pointers, so Assign rebuilds them with replaceWithCopy and the destructors delete
 * them; two records must not share one list. Copy construction and assignment both go through
 * Assign, which copies the keys as well.
 */
#include "data/Rejestr.h"

namespace {

// own must be null or come from new, as it is deleted before the copy is made. The pointer
// comparison keeps a list from being deleted and then copied from.
template <typename T>
void replaceWithCopy(TTablica<T>*& own, const TTablica<T>* source)
{
    if (own == source)
        return;
    delete own;
    own = source ? new TTablica<T>(*source) : nullptr;
}

} // namespace

TZatrudnienie::TZatrudnienie() : Lata(new TSetOfZatrudRok(4))
{
}

TZatrudnienie::TZatrudnienie(const TZatrudnienie& other) : TZatrudnienie()
{
    Assign(other);
}

TZatrudnienie& TZatrudnienie::operator=(const TZatrudnienie& other)
{
    Assign(other);
    return *this;
}

TZatrudnienie::~TZatrudnienie()
{
    delete Lata;
}

void TZatrudnienie::Assign(const TZatrudnienie& other)
{
    if (this == &other)
        return;
    Id_Zatr = other.Id_Zatr;
    Id_Rejestr = other.Id_Rejestr;
    replaceWithCopy(Lata, other.Lata);
}

// Skips null entries and years of 0 or less: 2003, 0 and 2001 give "2001 - 2003", a lone 2003
// gives "2003 - 2003". No list gives an empty text, a list without a usable year "brak danych".
QString TZatrudnienie::YearsText() const
{
    if (!Lata || Lata->Count <= 0)
        return QString();
    int smallest = 9999999;
    int largest = 0;
    for (int i = 0; i < Lata->Count; ++i) {
        const TZatrudRok* year = Lata->Get(i);
        if (!year || year->Rok <= 0)
            continue;
        if (year->Rok < smallest)
            smallest = year->Rok;
        if (year->Rok > largest)
            largest = year->Rok;
    }
    if (smallest == 9999999 || largest == 0)
        return QStringLiteral("brak danych");
    return QString::number(smallest) + QStringLiteral(" - ") + QString::number(largest);
}

TKarta::TKarta() : Pomiary(new TSetOfPomiar(4))
{
}

TKarta::TKarta(const TKarta& other) : TKarta()
{
    Assign(other);
}

TKarta& TKarta::operator=(const TKarta& other)
{
    Assign(other);
    return *this;
}

TKarta::~TKarta()
{
    delete Pomiary;
}

void TKarta::Assign(const TKarta& other)
{
    if (this == &other)
        return;
    Id_Karta = other.Id_Karta;
    Id_Rejestr = other.Id_Rejestr;
    Kod = other.Kod;
    KartaTyp = other.KartaTyp;
    replaceWithCopy(Pomiary, other.Pomiary);
}

TRejestr::~TRejestr()
{
    delete Zatrudnienia;
    delete Karty;
}

// The copy constructor calls this on a fresh object, which works because both lists start as null
// and deleting null does nothing.
void TRejestr::Assign(const TRejestr& other)
{
    if (this == &other)
        return;
    Id_Rejestr = other.Id_Rejestr;
    Id_profil = other.Id_profil;
    Stanowisko = other.Stanowisko;
    Nr_Karty = other.Nr_Karty;
    Regon = other.Regon;
    Lokalizacja = other.Lokalizacja;
    Charakterystyka = other.Charakterystyka;
    Data_Zaloz = other.Data_Zaloz;
    replaceWithCopy(Karty, other.Karty);
    replaceWithCopy(Zatrudnienia, other.Zatrudnienia);
}
