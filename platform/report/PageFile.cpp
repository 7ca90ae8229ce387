/*
 * Stores prepared pages in a binary file and restores them. A 54-byte header holds the magic,
 * format version, payload length and the payload's SHA-256; the payload follows with the title,
 * page size and pages, each primitive led by a kind byte. Loading checks the header from the
 * outside in and parses the payload only once its hash matches. The stream carries no field names,
 * so each reader must take fields in the order and width its writer put them.
 */
#include "platform/report/PageFile.h"

#include "platform/system/Exception.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace {

// The explicit length must agree with the 12 in headerSize. A copy that rewrote line ends would no
// longer match this prefix.
const QByteArray fileMagic("RISKPAGES\r\n\x1a", 12);
constexpr quint16 fileVersion = 1;
// Pins how Qt encodes its own types, such as strings and images, so that files stay readable when
// the program runs on a newer Qt. Header and payload both use it.
constexpr auto streamVersion = QDataStream::Qt_6_4;
constexpr int hashSize = 32;
constexpr int headerSize = 12 + 2 + 8 + hashSize;

// These numbers are stored in files, Text as 1 through Clip as 6, so existing values must keep
// their meaning and a new kind needs an unused one.
enum class Kind : quint8 { Text = 1, Line, Rect, Image, RichText, Clip };

QDataStream& operator<<(QDataStream& out, const PageFont& font)
{
    return out << font.family << font.pointSize << qint32(font.weight) << font.italic << font.underline
               << font.strikeOut;
}

QDataStream& operator>>(QDataStream& in, PageFont& font)
{
    // Passes through qint32 as in the writer, which fixes the field at four bytes whatever the
    // member's type.
    qint32 weight = 0;
    in >> font.family >> font.pointSize >> weight >> font.italic >> font.underline >> font.strikeOut;
    font.weight = weight;
    return in;
}

QDataStream& operator<<(QDataStream& out, const PagePen& pen)
{
    return out << pen.color << pen.width << qint32(pen.style);
}

QDataStream& operator>>(QDataStream& in, PagePen& pen)
{
    qint32 style = 0;
    in >> pen.color >> pen.width >> style;
    // Checked before the cast, so no value outside the accepted styles gets into a pen. A stored 6
    // or -1 marks the stream corrupt, and readPrimitive then returns false.
    if (style < Qt::NoPen || style > Qt::DashDotDotLine)
        in.setStatus(QDataStream::ReadCorruptData);
    pen.style = static_cast<Qt::PenStyle>(style);
    return in;
}

struct PrimitiveWriter {
    QDataStream& out;
    void operator()(const TextPrimitive& p) const
    {
        out << quint8(Kind::Text) << p.origin << p.text << p.font << p.color << qint32(p.angle);
    }
    void operator()(const LinePrimitive& p) const { out << quint8(Kind::Line) << p.line << p.pen; }
    void operator()(const RectPrimitive& p) const { out << quint8(Kind::Rect) << p.rect << p.fill << p.pen; }
    void operator()(const ImagePrimitive& p) const { out << quint8(Kind::Image) << p.rect << p.image; }
    void operator()(const RichTextPrimitive& p) const { out << quint8(Kind::RichText) << p.rect << p.html; }
    void operator()(const ClipPrimitive& p) const { out << quint8(Kind::Clip) << p.rect; }
};

// Each specialisation reads what PrimitiveWriter puts after the kind byte; readPrimitive has
// already consumed that byte.
template <typename T>
PagePrimitive readAs(QDataStream& in);

template <>
PagePrimitive readAs<TextPrimitive>(QDataStream& in)
{
    TextPrimitive p;
    qint32 angle = 0;
    in >> p.origin >> p.text >> p.font >> p.color >> angle;
    p.angle = angle;
    return p;
}

template <>
PagePrimitive readAs<LinePrimitive>(QDataStream& in)
{
    LinePrimitive p;
    in >> p.line >> p.pen;
    return p;
}

template <>
PagePrimitive readAs<RectPrimitive>(QDataStream& in)
{
    RectPrimitive p;
    in >> p.rect >> p.fill >> p.pen;
    return p;
}

template <>
PagePrimitive readAs<ImagePrimitive>(QDataStream& in)
{
    ImagePrimitive p;
    in >> p.rect >> p.image;
    return p;
}

template <>
PagePrimitive readAs<RichTextPrimitive>(QDataStream& in)
{
    RichTextPrimitive p;
    in >> p.rect >> p.html;
    return p;
}

template <>
PagePrimitive readAs<ClipPrimitive>(QDataStream& in)
{
    ClipPrimitive p;
    in >> p.rect;
    return p;
}

