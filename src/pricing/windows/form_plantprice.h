#pragma once

#include "data/windows/entityform.h"
#include "pricing/windows/form_plantprice_instance.h"

// The prices of the current plant: one grid row per combination of the
// item-class pick lists (and per stored item off the lists), one column
// per price level of the plant's price category. The class columns are
// fixed; a posted row writes its item and every level price back.
class TForm_PlantPrice : public TEntityForm {
    Q_OBJECT
public:
    explicit TForm_PlantPrice(QWidget *parent = nullptr);
    ~TForm_PlantPrice() override;

    // Creates the window over the current plant with the caption
    // "Plant Price - <latinName>", shows it modally with Form_PlantPrice
    // pointing at it and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner, const QString &latinName, const QString &priceCategory);

    QGroupBox *&GroupBox_Price = GroupBox_List;
    widgets::DBGrid *&wwDBGrid_Price = wwDBGrid;
    QPushButton *&HelpBtn = BitBtn_Help;
    QPushButton *&CloseBtn = BitBtn_Close;
    widgets::DBSearchEdit *wwIncrementalSearch_SourceRegion = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Grade = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Age = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Size = nullptr;
    // The first price column's field ("proxy_price0"); empty without one.
    const QString &FirstPriceField() const { return m_firstPriceField; }

    void FocusField(const QString &fieldName) override;

protected:
    dataset::ClientDataSet &ListDataSet() const override;
    dataset::DataSource &ListDataSource() const override;
    void OpenDataSets() override;
    void CloseDataSets() override;
    void DataSourceAssignment() override;
    void FormActivate() override;
    void done(int result) override;

private:
    void GridPreperation();

    QString m_firstPriceField;
};
