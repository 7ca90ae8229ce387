#pragma once

#include <QString>

#include <array>
#include <memory>

// One node of a place tree shown in a tree view; the view's node points at it.
class TTreeData {
public:
    int Id_mop = 0;
    int Id_premop = 0;
    int Poziom = 0;
    int Id_mpprofil = 0;     // the profile windows keep the node's place link here
    double Udz_mop = 0.0;    // the place's share of the edited work's time
    double Udz_branch = 0.0; // the shares of the node's branch (-1.0: not summed yet)
    bool New = false;        // added in the places window and not given neutral hazards yet
    QString Opis;
    QString Nazwa;
    TTreeData* Parent = nullptr; // not owned
};

// The fixed table of 15000 node records that one tree view owns.
class TSetTreeData {
public:
    static constexpr int Capacity = 15000;

    TSetTreeData();
    TSetTreeData(const TSetTreeData&) = delete;
    TSetTreeData& operator=(const TSetTreeData&) = delete;

    // Takes ownership; a full table raises a PlainError and leaves the record with the caller.
    void Add(TTreeData* data);
    // Index equal to the count gives the record added last; outside 0..14999 null.
    TTreeData* Get(int index) const;
    int Count() const { return m_count; }

private:
    std::unique_ptr<std::array<std::unique_ptr<TTreeData>, Capacity>> m_items;
    int m_count = 0;
};
