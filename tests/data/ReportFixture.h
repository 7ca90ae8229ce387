#pragma once

#include "data/MaintenanceReport.h"
#include "tests/data/DataFixture.h"

#include <QDateTime>
#include <QFile>

// The whole content of a file; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes as the whole content of path.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The time stamp that every report written in a test carries.
inline QDateTime fixedReportTime()
{
    return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4));
}

// A data fixture whose maintenance reports carry the fixed time stamp, so they compare byte for byte.
class ReportFixture : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        setMaintenanceReportClock(fixedReportTime);
    }
    void TearDown() override
    {
        setMaintenanceReportClock({});
        DataFixture::TearDown();
    }
};
