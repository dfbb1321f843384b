#pragma once

#include "sheet_facility.h"

#include <QObject>

namespace classroom {

// The sheets module's entry: QPluginLoader creates one of these.
class SheetsPlugin : public QObject, public SheetFacility {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SheetFacility_iid)
    Q_INTERFACES(classroom::SheetFacility)

public:
    QString export_table(const QList<ChartPoint>& points, const TableHeading& heading,
                         const history::History& history, const QString& path) override;
};

} // namespace classroom
