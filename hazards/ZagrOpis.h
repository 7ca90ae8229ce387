#pragma once

#include "platform/gui/FormBase.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class TDrawGridEx;
class TZagrOpis;

// The documents of one kind that hazards link to (1 hazard descriptions, 2 safety data sheets),
// kept in ZagrOpis.db and the store's description cache together; their files lie in Links.
class TView_ZagrOpis : public FormBase {
    Q_OBJECT
public:
    TView_ZagrOpis(QWidget* owner, const int& kind);

    void LoadList();
    // WindowMessage::HazardDescription from the editor.
    int OpisSaved(int code, TZagrOpis* document);

    void BDodajClick();
    void BZmienClick();
    void BUsunClick();
    void BOtworzClick();

    int Kind;

    TDrawGridEx* DrawOpis = nullptr;
    QPushButton* BDodaj = nullptr;
    QPushButton* BZmien = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BOtworz = nullptr;
    QPushButton* BZamknij = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    TZagrOpis* currentDocument() const;
    bool nameUsed(const TZagrOpis& given) const;
    void addDocument(const TZagrOpis& given);
    void deleteDocument(TZagrOpis* document);

    bool m_shown = false;
};

// The name and file of one document: a new one, or the cache's own record.
class TView_ZagrOpisEdit : public FormBase {
    Q_OBJECT
public:
    TView_ZagrOpisEdit(QWidget* owner, const int& kind, TZagrOpis* document);

    void ShowData();
    void SaveData();
    void SpeedButton1Click();

    TZagrOpis* Dokument = nullptr;
    int Kind;

    QLineEdit* ENazwa = nullptr;
    QLineEdit* EPlik = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* BZapisz = nullptr;
    QPushButton* BAnuluj = nullptr;

private:
    void buildUi();
};

// The file of a document in the program's Links folder, found ignoring letter case (names from
// Windows data may differ); empty when there is none.
QString LinkedDocumentPath(const QString& fileName);
