#pragma once

#include "data/Rejestr.h"
#include "platform/gui/WindowMessages.h"

#include <QString>
#include <QValidator>

#include <memory>

// The kind of a measurement card as the card list shows it; empty for a kind outside 0 to 5.
QString CardKindText(int kind);
// Only chemical factors, dusts and physical factors have a printed card.
bool PrintableCardKind(int kind);

// The record an editor works on: the caller's, changed in place, or a new one of its own.
template <typename T>
class EditedRecord {
public:
    explicit EditedRecord(T* edited)
        : m_own(edited ? nullptr : std::make_unique<T>()), m_record(edited ? edited : m_own.get())
    {
    }
    T* get() const { return m_record; }
    T* operator->() const { return m_record; }
    T& operator*() const { return *m_record; }
    // True for a record of its own, which the caller gets a copy of.
    bool added() const { return m_own != nullptr; }

private:
    std::unique_ptr<T> m_own;
    T* m_record = nullptr;
};

// Appends a deep copy of the record to the set, making the set when there is none yet.
template <typename T>
T* AppendCopy(TTablica<T>*& set, const T& record)
{
    T* element = set ? set->Add() : nullptr;
    if (!set) {
        set = new TTablica<T>(1);
        element = set->Get(0);
    }
    element->Assign(record);
    return element;
}

// Frees the record and closes the gap; false when the set does not hold it.
template <typename T>
bool RemoveRecord(TTablica<T>* set, const T* record)
{
    for (int i = 0; set && record && i < set->Count; ++i) {
        if (set->Items[i] != record)
            continue;
        delete set->Items[i];
        for (int k = i + 1; k < set->Count; ++k)
            set->Items[k - 1] = set->Items[k];
        --set->Count;
        return true;
    }
    return false;
}

// Whether two register sets hold the same entries with the same trees (keys included).
bool SameRegister(const TSetOfRejestr* a, const TSetOfRejestr* b);

// A yearly figure: digits only, 0 to 2147483647; anything else is refused whole.
class YearFigureValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
// The figure of an edit's text; 0 for an empty one.
int YearFigure(const QString& text);
