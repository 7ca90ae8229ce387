// The place tree of a company as the tree windows show it.
#include "data/RiskStore.h"

#include "data/MOPSession.h"
#include "data/SessionRows.h"
#include "data/TreeData.h"
#include "platform/system/Exception.h"

#include <QHash>
#include <QScopeGuard>
#include <QStandardItemModel>

#include <memory>

static_assert(TRiskStore::TreeDataRole == Qt::UserRole + 1);

namespace {

bool isOutsideRoot(const QString& name)
{
    return name == QString::fromUtf8("Poza terenem przedsiębiorstwa") || name == "Poza terenem przedsiebiorstwa";
}

QStandardItem* itemFor(TTreeData* data)
{
    auto* item = new QStandardItem(data->Nazwa);
    item->setEditable(false);
    item->setData(QVariant::fromValue(static_cast<void*>(data)), TRiskStore::TreeDataRole);
    return item;
}

} // namespace

TTreeData* TRiskStore::TreeDataOf(const QModelIndex& index)
{
    return static_cast<TTreeData*>(index.data(TreeDataRole).value<void*>());
}

TTreeData* TRiskStore::TreeDataOf(const QStandardItem* item)
{
    return item ? static_cast<TTreeData*>(item->data(TreeDataRole).value<void*>()) : nullptr;
}

QStandardItem* TRiskStore::LoadMopTree(QStandardItemModel* model, TSetTreeData* nodes, int firmId)
{
    if (!model || !nodes)
        throw Exception("Błąd LoadMopTree: Błędne parametry wejściowe");
    model->removeRows(0, model->rowCount());
    if (firmId < 1)
        throw Exception("Błąd LoadMopTree: Błędne parametry wejściowe");
    TMOPSession places(firmId, true);
    if (!SessionRows::ready(places))
        throw PlainError("LoadMopTree: Brak dostępu do bazy Mop");
    TTable& table = *places.Table;
    TField* id = table.FieldByName("Id_mop");
    TField* parentId = table.FieldByName("Id_premop");
    TField* level = table.FieldByName("Poziom");
    TField* name = table.FieldByName("Nazwa");
    // The tree is built apart from the model and handed to it root by root (what was built so far
    // when a place fails): the view hears of each root, not of every place. One row at a time, as
    // appendRows would leave the model unknown to the roots' children.
    QList<QStandardItem*> roots;
    const auto handOver = qScopeGuard([&] {
        for (QStandardItem* root : roots)
            model->appendRow(root);
    });
    QHash<int, QStandardItem*> itemById;
    QStandardItem* outsideRoot = nullptr;
    bool boxShown = false;
    const int rows = table.RecordCount();
    table.First();
    for (int row = 0; row < rows && !table.Eof(); ++row, table.Next()) {
        auto data = std::make_unique<TTreeData>();
        data->Id_mop = id->AsInteger();
        data->Id_premop = parentId->AsInteger();
        data->Poziom = level->AsInteger();
        data->Nazwa = name->AsString();
        try {
            data->Opis = table.FieldByName("Opis")->AsString();
        } catch (const std::exception&) {
            data->Opis = "?";
            if (!boxShown)
                TDBSession::ShowFieldReadError();
            boxShown = true;
        }
        QStandardItem* parent = nullptr;
        if (data->Poziom != 0) {
            parent = itemById.value(data->Id_premop);
            if (!parent)
                continue; // its parent comes later in the table or not at all
            TTreeData* parentData = TreeDataOf(parent);
            data->Udz_branch = -1.0;
            data->Parent = parentData;
            parentData->Udz_branch = 0.0;
        }
        TTreeData* record = data.get();
        nodes->Add(record);
        data.release();
        QStandardItem* item = itemFor(record);
        if (parent)
            parent->appendRow(item);
        else
            roots.append(item);
        itemById.insert(record->Id_mop, item);
        if (!parent && isOutsideRoot(record->Nazwa))
            outsideRoot = item;
    }
    return outsideRoot;
}
