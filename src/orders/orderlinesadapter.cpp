// The order-line module's copy as the order module sees its lines.
#include "orders/datamodule_customerorderdetail.h"
#include "orders/iorderlines.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"

namespace {

// Has no state: each call looks up the global module again, so one object serves whichever module
// exists at the time. VerifyStoredLines, RefillKeepingEdits and LinesWritten aren't overridden, so
// through this class they are the interface's empty defaults.
class DetailOrderLines : public IOrderLines {
public:
    using M = TDataModule_CUSTOMERORDERDETAIL;

    core::Currency GetAggregateExtendedValue() override { return module().GetAggregateExtendedValue(); }
    void EvaluateProxyState() override { module().EvaluateProxyState(); }
    void CancelProxyEdit() override { module().CancelProxyEdit(); }
    bool ProxyBrowsing() const override { return module().ProxyBrowsing(); }
    void PopulateProxy() override { module().PopulateProxy(); }
    void PriceMatrixEmpty() override { module().PriceMatrixEmpty(); }
    dataset::DataSource *LinesDataSource() override { return &module().DataSource_CustomerOrderDetailProxy; }
    void AddLine() override { module().AddLine(); }
    void DeleteLine() override { module().DeleteLine(); }

    // Returns the rows by value, independent of the copy from then on. A closed copy and an open
    // one without rows both give an empty list.
    QVector<OrderLine> LinesInSaveOrder() override
    {
        QVector<OrderLine> out;
        dataset::ClientDataSet &proxy = module().ClientDataSet_CustomerOrderDetailProxy;
        if (!proxy.isActive())
            return out;
        // A second cursor in the copy's sort order, so the grid keeps its
        // line.
        dataset::ClientDataSet cursor;
        cursor.cloneCursor(proxy);
        // Reads through the second cursor, so the same lambda serves every row as the loop
        // advances.
        const auto text = [&cursor](const QString &field) { return cursor.fieldByName(field)->asString(); };
        for (cursor.first(); !cursor.eof(); cursor.next()) {
            OrderLine line;
            line.item = text(M::ItemField());
            line.category = text(M::CategoryField());
            line.description = text(M::CalcDescriptionField());
            // Prices are read as currency and the count as an integer, not through text, so no
            // formatting or parsing comes between the copy and the save.
            line.price = cursor.fieldByName(M::PriceField())->asCurrency();
            line.basePrice = cursor.fieldByName(M::BasePriceField())->asCurrency();
            line.count = cursor.fieldByName(M::CountField())->asInteger();
            line.plantName = text(M::PlantNameField());
            line.plantSourceRegion = text(M::SourceRegionField());
            line.plantGrade = text(M::GradeField());
            line.plantAge = text(M::AgeField());
            line.plantSize = text(M::SizeField());
            line.plantOther = text(M::PlantOtherField());
            line.nonPlantName = text(M::NonPlantNameField());
            line.nonPlantSize = text(M::NonPlantSizeField());
            line.nonPlantOther = text(M::NonPlantOtherField());
            out.append(line);
        }
        return out;
    }

private:
    // Dereferences without a null check. DetailModuleOrderLines tests the pointer only when it
    // hands the object out, so a caller that keeps the result must stop using it once the module
    // is gone.
    static TDataModule_CUSTOMERORDERDETAIL &module() { return *DataModule_CUSTOMERORDERDETAIL; }
};

} // namespace

// Null means there is no order-line module, so callers have to check the result before using it.
IOrderLines *DetailModuleOrderLines()
{
    // Created on the first call and kept until the program ends. Every call made while a module
    // exists returns the same address, even if the module was replaced in between.
    static DetailOrderLines lines;
    return DataModule_CUSTOMERORDERDETAIL ? &lines : nullptr;
}
