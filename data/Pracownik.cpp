#include "data/Pracownik.h"

namespace {

QString cut(const QString& text, int width)
{
    return text.size() > width ? text.left(width) : text;
}

} // namespace

void TZadanie::CutTexts()
{
    Kod = cut(Kod, KodWidth);
    Nazwa = cut(Nazwa, NazwaWidth);
    Uwagi = cut(Uwagi, UwagiWidth);
}

TPracownik::TPracownik()
    : TPracownik(0)
{
}

TPracownik::TPracownik(int count)
{
    const int perPage = PageBytes / TaskRecordBytes;
    const int pages = count <= 0 ? 1 : (count * TaskRecordBytes + PageBytes - 1) / PageBytes;
    BlockSize = pages * PageBytes;
    Capacity = BlockSize / TaskRecordBytes;
    if (count <= 0)
        Capacity = perPage;
    Zadania.resize(Capacity);
}

void TPracownik::AddZadanie(const TZadanie* task)
{
    if (!task)
        return;
    if (Count >= Capacity) {
        Capacity *= 2;
        BlockSize = Capacity * TaskRecordBytes;
        Zadania.resize(Capacity);
    }
    Zadania[Count] = *task;
    Zadania[Count].CutTexts();
    ++Count;
}

const TZadanie* TPracownik::Zadanie(int index) const
{
    return index >= 0 && index < Count ? &Zadania[index] : nullptr;
}

TZadanie* TPracownik::Zadanie(int index)
{
    return index >= 0 && index < Count ? &Zadania[index] : nullptr;
}

void TPracownik::CutTexts()
{
    Imie = cut(Imie, 32);
    Nazwisko = cut(Nazwisko, 64);
    MiejsceUr = cut(MiejsceUr, 64);
    MiejsceZam = cut(MiejsceZam, 64);
    KodPoczt = cut(KodPoczt, 8);
    Ulica = cut(Ulica, 32);
    Dom = cut(Dom, 8);
    Lokal = cut(Lokal, 8);
}
