#include "converter/BuiltInNdsTable.h"

#include <QRegularExpression>

namespace {

const char* const kTable =
#include "converter/BuiltInNdsTable.inc"
    ;

} // namespace

const QStringList& BuiltInNdsTable()
{
    static const QStringList lines = [] {
        QStringList result;
        for (const QString& line : QString::fromUtf8(kTable).split('\n')) {
            if (line.isEmpty())
                break;
            result << line;
        }
        return result;
    }();
    return lines;
}

double ReadLimitValue(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,3}(\\.\\d{3})*(,\\d+)?$|^\\d+(,\\d+)?$"));
    if (!pattern.match(text).hasMatch())
        return 0.0;
    QString plain = text;
    plain.remove('.');
    plain.replace(',', '.');
    return plain.toDouble();
}