bool readPrimitive(QDataStream& in, PagePrimitive& primitive)
{
    quint8 kind = 0;
    in >> kind;
    switch (static_cast<Kind>(kind)) {
    case Kind::Text: primitive = readAs<TextPrimitive>(in); break;
    case Kind::Line: primitive = readAs<LinePrimitive>(in); break;
    case Kind::Rect: primitive = readAs<RectPrimitive>(in); break;
    case Kind::Image: primitive = readAs<ImagePrimitive>(in); break;
    case Kind::RichText: primitive = readAs<RichTextPrimitive>(in); break;
    case Kind::Clip: primitive = readAs<ClipPrimitive>(in); break;
    // The length of an unknown primitive is not stored, so it cannot be skipped and the whole
    // payload fails.
    default: return false;
    }
    return in.status() == QDataStream::Ok;
}

QByteArray writePayload(const ReportPages& pages)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << pages.title << pages.pageSize << quint32(pages.pages.size());
    for (const ReportPage& page : pages.pages) {
        out << quint32(page.primitives.size());
        for (const PagePrimitive& primitive : page.primitives)
            std::visit(PrimitiveWriter{out}, primitive);
    }
    return payload;
}

// Nothing is sized from a count in the file: a forged count ends the stream instead of allocating.
bool readPayload(const QByteArray& payload, ReportPages& pages)
{
    QDataStream in(payload);
    in.setVersion(streamVersion);
    quint32 pageCount = 0;
    in >> pages.title >> pages.pageSize >> pageCount;
    if (in.status() != QDataStream::Ok || pages.pageSize.isEmpty())
        return false;
    for (quint32 pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
        ReportPage& page = pages.pages.emplace_back();
        quint32 primitiveCount = 0;
        in >> primitiveCount;
        for (quint32 i = 0; i < primitiveCount; ++i) {
            // The tests run left to right, so a primitive is added to the page only while unread
            // bytes remain.
            if (in.status() != QDataStream::Ok || in.atEnd() || !readPrimitive(in, page.primitives.emplace_back()))
                return false;
        }
        // Catches a page count higher than the pages present: reading the missing primitive count
        // fails and leaves it 0, so the loop above never runs.
        if (in.status() != QDataStream::Ok)
            return false;
    }
    // Bytes left after the last page also make the payload invalid.
    return in.atEnd();
}

[[noreturn]] void refuse(const QString& path, const QString& why)
{
    throw Exception(QStringLiteral("Nie można wczytać pliku wydruku %1: %2").arg(path, why));
}

} // namespace

void savePageFile(const ReportPages& pages, const QString& path)
{
    // Built before the header, which needs its length and hash.
    const QByteArray payload = writePayload(pages);
    QByteArray header = fileMagic;
    // Append keeps the magic already in the array and writes behind it.
    QDataStream out(&header, QIODevice::WriteOnly | QIODevice::Append);
    out.setVersion(streamVersion);
    out << fileVersion << quint64(payload.size());
    // Added as raw bytes: streaming a QByteArray would put a length before it, and the header
    // would outgrow headerSize.
    header += QCryptographicHash::hash(payload, QCryptographicHash::Sha256);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size() || file.write(payload) != payload.size()
        || !file.commit()) {
        throw Exception(QStringLiteral("Nie można zapisać pliku wydruku %1: %2").arg(path, file.errorString()));
    }
}

ReportPages loadPageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(path, file.errorString());
    const QByteArray content = file.readAll();
    // Tested before the size, so a short foreign file is reported as foreign rather than
    // incomplete.
    if (!content.startsWith(fileMagic))
        refuse(path, QStringLiteral("to nie jest plik wydruku tego programu"));
    if (content.size() < headerSize)
        refuse(path, QStringLiteral("plik jest niepełny"));

    // The ten bytes after the magic are the two-byte version and the eight-byte length.
    QDataStream in(content.mid(fileMagic.size(), 10));
    in.setVersion(streamVersion);
    quint16 version = 0;
    quint64 length = 0;
    in >> version >> length;
    // Comes before the length and hash checks, so another format version is named as such and not
    // reported as damage.
    if (version != fileVersion)
        refuse(path, QStringLiteral("nieznana wersja formatu (%1)").arg(version));
    // The size check above keeps this subtraction from going negative. A file of 154 bytes must
    // state a length of 100.
    if (length != quint64(content.size() - headerSize))
        refuse(path, QStringLiteral("plik jest niepełny lub uszkodzony"));
    const QByteArray payload = content.mid(headerSize);
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != content.mid(headerSize - hashSize, hashSize))
        refuse(path, QStringLiteral("plik jest uszkodzony"));

    // Filled locally, so pages read before a failure are dropped when refuse throws.
    ReportPages pages;
    if (!readPayload(payload, pages))
        refuse(path, QStringLiteral("plik jest uszkodzony"));
    return pages;
}

QString PageFileFilter()
{
    return QStringLiteral("Raport (*.QRP)");
}
