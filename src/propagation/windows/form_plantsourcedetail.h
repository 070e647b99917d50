#pragma once

#include "data/windows/entityform.h"
#include "propagation/iplantsourcedetailwindow.h"
#include "propagation/windows/form_plantsourcedetail_instance.h"

#include <QString>
#include <QStringList>
#include <functional>

class QGroupBox;
class QWidget;
class TFrame_PlantSourceDetailOrigin;

namespace widgets {
class DBGridPickListDelegate;
class DBRichEdit;
} // namespace widgets

// The batches of one plant source: the list of batches (edited in the list
// itself, the grow location and tray configuration through drop-downs), and
// for the current batch its user-defined fields, notes and one origin frame
// chosen by the source's kind: cutting, seed (with the stratification
// steps), bulb or bare root; a source of kind "Other" has none. Graduate
// sends the current batch to graduation.
class TForm_PlantSourceDetail : public TEntityForm, public IPlantSourceDetailWindow {
    Q_OBJECT
public:
    explicit TForm_PlantSourceDetail(QWidget *parent = nullptr);
    ~TForm_PlantSourceDetail() override;

    // Creates the window over the current source's batches for a source of
    // kind `sourceType` with the caption "Plant Source Detail - <latinName>"
    // and the kind's suffix, shows it modally with Form_PlantSourceDetail
    // pointing at it and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner, const QString &sourceType, const QString &latinName);

    // The origin frames register under their class names; once, at
    // start-up (a second call changes nothing).
    static void RegisterFrameClasses();

    // What Graduate opens: the graduation window over the batch module's
    // current batch, owned by this window. The graduation folder registers
    // it at start-up; until then Graduate says that the window is not there.
    using GraduateOpener = std::function<void(QWidget *owner)>;
    static void RegisterGraduateOpener(GraduateOpener opener);

    // The source's kind as the origin type: "Cutting" 0, "Seed" 1, "Other"
    // 2, "Bulb" 3, "Bare Root" 4, compared exactly; any other text leaves
    // the type as it was (0 for a new window).
    void SetPlantSourceDetailOriginType(const QString &typeText);
    int PlantSourceOriginType = 0;
    enum OriginType { Cutting = 0, Seed = 1, Other = 2, Bulb = 3, BareRoot = 4 };

    // The latin name of the plant whose batches are shown.
    const QString &LatinName() const { return m_latinName; }

    // For the graduation window: its caption (`ownCaption`, " - ", the latin
    // name and " from Cutting", " from Seed", " from Bulb" or " from Bare
    // Root"), the caption of its date-type label ("Root Date", "Germination
    // Date"; empty: the label stays as designed) and the current batch's
    // date of that type ("N/A" for the other origins).
    QString GraduateCaption(const QString &ownCaption) const;
    QString DateTypeCaption() const;
    QString DateTypeValue() const;

    // The label text, a blank, the degree sign and "F" for the measure
    // system "US", "C" otherwise.
    static QString AppendTemperatureUnit(const QString &label);

    // The frame of that name ("Frame_PlantSourceDetailSeed"): created once,
    // in the frame container, bound, and shown.
    void ShowFrame(const QString &frameName);
    // The frame shown, or nullptr.
    TFrame_PlantSourceDetailOrigin *Frame() const { return m_frame; }
    const QStringList &FrameNames() const { return m_frameNames; }

    QGroupBox *GroupBox_UserDefinedFields = nullptr;
    QGroupBox *GroupBox_Notes = nullptr;
    QWidget *Panel_FrameContainer = nullptr;
    widgets::DBGrid *&wwDBGrid_Batch = wwDBGrid;
    widgets::DBGridPickListDelegate *wwDBComboBox_GrowLocation = nullptr;
    widgets::DBGridPickListDelegate *wwDBComboBox_TrayConfiguration = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Batch = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_TrayResult = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Location = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_DatePlanted = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_TrayCount = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_TrayConfiguration = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_GrowCount = nullptr;
    widgets::DBGrid *wwDBGrid_PlantSourceDetailUserFields = nullptr;
    widgets::DBRichEdit *wwDBRichEdit_Notes = nullptr;
    QPushButton *BitBtn_Graduate = nullptr;

    // Handlers, traced as "TForm_PlantSourceDetail.<name>".
    void LoadComboBoxGrowLocation();
    void LoadComboBoxTrayConfiguration();
    void BitBtn_GraduateClick();
    void wwDBGrid_BatchDblClick();

    // ---- IPlantSourceDetailWindow
    QString FrameShown() const override { return m_frameName; }
    void EnableGraduate(bool enabled) override;
    void FollowCurrentBatch() override;

    // ---- IEntityWindow: the batch's list fields are edited in the list,
    // the steps in their grid.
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
    // The frame container from the Container box's right edge to the
    // window's, down to 6 pixels above the User Defined Fields box's bottom.
    void PlaceFrameContainer();
    // Binding of each frame.
    void FrameCut(TFrame_PlantSourceDetailOrigin &frame);
    void FrameSeed(TFrame_PlantSourceDetailOrigin &frame);
    void FrameBulb(TFrame_PlantSourceDetailOrigin &frame);
    void FrameBareRoot(TFrame_PlantSourceDetailOrigin &frame);

    QString m_latinName;
    QString m_frameName;
    QStringList m_frameNames;
    TFrame_PlantSourceDetailOrigin *m_frame = nullptr;
};
