// The catalogue of risk-reducing actions and their categories.
#include "converter/NewTable.h"
#include "converter/OldTable.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/Dor.h"
#include "data/DorKatSession.h"
#include "data/DorSession.h"
#include "data/KatDor.h"
#include "platform/system/Paths.h"

namespace {

const QString kOldAlias = QStringLiteral("RiskScore0");
const QString kNewAlias = QStringLiteral("RiskScore");

// Reads the actions of one old action table into list, first text (ignoring case) winning.
void readActions(TKonwersja& k, const QString& tableName, CatalogueList<TDor>& list)
{
    OldTable old(k.SourceDir, tableName);
    for (; !old.atEnd(); old.next()) {
        auto dor = std::make_unique<TDor>();
        dor->Id_dor = old.integer(QStringLiteral("Id_dor"));
        dor->Id_katDor = old.integer(QStringLiteral("Id_katDor"));
        dor->Opis_2 = old.text(QStringLiteral("Opis_2"));
        const std::optional<QString> opis = old.guardedText(QStringLiteral("Opis"));
        if (!opis)
            k.ReportError(QString(), QStringLiteral("Błąd: Odczyt Dora zakończony niepowodzeniem"));
        dor->Opis = opis.value_or(QStringLiteral("?"));
        const QString key = dor->Opis;
        // Texts equal but for letter case make one action; links to the variant dropped are lost.
        if (const TDor* kept = list.find(key); kept && kept->Opis != key)
            k.ReportError(QString(),
                          QStringLiteral("Błąd: Pominięto działanie '") + key + QStringLiteral("' z ") + tableName
                              + QStringLiteral(", różni się od '") + kept->Opis
                              + QStringLiteral("' tylko wielkością liter"));
        list.add(key, std::move(dor));
    }
}

} // namespace

void TKonwersja::ReadDorCatalogue(TFirmSession* firms)
{
    DorCategoryList = std::make_unique<CatalogueList<TKatDor>>();
    {
        OldTable old(SourceDir, QStringLiteral("KatDor_0.db"));
        for (; !old.atEnd(); old.next()) {
            auto category = std::make_unique<TKatDor>();
            category->Id_katDor = old.integer(QStringLiteral("Id_katDor"));
            const std::optional<QString> name = old.guardedText(QStringLiteral("Nazwa"));
            if (!name)
                ReportError(QString(), QStringLiteral("Błąd: Odczyt KatDor zakończony niepowodzeniem"));
            category->Nazwa = name.value_or(QStringLiteral("?"));
            const QString key = QString::number(category->Id_katDor);
            DorCategoryList->add(key, std::move(category));
        }
    }
    DorList = std::make_unique<CatalogueList<TDor>>();
    readActions(*this, QStringLiteral("Dor_0.db"), *DorList);
    // Companies made before program number 1200 kept actions of their own as well; a company
    // table may mix editions, so each company's own number decides, for its links too.
    m_ownActionFirms.clear();
    for (const OldCompany& company : OldCompanies(firms)) {
        if (company.version >= 1200
            || findFileIgnoringCase(SourceDir, QStringLiteral("Dor_%1.db").arg(company.id)).isEmpty())
            continue;
        m_ownActionFirms.insert(company.id);
        readActions(*this, QStringLiteral("Dor_%1.db").arg(company.id), *DorList);
    }
    KatDorKonwert();
    DorKonwert();
}

void TKonwersja::KatDorKonwert()
{
    if (!DorCategoryList)
        return;
    StorePair pair(kNewAlias, StagingDir);
    TDorKatSession session(0, false);
    NewTable target(session, QStringLiteral("KatDorKonwert: Brak dostępu do baz"));
    // Keyed by old id; the records take their new ids, the keys stay the old ones.
    DorCategoryList->forEach([&](TKatDor& category) {
        target.append();
        target.field(QStringLiteral("Nazwa"))->SetAsString(category.Nazwa);
        category.Id_katDor = target.post(QStringLiteral("Id_katDor"));
    });
    target.commit(*this);
}

void TKonwersja::DorKonwert()
{
    if (!DorList)
        return;
    StorePair pair(kNewAlias, StagingDir);
    TDorSession session(0, false);
    NewTable target(session, QStringLiteral("DorKonwert: Brak dostępu do baz"));
    const bool hasCategory = target.has(QStringLiteral("Id_katDor"));
    // From here on each record carries its new Id_dor; the old one is no longer needed.
    DorList->forEach([&](TDor& dor) {
        target.append();
        target.field(QStringLiteral("Opis"))->SetAsString(dor.Opis);
        target.field(QStringLiteral("Opis_2"))->SetAsString(dor.Opis_2);
        if (hasCategory && DorCategoryList) {
            const TKatDor* category = DorCategoryList->find(QString::number(dor.Id_katDor));
            target.field(QStringLiteral("Id_katDor"))->SetAsInteger(category ? category->Id_katDor : 0);
        }
        dor.Id_dor = target.post(QStringLiteral("Id_dor"));
    });
    target.commit(*this);
}
