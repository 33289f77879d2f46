#include "files/deviceio.h"

#include <QIODevice>

namespace tireon {

bool readExactly(QIODevice &in, char *into, qint64 count)
{
    while (count > 0) {
        const qint64 got = in.read(into, count);
        if (got <= 0)
            return false;
        into += got;
        count -= got;
    }
    return true;
}

bool readExactly(QIODevice &in, QByteArray &into, qint64 count)
{
    const int start = into.size();
    into.resize(start + static_cast<int>(count));
    return readExactly(in, into.data() + start, count);
}

bool writeAll(QIODevice &out, const char *bytes, qint64 count)
{
    while (count > 0) {
        const qint64 put = out.write(bytes, count);
        if (put <= 0)
            return false;
        bytes += put;
        count -= put;
    }
    return true;
}

} // namespace tireon
