#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"

#include <QMap>
#include <functional>

namespace report {

class DataView;

// Lays a report out over its data views into pages. Bands are placed top to
// bottom; a band that does not fit on what is left of the page goes to the
// next page whole; only a band taller than a whole page is split, between
// the lines of its memos (and its other items where they lie), so a long memo
// flows over as many pages as it needs. The page header and footer are drawn
// on every page; the title on the first, the summary after the last row.
class ReportBuilder {
public:
    using ViewFinder = std::function<DataView *(const QString &)>;

    // `parameters`: the report's parameters by name (letter case ignored).
    ReportBuilder(const ReportLayout &layout, QMap<QString, QString> parameters, ViewFinder findView = {});
    ~ReportBuilder();

    // Raises core::Exception naming the report and the problem (a data view
    // that is missing, a column a view lacks, an expression that cannot be
    // read).
    Document build();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace report
