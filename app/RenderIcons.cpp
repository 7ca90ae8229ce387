// Build tool: renders the application icon's SVG into the PNG sizes of the freedesktop icon theme,
// for desktops and menus that take no SVG. Usage: RenderIcons <icon.svg> <output folder> <size>...
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "Usage: RenderIcons <icon.svg> <output folder> <size>...\n");
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        QImageReader reader(svg, "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString png = QStringLiteral("%1/%2x%2/dududu.png").arg(folder).arg(size);
        if (size <= 0 || image.isNull() || !image.save(png, "PNG")) {
            std::fprintf(stderr, "RenderIcons: cannot render %s at %d px into %s: %s\n", qPrintable(svg), size,
                         qPrintable(png), qPrintable(reader.errorString()));
            return 1;
        }
    }
    return 0;
}
