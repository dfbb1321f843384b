#pragma once

#include "chart_facility.h"

#include <QObject>

namespace classroom {

// The chart module's entry: QPluginLoader creates one of these.
class ChartPlugin : public QObject, public ChartFacility {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ChartFacility_iid)
    Q_INTERFACES(classroom::ChartFacility)

public:
    QWidget* create_chart_window(const QList<ChartPoint>& points, const TableHeading& heading,
                                 QScreen* screen, TableExport export_table, HistorySource history) override;
};

} // namespace classroom
