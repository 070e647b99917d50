#pragma once

#include "data/ireconcileerrordialog.h"
#include "parties/ipartywindow.h"
#include "plants/iplantwindow.h"
#include "support/tempappfolder.h"
#include "tablemodules/fakewindow.h"

#include <QStringList>
#include <functional>
#include <memory>

class TDataModule_Database;

namespace testsupport {
class FirebirdServer;
}
namespace tablemodules {
class AllTableModules;
}

namespace servertests {

// The message of the core::Exception `step` raises; empty when none.
QString errorOf(const std::function<void()> &step);

// The plant window as its modules see it.
class PlantWindow : public tablemodules::FakeWindow, public IPlantWindow {
public:
    using tablemodules::FakeWindow::FakeWindow;
    void EnablePlantButtons(bool, bool, bool) override {}
    void ShowPlantCaption(const QString &) override {}
    void EnableCommonNameDelete(bool) override {}
};

// The customer window (or the vendor's) as its modules see it, on its
// first address tab.
class PartyWindow : public tablemodules::FakeWindow, public IPartyWindow {
public:
    using tablemodules::FakeWindow::FakeWindow;
    int AddressTabIndex() const override { return 0; }
    void SelectAddressTab(int) override {}
};

// Answers the reconcile window with `answer` and records its messages.
class AnsweringDialog : public IReconcileErrorDialog {
public:
    dataset::ReconcileAction Execute(dataset::ClientDataSet &, dataset::ReconcileError &error,
                                     dataset::UpdateKind) override;
    dataset::ReconcileAction answer = dataset::ReconcileAction::Refresh;
    QStringList messages;
};

// The program as one desk of the nursery: its database module and every
// table module, connected through its installation settings to the
// database on `server`, the widths measured, refusals answered by
// `dialog`. One per process (the modules are the program's globals).
class ProgramDesk {
public:
    explicit ProgramDesk(const testsupport::FirebirdServer &server);
    // The same for the database at `location`, from another process.
    ProgramDesk(const QString &location, const QString &user, const QString &password);
    ~ProgramDesk();
    ProgramDesk(const ProgramDesk &) = delete;
    ProgramDesk &operator=(const ProgramDesk &) = delete;

    TDataModule_Database &database() { return *m_database; }
    AnsweringDialog dialog;

private:
    testsupport::TempAppFolder m_folder;
    std::unique_ptr<TDataModule_Database> m_database;
    std::unique_ptr<tablemodules::AllTableModules> m_modules;
};

} // namespace servertests
