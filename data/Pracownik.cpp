/*
 * Sizes and fills an employee's block of tasks: the constructor reserves whole pages of slots,
 * AddZadanie copies tasks in and grows the block, and the index getters give null outside the
 * first Count slots.
 */
#include "data/Pracownik.h"

void TZadanie::CutTexts()
{
    Kod.truncate(KodWidth);
    Nazwa.truncate(NazwaWidth);
    Uwagi.truncate(UwagiWidth);
}

TPracownik::TPracownik() : TPracownik(0)
{
}

TPracownik::TPracownik(int count)
{
    const int perPage = PageBytes / TaskRecordBytes;
    // Rounds up to whole pages: 15 tasks take 4320 bytes, so 2 pages, 8192 bytes and 28 slots.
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
        // Resizing can move the slots, so pointers from Zadanie do not outlive growth.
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
    Imie.truncate(32);
    Nazwisko.truncate(64);
    MiejsceUr.truncate(64);
    MiejsceZam.truncate(64);
    KodPoczt.truncate(8);
    Ulica.truncate(32);
    Dom.truncate(8);
    Lokal.truncate(8);
}
