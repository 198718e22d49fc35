#include "platform/filewrite.h"

#include <QSaveFile>

#include "platform/errors.h"

namespace vantle {

void writeWholeFile(const std::string& fileName, const void* data, int64_t size)
{
    QSaveFile file(QString::fromStdString(fileName));
    // Unbuffered, so that a short write shows here and not in a flush that
    // commit() may not report.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw EFCreateError(fileName);
    const bool written = size <= 0 || file.write(static_cast<const char*>(data), size) == size;
    if (!written || !file.flush() || file.error() != QFileDevice::NoError || !file.commit()) throw EWriteError();
}

} // namespace vantle
