#include "icon.h"

#include <QFile>

// The resource lives in a static library: its registration is pulled in
// by name.
static void register_icon()
{
    Q_INIT_RESOURCE(icon);
}

namespace classes {

QByteArray class_icon()
{
    register_icon();
    QFile icon(QStringLiteral(":/chengzhang/icon.svg"));
    icon.open(QIODevice::ReadOnly);
    return icon.readAll();
}

} // namespace classes
