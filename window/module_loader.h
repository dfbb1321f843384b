#pragma once

#include "chart_facility.h"
#include "failures.h"
#include "sheet_facility.h"

#include <QString>

class QObject;

namespace classroom {

// Where a module is: beside the program's own folder, in the same relative
// place in the build tree and in an installed (or moved) tree.
QString default_module_path(Module module);

// The modules to load; start-up leaves them at their defaults.
inline QString chart_module = default_module_path(Module::chart);
inline QString sheets_module = default_module_path(Module::sheets);

// Loads `module` on its first use and keeps it, checking that it offers
// the interface `iid`. A failed load is not remembered: the next call tries
// again with a fresh loader. Throws ModuleUnavailable naming the module's
// file, with the loader's reason.
QObject& module_instance(Module module, const char* iid);

// The chart module, loaded at the first press of "成长看得见".
ChartFacility& chart_facility();

// The sheets module, loaded at the first export (the command's or the
// chart window's).
SheetFacility& sheet_facility();

// The points written at `path` through the sheets module, with the
// history of the scores folder (read_lesson_history) for a workbook: the
// teacher's words for a failure (the module's own, or why it could not be
// loaded), empty when written. What chart windows export with.
QString export_through_sheets(const QList<ChartPoint>& points, const TableHeading& heading, const QString& path);

} // namespace classroom
