#include "data/CompanyFiles.h"

#include <QFile>
#include <QUuid>

#include <filesystem>
#include <system_error>

bool copyTableFile(const QString& source, const QString& target)
{
    namespace fs = std::filesystem;
    const fs::path from(QFile::encodeName(source).constData());
    const fs::path to(QFile::encodeName(target).constData());
    fs::path temporary = to;
    temporary += ".copy-" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    std::error_code error;
    if (!fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error)) {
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
