#include "Art.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace art {

std::vector<Maker>& Makers() {
    static std::vector<Maker> makers;
    return makers;
}

namespace {

void Put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void Put32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

void Fail(const QString& what) {
    std::fprintf(stderr, "artgen: %s\n", qPrintable(what));
    std::exit(1);
}

}  // namespace

void WriteBmp24(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const int stride = (w * 3 + 3) & ~3;
    QByteArray out;
    out.reserve(54 + stride * h);
    out.append("BM");
    Put32(out, quint32(54 + stride * h));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, quint32(w));
    Put32(out, quint32(h));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, quint32(stride * h));
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            out.append('\0');
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        Fail(QStringLiteral("cannot write ") + path);
}

void WritePng(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG"))
        Fail(QStringLiteral("cannot write ") + path);
}

void WriteIconSet(const QString& dir, const std::function<QImage(int size)>& draw) {
    WriteBmp24(draw(32), dir + QStringLiteral("/MAINICON.bmp"));
    for (int size : {16, 32, 48, 64, 128, 256})
        WritePng(draw(size), dir + QStringLiteral("/icon-%1.png").arg(size));
}

}  // namespace art

// artgen <resources dir> [program ...]: draws the pictures of the named
// programs (all of them when none is named) into <resources dir>/<program>/.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: artgen <resources dir> [program ...]\n");
        return 2;
    }
    const QStringList wanted = args.mid(2);
    int made = 0;
    for (const art::Maker& maker : art::Makers()) {
        if (!wanted.isEmpty() && !wanted.contains(maker.program))
            continue;
        const QString dir = args[1] + QChar('/') + maker.program;
        QDir().mkpath(dir);
        maker.make(dir);
        std::printf("artgen: %s\n", qPrintable(maker.program));
        ++made;
    }
    if (made == 0) {
        std::fprintf(stderr, "artgen: no such program\n");
        return 1;
    }
    return 0;
}
