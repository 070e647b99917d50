#pragma once

#include "data/windows/entityform.h"
#include "propagation/iplantsourcewindow.h"
#include "propagation/windows/form_plantsource_instance.h"

#include <QString>
#include <functional>

class QGroupBox;

namespace widgets {
class DBGridPickListDelegate;
class DBRichEdit;
} // namespace widgets

// The sources of the current plant: one row per collection or purchase with
// its collect date, region, vendor and kind, edited in the list itself
// (region, vendor and kind through drop-downs), and for the current source
// its user-defined fields and notes. Detail opens the source's batches.
class TForm_PlantSource : public TEntityForm, public IPlantSourceWindow {
    Q_OBJECT
public:
    explicit TForm_PlantSource(QWidget *parent = nullptr);
    ~TForm_PlantSource() override;

    // Creates the window over the current plant's sources with the caption
    // "Plant Source - <latinName>", shows it modally with Form_PlantSource
    // pointing at it and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner, const QString &latinName);

    // What Detail opens: the batch window of the current source, given the
    // source's kind (its origin type) and the plant's latin name. The batch
    // window's folder registers it at start-up; until then Detail says that
    // the window is not there.
    using DetailOpener = std::function<void(QWidget *owner, const QString &sourceType, const QString &latinName)>;
    static void RegisterDetailOpener(DetailOpener opener);
    // The batch window's caption: its own caption, " - ", the latin name and
    // " from Seed", " from Cutting", " from Bulb" or " from Bare Root" for
    // those kinds (nothing for any other).
    static QString DetailCaption(const QString &ownCaption, const QString &latinName, const QString &sourceType);

    // The latin name of the plant whose sources are shown.
    const QString &LatinName() const { return m_latinName; }

    QGroupBox *GroupBox_UserDefinedFields = nullptr;
    QGroupBox *GroupBox_Notes = nullptr;
    widgets::DBGrid *&wwDBGrid_Lot = wwDBGrid;
    widgets::DBGridPickListDelegate *wwDBComboBox_SourceRegion = nullptr;
    widgets::DBGridPickListDelegate *wwDBComboBox_SourceVendor = nullptr;
    widgets::DBGridPickListDelegate *wwDBComboBox_CollectType = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Lot = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_CollectDate = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_SourceRegion = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_SourceVendor = nullptr;
    widgets::DBGrid *wwDBGrid_PlantSourceUserFields = nullptr;
    widgets::DBRichEdit *wwDBRichEdit_Notes = nullptr;
    QPushButton *BitBtn_Detail = nullptr;

    // Handlers, traced as "TForm_PlantSource.<name>".
    void LoadComboBoxCollectType();
    void LoadComboBoxSourceRegion();
    void LoadComboBoxSourceVendor();
    void BitBtn_DetailClick();
    void wwDBGrid_LotDblClick();

    // ---- IPlantSourceWindow
    void EnableDetail(bool enabled) override;

    // ---- IEntityWindow: the source's fields are edited in the list.
    void FocusField(const QString &fieldName) override;
    void FormButtonEvaluation() override;

protected:
    void OpenDataSets() override;
    void DataSourceAssignment() override;
    void FormPositioning() override;
    void FormActivate() override;
    void BindEditFields() override;
    void FormResize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void LayoutBox(QGroupBox *box);

    QString m_latinName;
};
