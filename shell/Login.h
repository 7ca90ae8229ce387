#pragma once

#include "data/PhysicalIntegrityLoss.h"
#include "platform/gui/FormBase.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// What the login reads of the company table: the first company's user and password, the
// data version and the conversion mark; damaged when the table exists but cannot be read,
// refused when it reads empty beside the tables of companies.
struct LoginTableState {
    int firmCount = 0;
    QString user;
    QString password;
    int dataVersion = 0; // two digits
    int konwersja = 0;
    bool damaged = false;
    QString tablePath;
    // Why the login is refused though the table reads; empty when it is not.
    QString refusal;
    // Rows that repairs of the table lost and nobody has acknowledged.
    QList<CompanyTableLoss> losses;
};
LoginTableState readLoginTable();

// The modal login: user name and password of the company table. It is also where data of an
// earlier edition are noticed and handed to the conversion program before anybody works on them.
class TViewLogin : public FormBase {
    Q_OBJECT
public:
    explicit TViewLogin(QWidget* owner);

    QString StoredUser;
    QString StoredPassword;

    void PrepareLogin(bool check);
    bool CheckCredentials();
    void BAcceptClick();
    void BAnulujClick();
    // WindowMessage::ConvertNow from the conversion notice: archive the data and convert them.
    void RunConverter(int code);

    QLabel* Label1 = nullptr;
    QLineEdit* EUzytkownik = nullptr;
    QLineEdit* EHaslo = nullptr;
    QPushButton* BAccept = nullptr;
    QPushButton* BAnuluj = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void convertInPlace();
    bool repairDamagedTable();
    bool credentialsMatch();
    bool acknowledgeLosses();
    bool backUpBeforeConversion();
    void setLabel(const QString& text, const QColor& colour, bool bold);
    void restoreLabel();

    LoginTableState m_table;
    bool m_shownOnce = false;
};
