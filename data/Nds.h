#pragma once

#include <QString>

#include <optional>

// One exposure limit value (NDS/NDN) of NDS.txt.
class TNds {
public:
    TNds() = default;
    TNds(const TNds& other);
    TNds& operator=(const TNds& other);

    int Id = 0;
    std::optional<QString> Nazwa;
    std::optional<QString> Opis;
    std::optional<QString> Jednostka; // may carry "^" and "~" markup
    int Flaga = 1;                    // 1 active, 0 removed by the user (kept in the file)
    int Stan = 0;                     // edit state of the limit-value window; never stored or copied

    // An estimate's header holds a limit value's id in 16 bits (TIdsPN).
    static constexpr int MaxHeaderId = 32767;
    // The id an estimate's header stores for this entry: 0 (no reference) when it does not fit.
    int HeaderId() const { return Id > 0 && Id <= MaxHeaderId ? Id : 0; }

    // Copies id, flag and the three texts; the edit state stays.
    void Assign(const TNds& other);
};

// The owning list of limit values bound to one file, read when made and saved when freed.
//
// File rule: one entry a line "id;name;description;unit;flag", CR LF, Windows-1250, texts as
// they are (no escapes). A ";", CR or LF inside a text is saved as a blank.
class TSetNds {
public:
    // Empty fileName: CurrentDir of the store + "/NDS.txt".
    explicit TSetNds(const QString& fileName = QString());
    ~TSetNds(); // saves a non-empty list; a failure is shown, never thrown
    TSetNds(const TSetNds&) = delete;
    TSetNds& operator=(const TSetNds&) = delete;

    int Capacity = 0;
    int MaxId = 0;
    int Count = 0;
    TNds** Items = nullptr;
    QString FileName;

    TNds* Get(int i) const { return (i < 0 || i >= Count) ? nullptr : Items[i]; }
    // The first active entry with that id; null for ids of 0 or below.
    TNds* FindActive(int id) const;

    void LoadFromFile();
    // Replaces the file atomically; throws Exception naming the file when it cannot.
    // An empty list writes nothing.
    void SaveToFile() const;
    // Takes ownership and gives the entry the next id; null is ignored. With every id an
    // estimate can refer to in use it throws Exception and the entry stays the caller's.
    void Add(TNds* entry);

private:
    int NextId() const;
    void FreeEntries();
    void MakeSlots(int capacity);
};
