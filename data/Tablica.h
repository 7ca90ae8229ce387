#pragma once

// Chosen by a read that fills a record's children itself: the record is made without the
// default children a new one gets.
struct WithoutChildren {};

// The owning array of record pointers that sessions hand out and windows keep.
// Elements may be null; every non-null element is owned and copies are deep.
template <typename T>
class TTablica {
public:
    T** Items = nullptr;
    int Count = 0;

    explicit TTablica(int count = 0)
    {
        if (count <= 0)
            return;
        Items = new T*[count];
        for (int i = 0; i < count; ++i)
            Items[i] = new T();
        Count = count;
    }

    TTablica(const TTablica& other) { Assign(other); }
    TTablica& operator=(const TTablica& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    ~TTablica() { freeAll(); }

    void Assign(const TTablica& other)
    {
        if (this == &other)
            return;
        freeAll();
        if (!other.Items || other.Count <= 0)
            return;
        Items = new T*[other.Count];
        for (int i = 0; i < other.Count; ++i)
            Items[i] = other.Items[i] ? new T(*other.Items[i]) : nullptr;
        Count = other.Count;
    }

    T* Get(int i) const { return (i < 0 || i >= Count) ? nullptr : Items[i]; }

    T* Add()
    {
        T** grown = new T*[Count + 1];
        for (int i = 0; i < Count; ++i)
            grown[i] = Items[i];
        T* element = new T();
        grown[Count] = element;
        delete[] Items;
        Items = grown;
        ++Count;
        return element;
    }

    // Frees the element found by its address and closes the gap; false when it is not here.
    bool Remove(const T* element)
    {
        for (int i = 0; i < Count; ++i) {
            if (Items[i] != element)
                continue;
            delete Items[i];
            for (int j = i + 1; j < Count; ++j)
                Items[j - 1] = Items[j];
            --Count;
            return true;
        }
        return false;
    }

private:
    void freeAll()
    {
        for (int i = 0; i < Count; ++i)
            delete Items[i];
        delete[] Items;
        Items = nullptr;
        Count = 0;
    }
};
