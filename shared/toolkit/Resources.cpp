#include "Resources.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace tk {

namespace {

// The bitmaps are compiled in, so their names are read once: the first file
// of each name in the directory's order, by the name's folded case.
const QHash<QString, QString>& BitmapPaths() {
    static const QHash<QString, QString> paths = [] {
        QHash<QString, QString> byName;
        const QDir dir(QStringLiteral(":/bitmaps"));
        for (const QString& entry : dir.entryList(QDir::Files)) {
            const QString name = QFileInfo(entry).completeBaseName().toCaseFolded();
            if (!byName.contains(name))
                byName.insert(name, dir.filePath(entry));
        }
        return byName;
    }();
    return paths;
}

QString ResourcePath(const QString& name) {
    return BitmapPaths().value(name.toCaseFolded());
}

// A reader of the format the file's suffix names, and of no other: left to
// guess, a reader loads every image plugin to ask it about the file.
void ReadOwnFormatOnly(QImageReader& reader, const QString& path) {
    reader.setFileName(path);
    reader.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

}  // namespace

QImage ReadImage(const QString& path) {
    QImageReader reader;
    ReadOwnFormatOnly(reader, path);
    return reader.read();
}

QSize ReadImageSize(const QString& path) {
    QImageReader reader;
    ReadOwnFormatOnly(reader, path);
    return reader.size();
}

Canvas LoadBitmapResource(const QString& name) {
    const QString path = ResourcePath(name);
    if (path.isEmpty())
        return Canvas();
    QImage image = ReadImage(path);
    if (image.isNull())
        return Canvas();
    return Canvas(std::move(image));
}

Canvas LoadBitmapResource(int number) {
    return LoadBitmapResource(QString::number(number));
}

QString BitmapResourcePath(const QString& name) {
    return ResourcePath(name);
}

bool HasBitmapResource(const QString& name) {
    return !ResourcePath(name).isEmpty();
}

void Picture::Assign(const Canvas& bitmap) {
    bitmap_ = bitmap;
    if (onChange_)
        onChange_();
}

}  // namespace tk
