#pragma once

#include "data/PzpSession.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QWidget>

#include <functional>

// A work of the company's list; its id.
inline int addWork(int firm, const QString& name)
{
    TPzpSession works(firm, false);
    works.Table->Append();
    works.Table->FieldByName("Opis")->SetAsString(name);
    works.Table->Post();
    return works.Table->FieldByName("Id_pzp")->AsInteger();
}

// The item of a place tree that carries the place, or an invalid index.
inline QModelIndex placeIndex(const QStandardItemModel* model, int place)
{
    std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            if (const TTreeData* node = TRiskStore::TreeDataOf(i); node && node->Id_mop == place)
                return i;
            if (const QModelIndex below = find(i); below.isValid())
                return below;
        }
        return {};
    };
    return find(QModelIndex());
}

// A shown top-level window of that class (the last one found), or null.
template <class T>
T* shownWindow()
{
    T* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(top); window && window->isVisible())
            found = window;
    return found;
}
