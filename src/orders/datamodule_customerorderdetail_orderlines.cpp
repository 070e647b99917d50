// The order module's view of the order lines (IOrderLines), served by the
// order-line module while the order window has it open.
#include "orders/datamodule_customerorderdetail.h"

#include "orders/iorderlines.h"

// Holds no lines itself: every call goes through the reference to the module, so the caller sees
// the copy as it is at that moment. The module keeps the view in m_orderLinesView, and the view
// must not be used once the module is gone. Being a nested class, it can reach the module's
// members directly.
class TDataModule_CUSTOMERORDERDETAIL::OrderLinesView : public IOrderLines {
public:
    explicit OrderLinesView(TDataModule_CUSTOMERORDERDETAIL &lines) : m_lines(lines) {}

    core::Currency GetAggregateExtendedValue() override { return m_lines.GetAggregateExtendedValue(); }
    void EvaluateProxyState() override { m_lines.EvaluateProxyState(); }
    void CancelProxyEdit() override { m_lines.CancelProxyEdit(); }
    bool ProxyBrowsing() const override { return m_lines.ProxyBrowsing(); }
    void PopulateProxy() override { m_lines.PopulateProxy(); }
    void PriceMatrixEmpty() override { m_lines.PriceMatrixEmpty(); }
    void VerifyStoredLines() override { m_lines.VerifyStoredLines(); }
    void RefillKeepingEdits() override { m_lines.RefillKeepingEdits(); }
    void LinesWritten() override { m_lines.LinesWritten(); }
    dataset::DataSource *LinesDataSource() override { return &m_lines.DataSource_CustomerOrderDetailProxy; }
    void AddLine() override { m_lines.AddLine(); }
    void DeleteLine() override { m_lines.DeleteLine(); }

    // Copies each row into a plain OrderLine, so the result stays valid after the cursor is gone
    // and later edits of the copy don't change it. A closed copy gives an empty list. A line's
    // position in the list is its place in the save: with three rows, the last one is at index 2.
    QVector<OrderLine> LinesInSaveOrder() override
    {
        QVector<OrderLine> out;
        dataset::ClientDataSet &copy = m_lines.ClientDataSet_CustomerOrderDetailProxy;
        if (!copy.isActive())
            return out;
        // A cursor of its own in the copy's sort order: the window's line
        // stays where it is.
        dataset::ClientDataSet cursor;
        cursor.cloneCursor(copy, false);
        // Captures the cursor by reference, so each call reads the row the loop currently stands
        // on.
        const auto text = [&cursor](const QString &field) { return cursor.fieldByName(field)->asString(); };
        for (cursor.first(); !cursor.eof(); cursor.next()) {
            OrderLine line;
            line.item = text(ItemField());
            line.category = text(CategoryField());
            // Read from the calculated description, not from the ItemDescField that loading fills.
            line.description = text(CalcDescriptionField());
            line.price = cursor.fieldByName(PriceField())->asCurrency();
            line.basePrice = cursor.fieldByName(BasePriceField())->asCurrency();
            line.count = cursor.fieldByName(CountField())->asInteger();
            line.plantName = text(PlantNameField());
            line.plantSourceRegion = text(SourceRegionField());
            line.plantGrade = text(GradeField());
            line.plantAge = text(AgeField());
            line.plantSize = text(SizeField());
            line.plantOther = text(PlantOtherField());
            line.nonPlantName = text(NonPlantNameField());
            line.nonPlantSize = text(NonPlantSizeField());
            line.nonPlantOther = text(NonPlantOtherField());
            out.append(line);
        }
        return out;
    }

private:
    TDataModule_CUSTOMERORDERDETAIL &m_lines;
};

// The view is created on the first registration and reused after that. The registry holds only a
// raw pointer, so call this with false before the module is destroyed.
void TDataModule_CUSTOMERORDERDETAIL::RegisterOrderLines(bool on)
{
    if (on) {
        // Lines registered by someone else (a test's) stay.
        if (!m_orderLinesView)
            m_orderLinesView = std::make_shared<OrderLinesView>(*this);
        if (!OrderLines())
            SetOrderLines(m_orderLinesView.get());
    } else if (m_orderLinesView && OrderLines() == m_orderLinesView.get()) {
        // Reached only when the registered pointer is this module's own view, so switching off
        // never removes lines registered by someone else.
        SetOrderLines(nullptr);
    }
}
