/*
 * Runs the registered picture makers from the command line and supplies the encoders they write
 * with. Registrars fill the list behind Makers() during static initialization; main then picks
 * entries by name, creates the output folder and calls the maker, which comes back here through
 * functions such as WriteBmp24 and WriteIconSet. The BMP, ICO and ICNS containers are assembled
 * byte by byte in memory, while Qt encodes the PNG data held in the two icon formats. A failed
 * write or encode ends the whole process through Fail.
 */
#include "Art.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace art {

std::vector<Maker>& Makers() {
    // A function-local static is built on the first call, so a registrar in another source file
    // can push into it whatever order the files' static objects are initialized in.
    static std::vector<Maker> makers;
    return makers;
}

namespace {

void Put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void Put32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

void Fail(const QString& what) {
    // Exits instead of returning, so callers carry on only after success and pass no error result
    // back.
    std::fprintf(stderr, "artgen: %s\n", qPrintable(what));
    std::exit(1);
}

}  // namespace

void WriteBmp24(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Rows are padded to a multiple of four bytes: w = 10 gives 30 + 3 = 33, masked down to 32, so
    // two pad bytes; w = 32 gives 96 and no padding.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray out;
    out.reserve(54 + stride * h);
    out.append("BM");
    // The pixels start after a 14-byte file header and a 40-byte info header, hence 54.
    Put32(out, quint32(54 + stride * h));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, quint32(w));
    // A positive height tells readers that the bottom row comes first, which is why the loop below
    // counts y down.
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
        for (int pad = w * 3; pad < stride; ++pad) out.append('\0');
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        Fail(QStringLiteral("cannot write ") + path);
}

void WritePng(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG"))
        Fail(QStringLiteral("cannot write ") + path);
}

namespace {

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        Fail(QStringLiteral("cannot encode PNG"));
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Fail(QStringLiteral("cannot write ") + path);
}

// ICNS lengths are big-endian, unlike the fields written by Put32.
void PutBig32(QByteArray& out, quint32 v) {
    for (int i = 3; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
}

// A Windows icon whose images are stored as PNG.
void WriteIco(const std::vector<std::pair<int, QByteArray>>& pngs, const QString& path) {
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, quint16(pngs.size()));
    // Image data begins after the 6-byte header and one 16-byte entry per image: six images put
    // the first at 6 + 96 = 102. Each entry moves the offset on by its own size, so the data must
    // be appended in the same order as the entries.
    quint32 offset = quint32(6 + 16 * pngs.size());
    for (const auto& [size, png] : pngs) {
        // Width and height have one byte each, and the format reads 0 as 256.
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(size >= 256 ? 0 : size));
        out.append('\0');
        out.append('\0');
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, quint32(png.size()));
        Put32(out, offset);
        offset += quint32(png.size());
    }
    for (const auto& entry : pngs) out.append(entry.second);
    WriteFile(path, out);
}

// A macOS icon family with PNG entries.
void WriteIcns(const std::vector<std::pair<int, QByteArray>>& pngs, const QString& path) {
    QByteArray body;
    for (const auto& [size, png] : pngs) {
        const char* type = size == 16    ? "icp4"
                           : size == 32  ? "icp5"
                           : size == 64  ? "icp6"
                           : size == 128 ? "ic07"
                                         : "ic08";
        body.append(type, 4);
        // The length counts the entry's own 8-byte header as well as the PNG.
        PutBig32(body, quint32(png.size() + 8));
        body.append(png);
    }
    QByteArray out("icns");
    PutBig32(out, quint32(body.size() + 8));
    out.append(body);
    WriteFile(path, out);
}

}  // namespace

void WriteIconSet(const QString& dir, const std::function<QImage(int size)>& draw) {
    WriteBmp24(draw(32), dir + QStringLiteral("/MAINICON.bmp"));
    std::vector<std::pair<int, QByteArray>> ico;
    std::vector<std::pair<int, QByteArray>> icns;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage image = draw(size);
        WritePng(image, dir + QStringLiteral("/icon-%1.png").arg(size));
        const QByteArray png = PngBytes(image);
        ico.emplace_back(size, png);
        // WriteIcns has no type for 48 and would label it as the 256-pixel image.
        if (size != 48)
            icns.emplace_back(size, png);
    }
    WriteIco(ico, dir + QStringLiteral("/icon.ico"));
    WriteIcns(icns, dir + QStringLiteral("/icon.icns"));
}

}  // namespace art

// artgen <resources dir> [program ...]: draws the pictures of the named
// programs (all of them when none is named) into <resources dir>/<program>/.
int main(int argc, char** argv) {
    // Qt picks the platform plugin while QGuiApplication is constructed, so this has to come
    // first; offscreen needs no display.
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
