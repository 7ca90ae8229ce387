/*
 * Copies a single table file so that its destination name never shows a half-written file, and
 * builds the list of file names that make up one company's data set. The names carry no folder:
 * the caller looks each up in its own folder and hands those it finds to the copy one at a time.
 */
#include "data/CompanyFiles.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QUuid>

#include <filesystem>
#include <system_error>

bool copyTableFile(const QString& source, const QString& target)
{
    namespace fs = std::filesystem;
    const fs::path from(QFile::encodeName(source).constData());
    const fs::path to(QFile::encodeName(target).constData());
    fs::path temporary = to;
    // The random suffix keeps two copies to one target from sharing a temporary file. It lies in
    // target's own folder, so the rename stays on one file system and replaces target in a single
    // step.
    temporary += ".copy-" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    std::error_code error;
    if (!fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error)) {
        // A copy that broke off can leave a partial file under the temporary name; target has not
        // been touched yet.
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, to, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

QStringList companyTableFiles(int firmId)
{
    const QString id = QString::number(firmId);
    // Stems ending in 0 are the same for every company, the others take the number: firmId 12
    // gives Zagr_0.MB and also Zagr_12.MB. NDS.txt has its extension in the stem already.
    const QList<QPair<QString, QStringList>> entries = {
        {"Dor_0", {".DB", ".MB", ".PX"}},
        {"DorZagr_0", {".DB", ".PX"}},
        {"KatDor_0", {".DB", ".PX"}},
        {"Pzp_0", {".DB", ".PX", ".MB"}},
        {"Zagr_0", {".DB", ".PX", ".MB"}},
        {"DorZagr_" + id, {".DB", ".PX"}},
        {"DzKor_" + id, {".DB", ".PX"}},
        {"KatDor_" + id, {".DB", ".PX"}},
        {"Pzp_" + id, {".DB", ".PX", ".MB"}},
        {"Zagr_" + id, {".DB", ".PX", ".MB"}},
        {"Mop_" + id, {".DB", ".PX", ".MB"}},
        {"MopPzpProf_" + id, {".DB", ".PX"}},
        {"Ocena_" + id, {".DB", ".PX"}},
        {"Pracownik_" + id, {".DB", ".PX"}},
        {"Prof_" + id, {".DB", ".PX", ".MB"}},
        {"PzpProf_" + id, {".DB", ".PX"}},
        {"Zadania_" + id, {".DB", ".PX"}},
        {"NDS.txt", {""}},
        {"Firma", {".DB", ".MB", ".PX"}},
        {"OcenyPlan_" + id, {".DB", ".PX"}},
        {"Karta_" + id, {".DB", ".PX"}},
        {"Pomiar_" + id, {".DB", ".PX"}},
        {"Rejestr_" + id, {".DB", ".PX", ".MB"}},
        {"Zatrudnienie_" + id, {".DB", ".PX"}},
        {"ZatrudRok_" + id, {".DB", ".PX"}},
        {"ProfOpis_" + id, {".DB", ".PX", ".MB"}},
        {"KatZagr", {".DB", ".PX"}},
        {"KatZagrZagr", {".DB", ".PX"}},
        {"ZagrOpis", {".DB", ".PX"}},
        {"ZagrOpisZagr", {".DB", ".PX"}},
        {"OcenaLabel_" + id, {".DB", ".PX"}},
    };
    QStringList names;
    for (const auto& [stem, extensions] : entries) {
        for (const QString& extension : extensions)
            names.append(stem + extension);
    }
    return names;
}
